// Feeds arbitrary bytes to the settings file reader and writer. The input is the file's
// contents; every read must end, and what a write stores must read back the same.

#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>

#include "core/settings/ini.hpp"

namespace {

const std::filesystem::path& File() {
    static const std::filesystem::path file = [] {
        std::string pattern = (std::filesystem::temp_directory_path() / "nolv-fuzz-XXXXXX").string();
        if (::mkdtemp(pattern.data()) == nullptr) std::abort();
        static std::string folder = pattern;
        std::atexit([] {
            std::error_code ignored;
            std::filesystem::remove_all(folder, ignored);
        });
        return std::filesystem::path(pattern) / "nolv_m.ini";
    }();
    return file;
}

void Check(bool condition) {
    if (!condition) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    {
        std::ofstream out(File(), std::ios::binary | std::ios::trunc);
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    }
    nolv::settings::IniFile ini(File());
    // Names taken from the input reach the odd corners of the name matching.
    const auto cut = bytes.find('\x01');
    const std::string section(cut == std::string_view::npos ? "Main" : bytes.substr(0, std::min<std::size_t>(cut, 16)));
    for (const char* key : {"ForeView", "Name", "Path"}) {
        (void)ini.ReadString(section, key);
        (void)ini.ReadInt(section, key);
    }
    (void)ini.ReadString("Sequencer", "Path");
    const std::string value = "v" + std::to_string(size);
    if (ini.WriteString(section, "Path", value)) {
        Check(ini.ReadString(section, "Path") == value);
        Check(ini.WriteString("Korvex", "Name", "Korvex"));
        Check(ini.ReadString("Korvex", "Name") == "Korvex");
        Check(ini.ReadString(section, "Path") == value);
    }
    return 0;
}
