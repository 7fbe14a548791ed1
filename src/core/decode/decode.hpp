#pragma once
// What a list of system-exclusive messages does: each message checked, then named
// the way the result windows name what they compute (effect type, system entry
// with its value text, part setting, GS Reset, GM System On, insertion parameter
// of the type in force).

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "core/decode/sysex_check.hpp"

namespace nolv::decode {

struct DecodedRow {
    std::string description;  // what the message sets, or "invalid: " and its faults
    std::string message;      // the message as read, as text
    std::string valueText;    // the value as the tab shows it, where there is one
    bool valid = true;
    Bytes bytes;              // the message as read
};

// Decodes messages in order. An insertion parameter is named for `type` (0..64)
// until a type message in the input sets another one.
std::vector<DecodedRow> DecodeMessages(std::span<const Bytes> messages, std::optional<int> type = std::nullopt);

// Hex text (see ReadHexText) or raw bytes, split and decoded.
struct Decoded {
    std::vector<DecodedRow> rows;
    std::string error;  // why the text could not be read; rows are then empty
    bool ok() const { return error.empty(); }
    bool allValid() const;
};
Decoded DecodeText(std::string_view text, std::optional<int> type = std::nullopt);
Decoded DecodeBytes(std::span<const std::uint8_t> bytes, std::optional<int> type = std::nullopt);

// The decoded rows as lines "description TAB message [TAB value text]", as the
// message window and the command line show them.
std::string DecodedLines(std::span<const DecodedRow> rows);

}  // namespace nolv::decode
