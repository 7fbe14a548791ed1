// A hardware knob: a control change arriving on a JACK input to the bound row's
// Data Set 1 leaving the program's JACK output, against its floor, a bare libjack
// client that echoes the control change from its input to its output. Both run in
// this process on a private JACK server this benchmark starts itself (dummy
// backend, 48 kHz, 256-frame periods; Debian package jackd2); the program is the
// real main window and Effect Setup window on the offscreen platform, its ports
// saved in a settings file of the benchmark's own with a knob bound to
// "EFX Send Level to Reverb". One client of the benchmark's own writes a control
// change at the start of a period and notes the frame at which the answer
// arrives; the program and the floor take turns. Prints the medians in
// milliseconds and in periods, their ratio, and whether the program is within
// one period of the floor.
//   bench_knob [runs]
// It measures; it passes or fails nothing.

#include <jack/jack.h>
#include <jack/midiport.h>
#include <unistd.h>

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QTimer>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

#include "bench_jack.hpp"
#include "gui/kit/dialogs.hpp"
#include "gui/midi/midi_link.hpp"
#include "gui/shell/main_window.hpp"
#include "median.hpp"
#include "midi/port_module.hpp"

namespace {

using namespace std::chrono_literals;

constexpr jack_nframes_t kPeriod = 256;
constexpr double kRate = 48000;

// The benchmark's client: writes the knob's turn to one path when asked and notes
// when each path's answer arrives.
struct Probe {
    jack_client_t* client = nullptr;
    jack_port_t* toProgram = nullptr;
    jack_port_t* fromProgram = nullptr;
    jack_port_t* toFloor = nullptr;
    jack_port_t* fromFloor = nullptr;
    std::atomic<int> request{-1};  // path * 256 + value, -1: nothing to send
    std::atomic<std::int64_t> sentAt{-1};
    std::atomic<std::int64_t> arrivedAt{-1};
};

// The floor: the bare client that echoes what it hears.
struct Echo {
    jack_client_t* client = nullptr;
    jack_port_t* in = nullptr;
    jack_port_t* out = nullptr;
};

int ProbeProcess(jack_nframes_t frames, void* arg) {
    auto* p = static_cast<Probe*>(arg);
    const auto start = static_cast<std::int64_t>(jack_last_frame_time(p->client));
    for (jack_port_t* in : {p->fromProgram, p->fromFloor}) {
        void* buffer = jack_port_get_buffer(in, frames);
        const jack_nframes_t count = jack_midi_get_event_count(buffer);
        for (jack_nframes_t i = 0; i < count; ++i) {
            jack_midi_event_t event{};
            if (jack_midi_event_get(&event, buffer, i) == 0 && p->arrivedAt.load() < 0)
                p->arrivedAt = start + event.time;
        }
    }
    void* toProgram = jack_port_get_buffer(p->toProgram, frames);
    void* toFloor = jack_port_get_buffer(p->toFloor, frames);
    jack_midi_clear_buffer(toProgram);
    jack_midi_clear_buffer(toFloor);
    const int request = p->request.exchange(-1);
    if (request >= 0) {
        const jack_midi_data_t turn[3] = {0xB0, 0x4A, static_cast<jack_midi_data_t>(request & 0x7F)};
        jack_midi_event_write(request >> 8 ? toFloor : toProgram, 0, turn, 3);
        p->sentAt = start;
    }
    return 0;
}

int EchoProcess(jack_nframes_t frames, void* arg) {
    auto* e = static_cast<Echo*>(arg);
    void* in = jack_port_get_buffer(e->in, frames);
    void* out = jack_port_get_buffer(e->out, frames);
    jack_midi_clear_buffer(out);
    const jack_nframes_t count = jack_midi_get_event_count(in);
    for (jack_nframes_t i = 0; i < count; ++i) {
        jack_midi_event_t event{};
        if (jack_midi_event_get(&event, in, i) == 0) jack_midi_event_write(out, event.time, event.buffer, event.size);
    }
    return 0;
}

}  // namespace

