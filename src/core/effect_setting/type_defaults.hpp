#pragma once
// What each insertion type loads on the module: a type message (40 03 00) sets
// every parameter of the type (40 03 03 … 16) to the type's defaults. The
// program has no table of them: it learns them from the module (nolv-cli
// defaults learn) and keeps them per device ID in a text file of the user's data
// folder, one line per type:
//
//   # comment
//   01 00  03=04 04=0C 05=40 …   # Stereo-EQ
//
// the type code (MSB LSB), then ADDRESS=VALUE for each parameter, ADDRESS the
// last byte of 40 03 xx, all in hexadecimal; "#" starts a comment, blank lines
// are skipped. With the defaults known, a setting that sends its type can leave
// out the parameters equal to the type's default: the type message sets them
// anyway.

#include <array>
#include <cstdint>
#include <filesystem>
#include <map>
#include <string>
#include <string_view>

#include "core/effect_setting/setting.hpp"

namespace nolv::effect_setting {

// A type's defaults by position in its parameter list (untouched: not learned).
using TypeParams = std::array<Value, tables::kMaxParams>;

class TypeDefaults {
public:
    // The type's defaults, or nothing when they were not learned.
    const TypeParams* Find(int type) const;
    // Only values in each row's range are taken.
    void Set(int type, const TypeParams& params);
    bool empty() const { return types_.empty(); }
    const std::map<int, TypeParams>& types() const { return types_; }
    friend bool operator==(const TypeDefaults&, const TypeDefaults&) = default;

private:
    std::map<int, TypeParams> types_;
};

// The file's text: a header naming the device ID and the format, then one line
// per type in type order.
std::string DefaultsText(const TypeDefaults& defaults, std::uint8_t deviceId);

struct ParsedDefaults {
    TypeDefaults defaults;
    std::string error;  // "line 3: …", empty when the whole text was read
};
ParsedDefaults ParseDefaults(std::string_view text);

// $XDG_DATA_HOME/nolv-manager/defaults-10.txt (~/.local/share/… as presets are
// kept); empty when neither can be told.
std::filesystem::path DefaultsPath(std::uint8_t deviceId);

struct LoadedDefaults {
    bool found = false;  // there is a file
    TypeDefaults defaults;
    std::string error;  // why it could not be read; empty on success or when there is none
};
LoadedDefaults LoadDefaults(const std::filesystem::path& path);
// Writes the file atomically, creating its folder (0700) when needed; why it
// failed, or empty.
std::string SaveDefaults(const std::filesystem::path& path, const TypeDefaults& defaults, std::uint8_t deviceId);

// The setting without the parameters its type's message sets anyway: only when it
// sends a type; `leftOut` says how many rows went.
struct ChangesOnly {
    Setting setting;
    int leftOut = 0;
};
// `defaults` must hold the setting's type when it has parameters set.
ChangesOnly WithoutDefaults(const Setting& setting, const TypeDefaults& defaults);

}  // namespace nolv::effect_setting
