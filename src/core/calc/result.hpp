#pragma once
// What a calculation hands to its result window: a description and the message
// text, or "Error !" with a hint in place of the message.

#include <string>
#include <string_view>

namespace nolv::calc {

inline constexpr std::string_view kErrorDescription = "Error !";

struct CalcResult {
    std::string description;
    std::string message;
    bool ok = true;

    static CalcResult Error(std::string_view hint) {
        return {std::string(kErrorDescription), std::string(hint), false};
    }
    friend bool operator==(const CalcResult&, const CalcResult&) = default;
};

}  // namespace nolv::calc
