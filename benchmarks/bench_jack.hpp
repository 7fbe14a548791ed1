#pragma once
// The private JACK server of a MIDI benchmark, with the tests' settings (dummy
// backend, no real time, synchronous, 48 kHz, 256-frame periods; Debian package
// jackd2), named after the benchmark and its process so that nothing else
// running is touched. It dies with the benchmark; Stop() ends it in order.

#include <fcntl.h>
#include <jack/jack.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <string>
#include <thread>

namespace nolv::bench {

class JackServer {
public:
    explicit JackServer(const std::string& bench) {
        const std::string name = "nolv-" + bench + "-" + std::to_string(getpid());
        setenv("JACK_DEFAULT_SERVER", name.c_str(), 1);
        setenv("JACK_NO_AUDIO_RESERVATION", "1", 1);
        setenv("JACK_NO_START_SERVER", "1", 1);
        // libjack says "cannot connect" until the server is up.
        jack_set_error_function([](const char*) {});
        jack_set_info_function([](const char*) {});
        pid_ = fork();
        if (pid_ == 0) {
            prctl(PR_SET_PDEATHSIG, SIGKILL);
            const int null = open("/dev/null", O_WRONLY);
            dup2(null, STDOUT_FILENO);
            dup2(null, STDERR_FILENO);
            execlp("jackd", "jackd", "--no-realtime", "--sync", "--timeout", "5000", "-d", "dummy", "-r", "48000", "-p",
                   "256", static_cast<char*>(nullptr));
            _exit(127);
        }
    }
    ~JackServer() { Stop(); }
    JackServer(const JackServer&) = delete;
    JackServer& operator=(const JackServer&) = delete;

    void Stop() {
        if (pid_ <= 0) return;
        kill(pid_, SIGTERM);
        waitpid(pid_, nullptr, 0);
        pid_ = -1;
    }

    // A client named `name` once the server takes one (tried for 10 s); null if it never did.
    static jack_client_t* OpenClient(const char* name) {
        for (int i = 0; i < 100; ++i) {
            if (jack_client_t* c = jack_client_open(name, JackNoStartServer, nullptr)) return c;
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
        }
        return nullptr;
    }

private:
    pid_t pid_ = -1;
};

}  // namespace nolv::bench
