#include "core/message/exclusive.hpp"

#include <numeric>

#include "core/gs/address.hpp"

namespace nolv::message {

namespace {

constexpr char kDigits[] = "0123456789ABCDEF";

Exclusive Assemble(std::string_view addressText, int addressSum, std::vector<int> data) {
    Exclusive e;
    e.addressText = std::string(addressText);
    e.addressSum = addressSum;
    e.sumTotal = std::accumulate(data.begin(), data.end(), addressSum);
    // Roland checksum: address, data and checksum add up to a multiple of 128.
    e.checksum = (128 - e.sumTotal % 128) % 128;
    e.data = std::move(data);

    e.text = "F0 41 10 42 12 " + e.addressText;
    for (int byte : e.data) {
        e.text += ' ';
        e.text += HexByte(byte);
    }
    e.text += ' ';
    e.text += HexByte(e.checksum);
    e.text += " F7";
    return e;
}

}  // namespace

std::string HexByte(int value) {
    const int v = value & 0xFF;
    return {kDigits[(v >> 4) & 0xF], kDigits[v & 0xF]};
}

Address MakeAddress(int byte1, int byte2, int byte3) {
    return {HexByte(byte1) + ' ' + HexByte(byte2) + ' ' + HexByte(byte3), byte1 + byte2 + byte3};
}

Address PartAddress(int part, int low) { return MakeAddress(gs::kBlock, gs::kPartMidBase + PartBlock(part), low); }

int PartBlock(int part) {
    if (part == 10) return 0;
    if (part >= 11) return part - 1;
    return part;
}

Exclusive MakeExclusive(const Address& address, int data) { return Assemble(address.text, address.sum, {data}); }

Exclusive MakeExclusive(const Address& address, int data1, int data2) {
    return Assemble(address.text, address.sum, {data1, data2});
}

}  // namespace nolv::message
