#pragma once
// A real MIDI path for tests: a private JACK server with the dummy backend (no
// sound card, no real-time; Debian package jackd2), an input port of the test's
// own that records what arrives, and JackFixture, which every JACK test uses to
// have them (and the simulated module) ready before each test.

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

#include <jack/jack.h>
#include <rtmidi/RtMidi.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/types.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "midi/midi_output.hpp"
#include "midi/port_module.hpp"
#include "support/received.hpp"
#include "support/simulated_module.hpp"

namespace nolv::test {

class PrivateJackServer {
public:
    // A server name of this run's own: the test program's name and a hash of where
    // it is built and of this process. So neither another build nor another run of
    // the same build (a developer's and CI's, two shells) shares it, and nothing
    // else running on the machine is touched; clients of this process (RtMidi's
    // included) talk to it. libjack keeps at most 8 servers in a machine-wide
    // registry and frees the entry of a server that was killed only when a server
    // of the same name starts: ours is freed when this object goes, those of runs
    // that crashed when the registry is full (ReclaimStale).
    PrivateJackServer() {
        const QString program = QCoreApplication::applicationFilePath();
        const QString run = program + QLatin1Char('\n') + QString::number(QCoreApplication::applicationPid());
        const QByteArray where = QCryptographicHash::hash(run.toUtf8(), QCryptographicHash::Sha1).toHex().left(8);
        name_ = QString("nolv-test-%1-%2").arg(QFileInfo(program).fileName(), QString::fromLatin1(where));
        qputenv("JACK_DEFAULT_SERVER", name_.toUtf8());
        // libjack would print every refused connection of the probes below.
        jack_set_error_function([](const char*) {});
        jack_set_info_function([](const char*) {});
        // The program's MIDI modules are built beside the programs, not beside the tests.
        midi::SetPortModuleFolder(QStringLiteral(NOLV_MIDI_MODULE_DIR));
    }
    ~PrivateJackServer() {
        stop();
        waitUntilTheProgramLetGo();
        // A server that was killed keeps its registry entry; free it now rather than
        // leave it to fill the registry.
        if (killed_) Reclaim(name_);
        removeLeftovers();
    }
    PrivateJackServer(const PrivateJackServer&) = delete;
    PrivateJackServer& operator=(const PrivateJackServer&) = delete;

    const QString& name() const { return name_; }

    // Starts jackd and waits until it accepts clients and the program's port
    // listing reaches it.
    bool start() {
        disturbed_ = false;
        if (launch()) return true;
        // Killed servers of other builds or runs of these tests (one that crashed or
        // was interrupted) may fill the registry; free theirs and try once more.
        if (!output_.contains("Too many servers")) return false;
        ReclaimStale(name_);
        return launch();
    }

    // Running, and neither stopped, frozen nor killed since it started.
    bool sound() const { return !disturbed_ && process_.state() == QProcess::Running; }
    // Not started yet, or stopped, frozen or killed since.
    bool disturbed() const { return disturbed_; }

    // What a server that did not start said.
    QByteArray output() const { return output_; }

    // Stops and resumes the server as SIGSTOP and SIGCONT do: a server that hangs.
    // A server resumed after a client's program ended while it was stopped spends
    // ten client timeouts taking that client out of its graph, so the fixture
    // starts a new one before the next test rather than wait for that.
    void freeze() {
        disturbed_ = true;
        sendSignal(SIGSTOP);
        // SIGSTOP wakes one of the server's threads, which then stops the others; on
        // a busy machine the rest may answer a client meanwhile. So until all are.
        (void)QTest::qWaitFor([this] { return AllThreadsStopped(); }, kStartMs);
    }
    void thaw() { sendSignal(SIGCONT); }

    // Ends the server at once (SIGKILL, frozen or not).
    void kill() {
        disturbed_ = true;
        if (process_.state() == QProcess::NotRunning) return;
        process_.kill();
        process_.waitForFinished(15000);
        killed_ = true;
    }

    // Ends the server as a user does; it tells its clients.
    void stop() {
        disturbed_ = true;
        if (process_.state() == QProcess::NotRunning) return;
        thaw();
        // A server that is killed stays in libjack's registry; give it time to go.
        process_.terminate();
        if (!process_.waitForFinished(15000)) {
            process_.kill();
            process_.waitForFinished(15000);
            killed_ = true;
        }
    }