int main(int argc, char* argv[]) {
    const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 200;
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
    QTemporaryDir config;
    setenv("XDG_CONFIG_HOME", QFile::encodeName(config.path()).constData(), 1);
    QDir().mkpath(config.filePath(QStringLiteral("nolv-manager")));
    {
        QFile ini(config.filePath(QStringLiteral("nolv-manager/nolv_m.ini")));
        if (!ini.open(QIODevice::WriteOnly)) return 1;
        ini.write(
            "[Midi]\r\nPort=bench-probe:from-program\r\nSystem=JACK\r\nInPort=bench-probe:to-program\r\n"
            "InSystem=JACK\r\nControllers=reverb=1:74\r\n");
    }
    // A folder of the benchmark's own as working folder: no settings file there.
    QTemporaryDir work;
    QDir::setCurrent(work.path());
    QApplication app(argc, argv);
    nolv::midi::SetPortModuleFolder(QStringLiteral(NOLV_MIDI_MODULE_DIR));

    nolv::bench::JackServer jackd("bench-knob");
    int status = 1;
    Probe probe;
    Echo echo;
    probe.client = nolv::bench::JackServer::OpenClient("bench-probe");
    echo.client = probe.client ? nolv::bench::JackServer::OpenClient("bench-echo") : nullptr;
    if (!echo.client) {
        std::fprintf(stderr, "bench_knob: jackd (Debian package jackd2) did not start\n");
    } else {
        const auto midi = JACK_DEFAULT_MIDI_TYPE;
        probe.toProgram = jack_port_register(probe.client, "to-program", midi, JackPortIsOutput, 0);
        probe.fromProgram = jack_port_register(probe.client, "from-program", midi, JackPortIsInput, 0);
        probe.toFloor = jack_port_register(probe.client, "to-floor", midi, JackPortIsOutput, 0);
        probe.fromFloor = jack_port_register(probe.client, "from-floor", midi, JackPortIsInput, 0);
        echo.in = jack_port_register(echo.client, "in", midi, JackPortIsInput, 0);
        echo.out = jack_port_register(echo.client, "out", midi, JackPortIsOutput, 0);
        jack_set_process_callback(probe.client, ProbeProcess, &probe);
        jack_set_process_callback(echo.client, EchoProcess, &echo);
        jack_activate(probe.client);
        jack_activate(echo.client);
        jack_connect(probe.client, "bench-probe:to-floor", "bench-echo:in");
        jack_connect(probe.client, "bench-echo:out", "bench-probe:from-floor");

        nolv::gui::QtDialogs dialogs;
        nolv::gui::MainWindow window(dialogs);
        window.startUp();
        window.openSettingWindow();
        nolv::gui::MidiLink& link = window.midiLink();
        // Woken every millisecond at the latest, as a window waiting for its events.
        QTimer tick;
        tick.start(1);
        QElapsedTimer waited;
        waited.start();
        while (!(link.isOpen() && link.inputOpen()) && waited.elapsed() < 20000)
            app.processEvents(QEventLoop::WaitForMoreEvents);

        // One turn of the knob down a path: the frames from the turn to its answer.
        auto once = [&](int path, int value) -> std::int64_t {
            probe.arrivedAt = -1;
            probe.sentAt = -1;
            probe.request = path * 256 + value;
            QElapsedTimer timer;
            timer.start();
            while (probe.arrivedAt.load() < 0 && timer.elapsed() < 2000)
                app.processEvents(QEventLoop::WaitForMoreEvents);
            const std::int64_t sent = probe.sentAt.load(), arrived = probe.arrivedAt.load();
            // Past the audition's spacing, so that each turn leaves at once.
            QElapsedTimer pause;
            pause.start();
            while (pause.elapsed() < 40) app.processEvents(QEventLoop::WaitForMoreEvents);
            return sent >= 0 && arrived >= sent ? arrived - sent : -1;
        };
        std::vector<double> program, floor;
        int lost = 0;
        if (!link.isOpen() || !link.inputOpen()) {
            std::fprintf(stderr, "bench_knob: the program's ports did not open\n");
        } else {
            for (int i = -2; i < runs; ++i) {
                const int value = 20 + (i & 1) * 80;  // every turn a change
                const bool programFirst = (i & 2) == 0;
                const std::int64_t a = once(programFirst ? 0 : 1, value);
                const std::int64_t b = once(programFirst ? 1 : 0, value);
                if (i < 0) continue;  // warm-up
                const std::int64_t p = programFirst ? a : b, f = programFirst ? b : a;
                if (p < 0 || f < 0) {
                    ++lost;
                    continue;
                }
                program.push_back(double(p));
                floor.push_back(double(f));
            }
        }
        if (!program.empty()) {
            const double mp = Median(program), mf = Median(floor);
            const double ms = 1000.0 / kRate;
            std::printf(
                "knob turn to its message, median of %zu (%d without an answer), period %u frames (%.2f ms): "
                "floor %.0f frames (%.2f ms, %.2f periods), program %.0f frames (%.2f ms, %.2f periods); "
                "ratio %.2f, program - floor %.2f periods: %s one period\n",
                program.size(), lost, kPeriod, kPeriod * ms, mf, mf * ms, mf / kPeriod, mp, mp * ms, mp / kPeriod,
                mf > 0 ? mp / mf : 0.0, (mp - mf) / kPeriod, mp - mf <= kPeriod ? "within" : "more than");
            status = 0;
        }
        link.choose(nolv::gui::PortDirection::Input, std::nullopt);
        link.choose(nolv::gui::PortDirection::Output, std::nullopt);
    }
    if (echo.client) jack_client_close(echo.client);
    if (probe.client) jack_client_close(probe.client);
    jackd.Stop();
    return status;
}
