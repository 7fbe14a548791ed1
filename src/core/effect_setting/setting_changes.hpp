#pragma once
// What a module that has heard one setting needs to hear to have another: the
// messages of the new setting it has not had yet, in the order the module needs
// them. A row made untouched sends nothing (the module keeps what it has), and
// neither does GS Reset (a reset while listening would undo everything heard).
// A type or macro that changes loads its defaults on the module, so the set
// parameters after it are sent again.

#include <cstdint>
#include <vector>

#include "core/effect_setting/setting.hpp"
#include "core/gs/bytes.hpp"

namespace nolv::effect_setting {

std::vector<gs::Bytes> ChangedMessages(const Setting& from, const Setting& to, std::uint8_t deviceId);

}  // namespace nolv::effect_setting
