#include <QCoreApplication>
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

}  // namespace

int main(int argc, char* argv[]) {
    // A reader that went away is a write error to report, not a silent death.
    std::signal(SIGPIPE, SIG_IGN);
    std::ios::sync_with_stdio(false);
    // RtMidi prints warnings it raises while an output is being made (before an
    // error callback can be set) on std::cerr, e.g. a JACK connection it retries
    // and then gets. Everything this program reports goes out as one line below.
    std::cerr.rdbuf(nullptr);
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("nolv-cli"));
    QCoreApplication::setApplicationVersion(QString::fromUtf8(nolv::version::kShown));
    QStringList args = QCoreApplication::arguments();
    args.removeFirst();

    const nolv::cli::Outcome outcome = nolv::cli::Run(args, ReadStandardInput);
    WriteAll(stderr, outcome.err);
    if (!WriteAll(stdout, outcome.out)) {
        const int error = errno;
        std::fprintf(stderr, "nolv-cli: cannot write standard output: %s\n", std::strerror(error));
        return nolv::cli::kExitOutputFailed;
    }
    return outcome.status;
}
