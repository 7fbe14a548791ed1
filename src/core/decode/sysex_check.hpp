#pragma once
// Reading system-exclusive messages back: hex text or raw .syx bytes, split into
// messages, each checked against the GS Data Set 1 form the program writes.

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace nolv::decode {

using Bytes = std::vector<std::uint8_t>;

// Hex text read as bytes: pairs of hex digits in either case, with any white space
// between pairs (or none), so "f0411042" and "F0 41\n10 42" read alike.
struct HexRead {
    Bytes bytes;
    std::string error;   // empty when the whole text was read
    bool ok() const { return error.empty(); }
};
HexRead ReadHexText(std::string_view text);

// Cuts a byte stream into messages: each F0 opens one, each F7 closes it. Bytes
// outside F0…F7 form a piece of their own, so nothing is dropped silently; a
// message cut short by the next F0 or by the end of the input stays as it is.
std::vector<Bytes> SplitMessages(std::span<const std::uint8_t> bytes);

enum class Kind {
    GmSystemOn,   // F0 7E 7F 09 01 F7
    GsDataSet,    // F0 41 dd 42 12 address data checksum F7 (GS Reset among them)
    Other,        // anything that fails a check before its address could be read
};

// One message as read: what it is, and every fault found, each as one short
// clause ("checksum 7D, expected 7C").
struct Checked {
    Bytes bytes;
    Kind kind = Kind::Other;
    std::vector<std::string> faults;
    int deviceId = -1;            // the device ID byte of a Roland message, else -1
    std::uint8_t address[3] = {};  // valid when kind is GsDataSet
    Bytes data;                    // the data bytes of a GsDataSet message
    bool ok() const { return faults.empty(); }
    bool isGsReset() const;
};

Checked CheckMessage(std::span<const std::uint8_t> bytes);

// Every byte as two upper-case hex digits, separated by single blanks.
std::string HexText(std::span<const std::uint8_t> bytes);

// Device IDs a GS module answers to: 10-1F, or 7F for every module.
inline constexpr int kDefaultDeviceId = 0x10;
inline constexpr int kBroadcastDeviceId = 0x7F;
constexpr bool IsValidDeviceId(int id) { return (id >= 0x10 && id <= 0x1F) || id == kBroadcastDeviceId; }

// The message with its device ID byte set, when it is a Roland message
// (F0 41 dd ...); anything else, GM System On among them, is returned unchanged.
// The Roland checksum covers the address and data only, so it stays right.
Bytes WithDeviceId(std::span<const std::uint8_t> message, int deviceId);
// The same on message text ("F0 41 10 42 12 ..."): text in, text out.
std::string WithDeviceId(std::string_view messageText, int deviceId);

}  // namespace nolv::decode
