#pragma once
// Named settings kept as .syx files in one folder (the user's data folder), so
// any sequencer can load them too. Writes are atomic; a file that cannot be read
// as a setting is listed with its reason.

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "core/effect_setting/read_setup.hpp"

namespace nolv::effect_setting {

inline constexpr std::string_view kPresetExtension = ".syx";
// A preset is a few hundred bytes; anything far larger is not one.
inline constexpr std::uintmax_t kMaxPresetBytes = 1024 * 1024;

// The program's folder of the user's data: $XDG_DATA_HOME/nolv-manager, or
// ~/.local/share/nolv-manager when XDG_DATA_HOME is unset or not absolute; empty
// when neither can be told.
std::filesystem::path DataFolder();

// $XDG_DATA_HOME/nolv-manager/presets, or ~/.local/share/nolv-manager/presets when
// XDG_DATA_HOME is unset or not absolute; empty when neither can be told.
std::filesystem::path DefaultPresetFolder();

// Why a name cannot be a preset's file name, or empty when it can.
std::string PresetNameProblem(std::string_view name);

struct PresetEntry {
    std::string name;
    std::string problem;  // why it cannot be read as a setting; empty when it can
};
// The presets of the folder, by name; an absent folder has none.
std::vector<PresetEntry> ListPresets(const std::filesystem::path& folder);

struct LoadedPreset {
    ReadSetup read;
    std::string error;  // why it could not be read; empty on success
};
LoadedPreset LoadPreset(const std::filesystem::path& folder, std::string_view name);

// Each returns why it failed, or empty. Saving creates the folder (0700) when needed
// and replaces a preset of the same name.
std::string SavePreset(const std::filesystem::path& folder, std::string_view name, const Setting& setting,
                       std::uint8_t deviceId);
std::string RenamePreset(const std::filesystem::path& folder, std::string_view from, std::string_view to);
std::string RemovePreset(const std::filesystem::path& folder, std::string_view name);

}  // namespace nolv::effect_setting