    // Whether a client can join the server `name` now.
    static bool AcceptsClients(const QString& name) {
        jack_status_t status{};
        const QByteArray server = name.toUtf8();
        jack_client_t* probe = jack_client_open("nolv-test-probe", JackOptions(JackNoStartServer | JackServerName),
                                                &status, server.constData());
        if (probe == nullptr) return false;
        jack_client_close(probe);
        return true;
    }

private:
    // Until this process's port listings say the server is gone: the program's
    // JACK client has heard of its end, and is not closed when the test program
    // exits right after. Closing a client while libjack is still taking in its
    // server's end crashes inside libjack; a loaded machine made that happen.
    static void waitUntilTheProgramLetGo() { (void)QTest::qWaitFor(ListingHasJackProblem, kStartMs); }

    // Whether this process's port listing says JACK cannot be used now.
    static bool ListingHasJackProblem() {
        for (const midi::SystemProblem& problem : midi::ListOutputPorts().problems)
            if (problem.system == midi::MidiSystem::Jack) return true;
        return false;
    }

    // Whether every thread of the server is stopped (state T in /proc); false
    // when it does not run.
    bool AllThreadsStopped() const {
        if (process_.state() != QProcess::Running || process_.processId() <= 0) return false;
        std::error_code ec;
        const std::filesystem::path tasks = "/proc/" + std::to_string(process_.processId()) + "/task";
        int threads = 0;
        for (const auto& task : std::filesystem::directory_iterator(tasks, ec)) {
            QFile stat(QString::fromStdString((task.path() / "stat").string()));
            if (!stat.open(QIODevice::ReadOnly)) return false;
            // "pid (name) S ...": the state follows the name's closing parenthesis.
            const QByteArray line = stat.readAll();
            const qsizetype close = line.lastIndexOf(')');
            if (close < 0 || close + 2 >= line.size() || line.at(close + 2) != 'T') return false;
            ++threads;
        }
        return !ec && threads > 0;
    }

    // Only to a server that runs: pid 0 would be this whole process group.
    void sendSignal(int number) {
        if (process_.state() == QProcess::Running && process_.processId() > 0)
            ::kill(pid_t(process_.processId()), number);
    }

    // Frees the registry entry a killed server of `name` left: a server of the same
    // name takes the entry over when it starts and gives it back when it stops. One
    // that is running still answers "already active" and is left alone.
    static void Reclaim(const QString& name) {
        QProcess jackd;
        StartJackd(jackd, name, {}, {});
        if (!jackd.waitForStarted(15000)) return;
        QElapsedTimer waited;
        waited.start();
        // Registered once it takes clients; one that exits ("already active") is done.
        while (waited.elapsed() < 30000 && jackd.state() == QProcess::Running && !AcceptsClients(name))
            jackd.waitForFinished(20);
        if (jackd.state() == QProcess::Running) {
            jackd.terminate();
            if (!jackd.waitForFinished(15000)) jackd.kill();
        }
        jackd.waitForFinished(15000);
    }
    // Every other server of these tests named in libjack's registry.
    static void ReclaimStale(const QString& ours) {
        QFile registry(QStringLiteral("/dev/shm/jack-shm-registry"));
        if (!registry.open(QIODevice::ReadOnly)) return;
        const QString text = QString::fromLatin1(registry.readAll());
        QStringList names;
        static const QRegularExpression testServer(QStringLiteral("nolv-test-[A-Za-z0-9_]+-[0-9a-f]{8}"));
        for (auto it = testServer.globalMatch(text); it.hasNext();) names << it.next().captured();
        names.removeDuplicates();
        names.removeAll(ours);
        for (const QString& name : std::as_const(names)) Reclaim(name);
    }

