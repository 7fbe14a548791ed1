#pragma once
// Bytes are the truth: every message is a byte vector, and text is only how it is
// shown or typed. This is the one place that turns bytes into hex text and back.

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "core/gs/address.hpp"

namespace nolv::gs {

using Bytes = std::vector<std::uint8_t>;
using ByteView = std::span<const std::uint8_t>;

// 0..255 as two upper-case hex digits (0 -> "00", 10 -> "0A", 127 -> "7F").
std::string HexByte(int value);

// Every byte as two upper-case hex digits, separated by single blanks:
// "F0 41 10 42 12 40 03 00 01 40 7C F7".
std::string HexText(ByteView bytes);
void AppendHexText(std::string& out, ByteView bytes);
// An address as its three bytes: "40 03 00".
std::string HexText(const Address& address);

// Hex text read as bytes: pairs of hex digits in either case, with any white space
// between pairs (or none), so "f0411042" and "F0 41\n10 42" read alike.
struct HexRead {
    Bytes bytes;
    std::string error;  // empty when the whole text was read
    bool ok() const { return error.empty(); }
};
HexRead ReadHexText(std::string_view text);
// The value of one hex digit in either case, or -1 for any other character.
int HexDigit(char c);

}  // namespace nolv::gs
