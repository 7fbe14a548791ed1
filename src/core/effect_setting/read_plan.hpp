#pragma once
// What reading the module's current effect setting asks for, one Data Request 1
// each, in the size the address map gives: the insertion type first (which
// parameters exist depends on it), then the type's parameters, the sends and
// controls, the system effects' macros and parameters, the part switches and
// the parts' mix.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "core/gs/address.hpp"

namespace nolv::effect_setting {

struct PlannedRequest {
    gs::Address address;
    std::uint32_t size = 1;
    std::string label;  // what it reads, for the list of unanswered rows
};

// The type's own request (40 03 00, two bytes).
PlannedRequest TypeRequest();
// Everything after the type: its parameters (none when the type is not known),
// then the rest of the setting.
std::vector<PlannedRequest> RequestsAfterType(std::optional<int> type);
// The type's parameters alone (none when the type is not known).
std::vector<PlannedRequest> TypeParamRequests(std::optional<int> type);

}  // namespace nolv::effect_setting
