#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <new>

#include "cli/cli.hpp"

namespace {

// Where this program's own lines go: standard error, also while it is silenced
// for the libraries (see QuietStandardError).
int gOwnStderr = STDERR_FILENO;

// Writes everything, or stops at the first error (errno tells which).
bool WriteFd(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t n = ::write(fd, bytes.data(), bytes.size());
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        bytes.remove_prefix(static_cast<std::size_t>(n));
    }
    return true;
}

void WriteOwnError(std::string_view line) { (void)WriteFd(gOwnStderr, line); }

// The last words when the program cannot go on. They are written without
// allocating, since running out of memory is the likeliest cause.
[[noreturn]] void Terminate() {
    const char* what = "an unexpected error";
    if (const std::exception_ptr e = std::current_exception()) {
        try {
            std::rethrow_exception(e);
        } catch (const std::bad_alloc&) {
            what = "out of memory";
        } catch (const std::exception& x) {
            what = x.what();
        } catch (...) {}
    }
    WriteOwnError("nolv-cli: stopped: ");
    WriteOwnError(what);
    WriteOwnError("\n");
    std::abort();
}

// Standard error carries only this program's own lines. Libraries it calls into
// (RtMidi, libjack and its metadata store) print diagnostics of their own, some
// straight to the file descriptor; they are silenced while the command runs and
// everything worth saying is reported by the command itself, through the saved
// descriptor, which also carries any fatal error (see Terminate).
class QuietStandardError {
public:
    QuietStandardError() : saved_(::fcntl(STDERR_FILENO, F_DUPFD_CLOEXEC, 3)) {
        const int null = ::open("/dev/null", O_WRONLY | O_CLOEXEC);
        if (saved_ >= 0 && null >= 0) {
            ::dup2(null, STDERR_FILENO);
            gOwnStderr = saved_;
        }
        if (null >= 0) ::close(null);
    }
    ~QuietStandardError() {
        std::fflush(stderr);
        if (saved_ >= 0) {
            ::dup2(saved_, STDERR_FILENO);
            gOwnStderr = STDERR_FILENO;
            ::close(saved_);
        }
    }
    QuietStandardError(const QuietStandardError&) = delete;
    QuietStandardError& operator=(const QuietStandardError&) = delete;

private:
    int saved_;
};

std::ptrdiff_t ReadStandardInput(std::span<char> buffer) {
    for (;;) {
        const ssize_t n = ::read(STDIN_FILENO, buffer.data(), buffer.size());
        if (n < 0 && errno == EINTR) continue;
        return n;
    }
}

std::optional<std::uint64_t> StandardInputSize() {
    struct stat st {};
    if (::fstat(STDIN_FILENO, &st) != 0 || !S_ISREG(st.st_mode)) return std::nullopt;
    const off_t at = ::lseek(STDIN_FILENO, 0, SEEK_CUR);
    return static_cast<std::uint64_t>(st.st_size - (at > 0 ? at : 0));
}

// A reader that went away ends this program as it ends cat or grep: by SIGPIPE,
// with nothing said.
[[noreturn]] void DieOfClosedPipe() {
    std::signal(SIGPIPE, SIG_DFL);
    sigset_t pipe;
    sigemptyset(&pipe);
    sigaddset(&pipe, SIGPIPE);
    ::sigprocmask(SIG_UNBLOCK, &pipe, nullptr);
    std::raise(SIGPIPE);
    std::_Exit(128 + SIGPIPE);
}

}  // namespace

int main(int argc, char* argv[]) {
    // While the command runs, a reader that went away is a failed write that stops
    // it (see DieOfClosedPipe), not a death in the middle of a file or a send.
    std::signal(SIGPIPE, SIG_IGN);
    std::set_terminate(Terminate);
    const std::vector<std::string> args(argv + std::min(argc, 1), argv + argc);

    int stdoutError = 0;
    nolv::cli::Io io;
    io.readStdin = ReadStandardInput;
    io.stdinSize = StandardInputSize;
    io.writeStdout = [&stdoutError](std::string_view bytes) {
        if (stdoutError != 0) return false;
        if (WriteFd(STDOUT_FILENO, bytes)) return true;
        stdoutError = errno != 0 ? errno : EIO;
        return false;
    };
    io.writeStderr = WriteOwnError;

    nolv::cli::Outcome outcome;
    try {
        const QuietStandardError quiet;
        outcome = nolv::cli::Run(args, io);
    } catch (const std::bad_alloc&) {
        WriteOwnError("nolv-cli: stopped: out of memory\n");
        return nolv::cli::kExitOutputFailed;
    }
    WriteOwnError(outcome.err);
    if (!outcome.out.empty()) io.writeStdout(outcome.out);
    if (stdoutError == EPIPE) DieOfClosedPipe();
    if (stdoutError != 0) {
        WriteOwnError("nolv-cli: cannot write standard output: " + std::string(std::strerror(stdoutError)) + '\n');
        return nolv::cli::kExitOutputFailed;
    }
    return outcome.status;
}
