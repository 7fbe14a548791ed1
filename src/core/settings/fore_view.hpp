#pragma once
// The always-on-top setting: key "ForeView" of section "Main", "1" on and "0" off,
// absent until the user first changes the option.

#include <cstdint>
#include <limits>
#include <string_view>

#include "settings/ini.hpp"

namespace nolv::settings {

inline constexpr std::string_view kForeViewSection = "Main";
inline constexpr std::string_view kForeViewKey = "ForeView";

// The flag as the program holds it (16 bits); a stored number it cannot hold counts as off.
constexpr std::int16_t ForeViewFlagFrom(long long stored) {
    if (stored < std::numeric_limits<std::int16_t>::min() || stored > std::numeric_limits<std::int16_t>::max())
        return 0;
    return static_cast<std::int16_t>(stored);
}

static_assert(ForeViewFlagFrom(2) == 2 && ForeViewFlagFrom(-1) == -1 && ForeViewFlagFrom(65537) == 0);

inline std::int16_t ReadForeView(const IniFile& ini) {
    return ForeViewFlagFrom(ini.ReadInt(kForeViewSection, kForeViewKey, 0));
}

}  // namespace nolv::settings
