// Learning the insertion types' defaults without a MIDI system: the learner
// driven with made-up times against the GS module stand-in with made-up
// defaults: the values learned, one request for a type's parameters, the wait
// after each type message, and the module set back as it was at the end, when
// cancelled and when the module stops answering.

#include <QTest>

#include <atomic>

#include "core/gs/data_set.hpp"
#include "midi/defaults_learner.hpp"
#include "support/gs_module.hpp"

using nolv::gs::Bytes;
using nolv::midi::DefaultsLearner;
using Clock = DefaultsLearner::Clock;
using namespace std::chrono_literals;

namespace {

Bytes Hex(const char* text) { return nolv::gs::ReadHexText(text).bytes; }

// The module's insertion effect set as a song might have left it: Stereo -EQ
// with two parameters and the send to reverb of its own.
const char* const kSetUp[] = {"F0 41 10 42 12 40 03 00 01 00 3C F7", "F0 41 10 42 12 40 03 03 01 39 F7",
                              "F0 41 10 42 12 40 03 04 3C 7D F7", "F0 41 10 42 12 40 03 17 5A 4C F7"};

struct Line {
    nolv::test::GsModule module;
    std::vector<std::pair<Clock::time_point, Bytes>> sent;
    bool silent = false;  // answers nothing from now on (applies what comes all the same)

    Line() {
        module.SetMadeUpDefaults(true);
        for (const char* m : kSetUp) module.HandleAll(Hex(m));
    }

    void run(DefaultsLearner& learner, const std::function<void(Line&)>& afterEachSend = {}) {
        Clock::time_point now{};
        for (int guard = 0; guard < 100000; ++guard) {
            const DefaultsLearner::Step step = learner.step(now);
            if (step.send) {
                sent.emplace_back(now, *step.send);
                std::vector<Bytes> replies = module.HandleAll(*step.send);
                now += 5ms;
                if (!silent)
                    for (const Bytes& r : replies) learner.offer(r, now);
                if (afterEachSend) afterEachSend(*this);
                continue;
            }
            if (step.finished) return;
            now = std::max(now, step.wake);
        }
        QFAIL("the learner did not finish");
    }

    void checkAsItWas() {
        const std::pair<nolv::gs::Address, int> expected[] = {
            {{0x40, 0x03, 0x00}, 0x01}, {{0x40, 0x03, 0x01}, 0x00}, {{0x40, 0x03, 0x03}, 1}, {{0x40, 0x03, 0x04}, 60},
            {{0x40, 0x03, 0x06}, 54},   {{0x40, 0x03, 0x16}, 76},   {{0x40, 0x03, 0x17}, 90}};
        for (const auto& [address, value] : expected) QCOMPARE(module.Value(address), std::optional<int>(value));
    }
    int typeMessages() const {
        int n = 0;
        for (const auto& [at, m] : sent) n += nolv::gs::DataSetAddress(m) == nolv::gs::kInsTypeAddress ? 1 : 0;
        return n;
    }
};

DefaultsLearner::Options Options(std::vector<int> types) {
    DefaultsLearner::Options o;
    o.timing = {40ms, 300ms};
    o.types = std::move(types);
    return o;
}

}  // namespace

class TestDefaultsLearner : public QObject {
    Q_OBJECT

private slots:
    void learnsAndSetsBack() {
        Line line;
        std::vector<int> reported;
        DefaultsLearner::Options o = Options({1, 3});
        o.progress = [&](const DefaultsLearner::Progress& p) {
            if (p.type != 0) reported.push_back(p.type);
        };
        DefaultsLearner learner(0x10, o);
        line.run(learner);
        QVERIFY(learner.succeeded());
        QVERIFY(learner.setBack());
        QCOMPARE(reported, (std::vector<int>{1, 3}));
        const std::string text = nolv::effect_setting::DefaultsText(learner.defaults(), 0x10);
        QCOMPARE(text.substr(text.find("\n01 00") + 1),
                 std::string("01 00  03=00 04=41 05=00 06=36 07=22 08=01 09=4B 0A=37 0B=02 0C=47 16=4C  # Stereo -EQ\n"
                             "01 02  03=0C 04=13 13=35 14=3C 16=28  # Enhancer\n"));
        line.checkAsItWas();

        // Each type: its message, 50 ms, the type asked for, then its parameters in one request.
        const Bytes stereoEq = Hex("F0 41 10 42 12 40 03 00 01 00 3C F7");
        const auto typeAt =
            std::find_if(line.sent.begin(), line.sent.end(), [&](const auto& s) { return s.second == stereoEq; });
        QVERIFY(typeAt != line.sent.end() && typeAt + 2 < line.sent.end());
        QCOMPARE(typeAt[1].second, Hex("F0 41 10 42 11 40 03 00 00 00 02 3B F7"));
        QCOMPARE(typeAt[1].first - typeAt[0].first, Clock::duration(50ms));
        QCOMPARE(typeAt[2].second, Hex("F0 41 10 42 11 40 03 03 00 00 14 26 F7"));
        // Two type messages to learn, one to set back.
        QCOMPARE(line.typeMessages(), 3);
        QCOMPARE(line.sent.back().second, Hex("F0 41 10 42 12 40 03 1F 01 1D F7"));
    }

    // Stopped after the first type: nothing more asked, the module set back.
    void stopsAndSetsBack_data() {
        QTest::addColumn<bool>("cancel");
        QTest::newRow("cancelled") << true;
        QTest::newRow("module silent") << false;
    }
    void stopsAndSetsBack() {
        QFETCH(bool, cancel);
        Line line;
        std::atomic<bool> cancelled{false};
        DefaultsLearner::Options o = Options({1, 3, 16});
        o.cancel = &cancelled;
        std::size_t learned = 0;
        o.progress = [&](const DefaultsLearner::Progress& p) {
            learned = p.learned;
            if (learned == 1 && cancel) cancelled = true;
        };
        DefaultsLearner learner(0x10, o);
        line.run(learner, [&](Line& l) {
            if (learned == 1 && !cancel) l.silent = true;
        });
        QVERIFY(!learner.succeeded());
        QCOMPARE(learner.cancelled(), cancel);
        QVERIFY(learner.setBack());
        QCOMPARE(learner.learned(), std::size_t(1));
        if (!cancel)
            QCOMPARE(QString::fromStdString(learner.failure()),
                     QString("the module did not take the type message of 03 Enhancer: no "
                             "answer for EFX type (40 03 00)"));
        QCOMPARE(line.typeMessages(), cancel ? 2 : 3);
        line.checkAsItWas();
    }

    // A module that does not answer at all is never sent a type message.
    void silentModuleIsLeftAlone() {
        Line line;
        line.silent = true;
        DefaultsLearner learner(0x10, Options({1}));
        line.run(learner);
        QVERIFY(!learner.succeeded());
        QVERIFY(!learner.setBack());
        QCOMPARE(line.typeMessages(), 0);
        QCOMPARE(
            learner.failure(),
            std::string("the module did not answer: check the ports, its device ID (10) and that it is switched on"));
    }
};

QTEST_GUILESS_MAIN(TestDefaultsLearner)
#include "tst_defaults_learner.moc"
