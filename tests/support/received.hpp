#pragma once
// A message as a test's port received it, and when; and the ways a test waits
// for such messages, the same for every port of the tests' own.

#include <QElapsedTimer>
#include <QList>
#include <QTest>

#include <chrono>

#include "core/gs/bytes.hpp"

namespace nolv::test {

// One received message and when the test saw it: never before it was sent
// (arrival spacing is not something a non-real-time server keeps).
struct Received {
    gs::Bytes bytes;
    std::chrono::steady_clock::time_point seen;
};

// Milliseconds from `start` until the message was seen.
inline double MsSince(std::chrono::steady_clock::time_point start, const Received& r) {
    return std::chrono::duration<double, std::milli>(r.seen - start).count();
}

// Waiting for what a port of the test's takes; the port says through take() what
// has come.
class Receiver {
public:
    virtual ~Receiver() = default;

    // Up to `count` messages, waiting at most timeoutMs for them.
    QList<Received> receive(int count, int timeoutMs = kPatienceMs) {
        QList<Received> got;
        QElapsedTimer waited;
        waited.start();
        while (got.size() < count && waited.elapsed() < timeoutMs)
            if (!take(got)) QTest::qWait(2);
        return got;
    }

    // `count` messages (waiting at most timeoutMs for them), and then whatever
    // else comes until nothing has come for quietMs: more than `count` is a fault.
    QList<Received> receiveExactly(int count, int timeoutMs = kPatienceMs, int quietMs = 200) {
        QList<Received> got = receive(count, timeoutMs);
        if (got.size() == count) got += receiveUntilQuiet(quietMs);
        return got;
    }

    // Everything up to and including the first message equal to `last` (waiting
    // at most timeoutMs for it), and then whatever else comes until nothing has
    // come for quietMs.
    QList<Received> receiveThrough(const gs::Bytes& last, int timeoutMs = kPatienceMs, int quietMs = 200) {
        QList<Received> got;
        QElapsedTimer waited;
        waited.start();
        while ((got.isEmpty() || got.last().bytes != last) && waited.elapsed() < timeoutMs)
            if (!take(got)) QTest::qWait(2);
        if (!got.isEmpty() && got.last().bytes == last) got += receiveUntilQuiet(quietMs);
        return got;
    }

    // Everything that arrives until nothing more has come for quietMs; for
    // checking that nothing (more) comes.
    QList<Received> receiveUntilQuiet(int quietMs = 300) {
        QList<Received> got;
        QElapsedTimer quiet;
        quiet.start();
        while (quiet.elapsed() < quietMs) {
            if (take(got))
                quiet.restart();
            else
                QTest::qWait(2);
        }
        return got;
    }

    // Generous: on a loaded machine a non-real-time server may stall for a while.
    static constexpr int kPatienceMs = 10000;

protected:
    // Moves one waiting message into `got`; false when none is waiting.
    virtual bool take(QList<Received>& got) = 0;
};

}  // namespace nolv::test
