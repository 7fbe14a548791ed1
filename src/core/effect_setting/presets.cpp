#include "core/effect_setting/presets.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>

#include "core/decode/sysex_check.hpp"
#include "core/effect_setting/setting_messages.hpp"
#include "core/io/atomic_file.hpp"
#include "core/io/fd.hpp"

namespace nolv::effect_setting {

namespace fs = std::filesystem;

namespace {

constexpr std::size_t kMaxNameBytes = 200;

fs::path PresetPath(const fs::path& folder, std::string_view name) {
    return folder / (std::string(name) + std::string(kPresetExtension));
}

std::string SystemError(std::string_view what, int error) { return std::string(what) + ": " + std::strerror(error); }

// Why the folder cannot be made, in words that name the real cause: the system
// says "File exists" both for a link to nothing and for a file in the way.
std::string CreateFolderProblem(const fs::path& folder, const std::error_code& failed) {
    std::error_code ec;
    fs::path at;
    for (const fs::path& part : folder) {
        at /= part;
        const fs::file_status own = fs::symlink_status(at, ec);
        if (!fs::exists(own)) break;
        if (fs::is_symlink(own) && !fs::exists(fs::status(at, ec)))
            return at.string() + " is a symbolic link to " + fs::read_symlink(at, ec).string() +
                   ", which does not exist";
        if (!fs::is_directory(fs::status(at, ec))) return at.string() + " is not a folder";
    }
    return failed.message();
}

// The bytes of a regular file of at most kMaxPresetBytes, or why not.
std::string ReadPresetFile(const fs::path& path, gs::Bytes& bytes) {
    const io::Fd fd(io::Open(path, O_RDONLY | O_NONBLOCK));
    if (!fd) return SystemError("cannot open it", errno);
    struct stat info {};
    std::string problem;
    if (::fstat(fd.get(), &info) != 0)
        problem = SystemError("cannot read it", errno);
    else if (!S_ISREG(info.st_mode))
        problem = "not a regular file";
    else if (static_cast<std::uintmax_t>(info.st_size) > kMaxPresetBytes)
        problem = "larger than 1 MiB: not a preset";
    if (problem.empty()) {
        bytes.resize(static_cast<std::size_t>(info.st_size));
        std::size_t got = 0;
        while (got < bytes.size()) {
            const ssize_t n = ::read(fd.get(), bytes.data() + got, bytes.size() - got);
            if (n < 0 && errno == EINTR) continue;
            if (n < 0) {
                problem = SystemError("cannot read it", errno);
                break;
            }
            if (n == 0) break;
            got += static_cast<std::size_t>(n);
        }
        bytes.resize(got);
    }
    return problem;
}

LoadedPreset Load(const fs::path& path) {
    LoadedPreset out;
    gs::Bytes bytes;
    out.error = ReadPresetFile(path, bytes);
    if (!out.error.empty()) return out;
    const std::vector<gs::Bytes> messages = decode::SplitMessages(bytes);
    out.read = ReadMessages(messages);
    if (out.read.used == 0)
        out.error = messages.empty() ? std::string("empty file") : std::string("no effect setting in it");
    return out;
}

}  // namespace

fs::path DataFolder() {
    const char* data = std::getenv("XDG_DATA_HOME");
    fs::path base;
    if (data && *data && fs::path(data).is_absolute()) {
        base = data;
    } else {
        const char* home = std::getenv("HOME");
        if (!home || !*home) return {};
        base = fs::path(home) / ".local" / "share";
    }
    return base / "nolv-manager";
}

fs::path DefaultPresetFolder() {
    const fs::path data = DataFolder();
    return data.empty() ? data : data / "presets";
}

std::string PresetNameProblem(std::string_view name) {
    if (name.empty()) return "a preset needs a name";
    if (name.size() > kMaxNameBytes) return "the name is too long (at most 200 bytes)";
    if (name == "." || name == "..") return "\".\" and \"..\" cannot be names";
    if (name.front() == '.') return "a name cannot start with \".\" (such files are hidden)";
    if (name.front() == ' ' || name.back() == ' ') return "a name cannot start or end with a blank";
    for (const char c : name) {
        if (c == '/') return "a name cannot contain \"/\"";
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) return "a name cannot contain control characters";
    }
    return {};
}

std::vector<PresetEntry> ListPresets(const fs::path& folder) {
    std::vector<PresetEntry> out;
    std::error_code ec;
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        const fs::path& path = it->path();
        const std::string file = path.filename().string();
        if (file.size() <= kPresetExtension.size() || !file.ends_with(kPresetExtension) || file.front() == '.')
            continue;
        PresetEntry entry{file.substr(0, file.size() - kPresetExtension.size()), {}};
        entry.problem = Load(path).error;
        out.push_back(std::move(entry));
    }
    std::sort(out.begin(), out.end(), [](const PresetEntry& a, const PresetEntry& b) { return a.name < b.name; });
    return out;
}

LoadedPreset LoadPreset(const fs::path& folder, std::string_view name) {
    if (std::string problem = PresetNameProblem(name); !problem.empty()) return {{}, problem};
    return Load(PresetPath(folder, name));
}

std::string SavePreset(const fs::path& folder, std::string_view name, const Setting& setting, std::uint8_t deviceId) {
    if (std::string problem = PresetNameProblem(name); !problem.empty()) return problem;
    if (setting.empty()) return "the setting sets nothing";
    std::error_code ec;
    if (!fs::is_directory(folder, ec)) {
        fs::create_directories(folder, ec);
        if (ec) return "cannot create " + folder.string() + ": " + CreateFolderProblem(folder, ec);
        ::chmod(folder.c_str(), 0700);
    }
    gs::Bytes bytes;
    for (const messages::SheetRow& row : SettingRows(setting, deviceId))
        bytes.insert(bytes.end(), row.bytes.begin(), row.bytes.end());
    return io::WriteFileAtomically(PresetPath(folder, name), bytes).error;
}

std::string RenamePreset(const fs::path& folder, std::string_view from, std::string_view to) {
    for (const std::string_view name : {from, to})
        if (std::string problem = PresetNameProblem(name); !problem.empty()) return problem;
    const fs::path source = PresetPath(folder, from);
    const fs::path target = PresetPath(folder, to);
    // Never over another preset.
    if (::renameat2(AT_FDCWD, source.c_str(), AT_FDCWD, target.c_str(), RENAME_NOREPLACE) != 0)
        return errno == EEXIST ? "a preset named \"" + std::string(to) + "\" exists"
                               : SystemError("cannot rename", errno);
    return {};
}

std::string RemovePreset(const fs::path& folder, std::string_view name) {
    if (std::string problem = PresetNameProblem(name); !problem.empty()) return problem;
    if (::unlink(PresetPath(folder, name).c_str()) != 0) return SystemError("cannot delete it", errno);
    return {};
}

}  // namespace nolv::effect_setting