    // jackd named `name` with the dummy backend, `options` given before the backend's.
    // What it says goes to `log` (or nowhere), never to a pipe: a server on a busy
    // machine reports every late cycle, and once a pipe nobody reads is full it
    // stops in the middle of a write, and with it every client.
    static void StartJackd(QProcess& jackd, const QString& name, const QStringList& options, const QString& log) {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("JACK_DEFAULT_SERVER", name);
        env.insert("JACK_NO_AUDIO_RESERVATION", "1");
        jackd.setProcessEnvironment(env);
        jackd.setProcessChannelMode(QProcess::MergedChannels);
        jackd.setStandardOutputFile(log.isEmpty() ? QProcess::nullDevice() : log);
        // The server goes with the test, even if the test crashes.
        jackd.setChildProcessModifier([] { ::prctl(PR_SET_PDEATHSIG, SIGKILL); });
        jackd.start("jackd",
                    QStringList{"--no-realtime"} + options + QStringList{"-d", "dummy", "-r", "48000", "-p", "256"});
    }

    // Generous: jackd starting on a loaded machine (sanitizer builds beside it).
    static constexpr int kStartMs = 60000;

    bool launch() {
        output_.clear();
        // Synchronous mode with a long client timeout: on a loaded machine a late client
        // delays the cycle instead of missing it, so no MIDI event is dropped.
        StartJackd(process_, name_, {"--sync", "--timeout", "5000"}, log_.filePath("jackd.log"));
        if (!process_.waitForStarted(kStartMs)) return false;
        QElapsedTimer waited;
        waited.start();
        // First a client of the test's own gets in, then the program's listing
        // reaches the server: its client of a server killed before may not have
        // heard of that yet and has to be replaced first.
        bool accepts = false;
        while (waited.elapsed() < kStartMs) {
            if (process_.state() != QProcess::Running) {
                output_ += ReadLog(log_.filePath("jackd.log"));
                return false;
            }
            if (!accepts) accepts = AcceptsClients(name_);
            if (accepts) {
                if (!ListingHasJackProblem()) {
                    killed_ = false;  // a killed one of the same name is taken over
                    return true;
                }
            }
            process_.waitForFinished(20);
        }
        output_ += ReadLog(log_.filePath("jackd.log")) + "(no client could join it within " +
                   QByteArray::number(kStartMs / 1000) + " s)";
        return false;
    }

    // The first lines of a log: enough to say why a server did not start.
    static QByteArray ReadLog(const QString& path) {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.read(4096) : QByteArray();
    }

    // Semaphores of clients whose server stopped under them stay behind; they are
    // named after this run's server, so only ours are removed.
    void removeLeftovers() {
        const QString ours = "_" + name_ + "_";
        std::error_code ec;
        for (const auto& entry : std::filesystem::directory_iterator("/dev/shm", ec))
            if (QString::fromStdString(entry.path().filename().string()).contains(ours))
                std::filesystem::remove(entry.path(), ec);
    }

    QString name_;
    QProcess process_;
    QTemporaryDir log_;      // jackd.log: what the server says
    QByteArray output_;      // what a server that did not start said
    bool killed_ = false;    // its registry entry left behind
    bool disturbed_ = true;  // not started, or stopped, frozen or killed since it started
};

// The test's own JACK input port "nolv-test:in" (or "CLIENT:in"), system-exclusive
// messages included.
class TestInput final : public Receiver {
public:
    explicit TestInput(std::string client = "nolv-test") : client_(std::move(client)) {}
    static midi::PortInfo Port() { return {"nolv-test:in", midi::MidiSystem::Jack}; }
    midi::PortInfo port() const { return {QString::fromStdString(client_ + ":in"), midi::MidiSystem::Jack}; }

    // Opens the port and waits until port listings show it: a new port joins the
    // graph the server runs only at a later cycle, late on a busy machine. False
    // when it did not open (error() says why) or never showed.
    bool open() {
        error_.clear();
        in_ = std::make_unique<RtMidiIn>(RtMidi::UNIX_JACK, client_);
        in_->setErrorCallback(
            [](RtMidiError::Type, const std::string& text, void* sink) { *static_cast<std::string*>(sink) = text; },
            &error_);
        in_->ignoreTypes(false, true, true);  // deliver system-exclusive messages
        in_->openVirtualPort("in");
        if (!error_.empty()) return false;
        if (waitUntilListed(true)) return true;
        error_ = port().name.toStdString() + " was not listed within " + std::to_string(kPatienceMs / 1000) + " s";
        return false;
    }
    // Forgets the port of a server that was killed: its client must not be closed
    // (closing a port after the server has gone crashes inside libjack).
    void abandon() { (void)in_.release(); }

