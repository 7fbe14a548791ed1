#pragma once
// What start-up reads once and every window of the run shares.

#include <cstdint>

#include "core/gs/data_set.hpp"
#include "core/settings/schema.hpp"

namespace nolv::gui {

struct Session {
    // The always-on-top state read at start-up, fixed for the run: every window
    // applies it when it is created (1 on top, anything else not).
    std::int16_t foreViewFlag = 0;
    // The device ID of every GS message the windows build and send ([Midi] DeviceId).
    std::uint8_t deviceId = gs::kDefaultDeviceId;
};

inline Session ReadSession(const settings::IniFile& ini) {
    return {settings::ReadForeView(ini), settings::ReadDeviceId(ini)};
}

}  // namespace nolv::gui
