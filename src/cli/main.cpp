#include <QCoreApplication>
#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <iostream>
#include <iterator>

#include "cli/cli.hpp"
#include "version/version.hpp"

namespace {

std::optional<std::string> ReadStandardInput() {
    std::string text((std::istreambuf_iterator<char>(std::cin)), std::istreambuf_iterator<char>());
    if (std::cin.bad()) return std::nullopt;
    return text;
}

// True when every byte reached the file: a full disk or a closed pipe shows up
// at the latest when the buffer is flushed.
bool WriteAll(std::FILE* f, const std::string& bytes) {
    if (!bytes.empty() && std::fwrite(bytes.data(), 1, bytes.size(), f) != bytes.size()) return false;
    return std::fflush(f) == 0 && !std::ferror(f);
}

// Standard error carries only this program's own lines. Libraries it calls into
// (RtMidi, libjack and its metadata store) print diagnostics of their own, some
// straight to the file descriptor; they are silenced while the command runs and
// everything worth saying is reported by the command itself.
class QuietStandardError {
public:
    QuietStandardError() : saved_(::dup(STDERR_FILENO)) {
        const int null = ::open("/dev/null", O_WRONLY | O_CLOEXEC);
        if (saved_ >= 0 && null >= 0) ::dup2(null, STDERR_FILENO);
        if (null >= 0) ::close(null);
    }
    ~QuietStandardError() {
        std::fflush(stderr);
        if (saved_ >= 0) {
            ::dup2(saved_, STDERR_FILENO);
            ::close(saved_);
        }
    }
    QuietStandardError(const QuietStandardError&) = delete;
    QuietStandardError& operator=(const QuietStandardError&) = delete;

private:
    int saved_;
};

}  // namespace

int main(int argc, char* argv[]) {
    // A reader that went away is a write error to report, not a silent death.
    std::signal(SIGPIPE, SIG_IGN);
    std::ios::sync_with_stdio(false);
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("nolv-cli"));
    QCoreApplication::setApplicationVersion(QString::fromUtf8(nolv::version::kShown));
    QStringList args = QCoreApplication::arguments();
    args.removeFirst();

    const nolv::cli::Outcome outcome = [&] {
        const QuietStandardError quiet;
        return nolv::cli::Run(args, ReadStandardInput);
    }();
    WriteAll(stderr, outcome.err);
    if (!WriteAll(stdout, outcome.out)) {
        const int error = errno;
        std::fprintf(stderr, "nolv-cli: cannot write standard output: %s\n", std::strerror(error));
        return nolv::cli::kExitOutputFailed;
    }
    return outcome.status;
}