    // Closes the port and waits until port listings no longer show it.
    void close() {
        if (!in_) return;
        in_.reset();
        waitUntilListed(false);
    }
    bool isOpen() const { return in_ != nullptr; }
    const std::string& error() const { return error_; }

private:
    bool take(QList<Received>& got) override {
        if (!in_) return false;
        std::vector<unsigned char> bytes;
        in_->getMessage(&bytes);
        if (bytes.empty()) return false;
        got.append({gs::Bytes(bytes.begin(), bytes.end()), std::chrono::steady_clock::now()});
        return true;
    }

    bool waitUntilListed(bool listed) {
        return QTest::qWaitFor([&] { return midi::ListOutputPorts().ports.contains(port()) == listed; }, kPatienceMs);
    }

    std::string client_;
    std::unique_ptr<RtMidiIn> in_;
    std::string error_;
};

// The one fixture of the JACK tests: this run's private server, and on it the
// test's own input port, the simulated module, or both, as the test uses them.
// ready(), called before each test that needs them, makes sure of all of it:
// the server running and taking clients (a new one in place of one that a test
// before stopped, froze or killed), and the test's ports there and listed. So a
// test acts only once what it needs is there, and no test depends on how the
// one before it left the server.
class JackFixture {
public:
    struct Uses {
        bool input = false;   // "nolv-test:in"
        bool module = false;  // "gs-module:in" and "gs-module:out"
    };
    explicit JackFixture(Uses uses) : uses_(uses) {}
    ~JackFixture() { end(); }
    JackFixture(const JackFixture&) = delete;
    JackFixture& operator=(const JackFixture&) = delete;

    // What went wrong, or nothing.
    QString ready() {
        if (server_ && !server_->sound()) {
            server_->kill();
            abandonClients();
        }
        if (!server_) server_ = std::make_unique<PrivateJackServer>();
        if (server_->disturbed() && !server_->start())
            return "jackd (Debian package jackd2) did not start: " + server_->output();
        if (uses_.input && !input_.isOpen() && !input_.open())
            return "the test's input port did not open: " + QString::fromStdString(input_.error());
        if (uses_.module && (!module_ || !module_->isOpen())) return newModule(deviceId_);
        return {};
    }

    PrivateJackServer& server() { return *server_; }
    TestInput& input() { return input_; }
    SimulatedModule& module() { return *module_; }
    // A simulated module of this device ID in place of the one there, with the
    // default behaviour; what went wrong, or nothing.
    QString newModule(std::uint8_t deviceId) {
        deviceId_ = deviceId;
        module_.reset();
        module_ = std::make_unique<SimulatedModule>("gs-module", deviceId);
        if (module_->open()) return {};
        module_->abandon();
        module_.reset();
        return QStringLiteral("the simulated module's ports were not listed");
    }

    // The server killed at once (its clients abandoned), or stopped as a user
    // stops it (its clients closed first); the next ready() starts a new one.
    void kill() {
        if (server_) server_->kill();
        abandonClients();
    }
    void stop() {
        closeClients();
        if (server_) server_->stop();
    }

    // Everything closed and the server stopped, as at the end of the test program.
    void end() {
        if (!server_) return;
        if (server_->sound()) {
            closeClients();
        } else {
            server_->kill();
            abandonClients();
        }
        server_.reset();
    }

private:
    void closeClients() {
        input_.close();
        module_.reset();
    }
    // Only once the server is gone: closing a client then would wait on (or crash
    // in) libjack, and a server that still ran would call back into a module that
    // is no more.
    void abandonClients() {
        input_.abandon();
        if (module_) module_->abandon();
        module_.reset();
    }

    Uses uses_;
    std::unique_ptr<PrivateJackServer> server_;
    TestInput input_;
    std::unique_ptr<SimulatedModule> module_;
    std::uint8_t deviceId_ = gs::kDefaultDeviceId;
};

}  // namespace nolv::test
