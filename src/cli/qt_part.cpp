/*
 * Finds the Qt module in one of two places relative to the running program, loads it, and asks it
 * for its table of functions. The table pointer is stored once and serves every later call, and
 * the reasons each path failed are kept as one line for QtPartProblem. RunInQtPart passes a
 * command to the table's run, and Rethrow turns a returned Failure back into the matching
 * exception.
 */
#include "cli/qt_part.hpp"

#include <dlfcn.h>
#include <unistd.h>

#include <filesystem>
#include <mutex>

namespace nolv::cli {

namespace {

using Entry = const QtPart* (*)(int version);
constexpr const char* kEntry = "nolv_cli_qt_part";
constexpr const char* kModule = "nolv-cli-qt.so";

std::once_flag gOnce;
const QtPart* gPart = nullptr;
std::string gProblem;

std::vector<std::string> Candidates() {
    std::error_code ec;
    // When this link cannot be read, no path is tried and the kept problem stays empty.
    const std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (ec) return {};
    const std::string folder = exe.parent_path().string();
    // Beside the program in the build tree; under lib/…/nolv-manager when installed.
    return {folder + "/" + kModule, folder + "/" NOLV_MIDI_MODULE_RELATIVE_DIR "/" + kModule};
}

void Load() {
    // A table already given by UseQtPart means no library is opened.
    if (gPart) return;
    std::string failures;
    for (const std::string& path : Candidates()) {
        std::string why;
        // Checked first so that a missing file is reported as "not there" and not as the loader's
        // text.
        if (::access(path.c_str(), R_OK) != 0) {
            why = path + ": not there";
        } else if (void* library = ::dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL)) {
            // Never unloaded: Qt and the ports it opens live as long as the program.
            const auto entry = reinterpret_cast<Entry>(::dlsym(library, kEntry));
            if (const QtPart* part = entry ? entry(kQtPartVersion) : nullptr) {
                gPart = part;
                return;
            }
            why = path + ": not a module of this version";
        } else {
            const char* error = ::dlerror();
            why = error ? error : path + ": cannot be loaded";
        }
        failures += (failures.empty() ? "" : "; ") + why;
    }
    gProblem = failures;
}

}  // namespace

const QtPart* LoadQtPart() {
    // Load runs at most once, so a failed load is not retried on later calls.
    std::call_once(gOnce, Load);
    return gPart;
}

std::string QtPartProblem() { return gProblem; }

void UseQtPart(const QtPart* part) { gPart = part; }

void Rethrow(const Failure& failure) {
    // Kind::None returns without throwing.
    if (failure.kind == Failure::Kind::BadInput) throw BadInput{failure.text};
    if (failure.kind == Failure::Kind::Output) throw OutputFailure{failure.text};
}

Outcome RunInQtPart(std::string_view command, const Invocation& inv) {
    const QtPart* qt = LoadQtPart();
    if (!qt)
        throw OutputFailure{"nolv-cli: cannot run '" + std::string(command) + "': MIDI support could not be loaded (" +
                            QtPartProblem() + ")\n"};
    return qt->run(command, inv);
}

}  // namespace nolv::cli
