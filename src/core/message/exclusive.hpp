#pragma once
// Text form of a GS Data Set 1 (DT1) system-exclusive message:
// "F0 41 10 42 12" + address + data + checksum + "F7", upper-case hex bytes
// separated by single blanks.

#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

namespace nolv::message {

// 0..127 as two upper-case hex digits (0 -> "00", 10 -> "0A", 127 -> "7F").
std::string HexByte(int value);

// Part 1..16 to the address block: 1..9 -> 1..9, 10 -> 0, 11..16 -> 10..15.
int PartBlock(int part);

// An address as text ("40 03 0A") and as the sum of its bytes. Both come from the
// same three bytes, so the checksum can never be computed over another address.
struct Address {
    std::string text;
    int sum = 0;
    friend bool operator==(const Address&, const Address&) = default;
};

Address MakeAddress(int byte1, int byte2, int byte3);

// Per-part address 40 4x ll, where x is the part's block.
Address PartAddress(int part, int low);

// Everything a message was assembled from; callers need the finished text and,
// for their descriptions, the data they supplied.
struct Exclusive {
    std::string addressText;   // e.g. "40 03 00"
    int addressSum = 0;        // sum of the three address bytes
    std::vector<int> data;     // one or two bytes
    int sumTotal = 0;          // address sum plus all data bytes
    int checksum = 0;          // 0..127; a total that is a multiple of 128 gives 0
    std::string text;          // the finished message
};

// Builds the message from an address and one or two data bytes.
Exclusive MakeExclusive(const Address& address, int data);
Exclusive MakeExclusive(const Address& address, int data1, int data2);

// Fixed messages, stored finished (GM System On carries no Roland checksum).
inline constexpr std::string_view kGmSystemOn = "F0 7E 7F 09 01 F7";
inline constexpr std::string_view kGmSystemOnCaption = "GM System On";
inline constexpr std::string_view kGsReset = "F0 41 10 42 12 40 00 7F 00 41 F7";
inline constexpr std::string_view kGsResetCaption = "GS Reset";

}  // namespace nolv::message
