#include "core/calc/sheet.hpp"

namespace nolv::calc {

std::vector<std::uint8_t> SheetRow::bytes() const {
    std::vector<std::uint8_t> out;
    if (!ok) return out;
    auto digit = [](char c) { return c <= '9' ? c - '0' : c - 'A' + 10; };
    for (std::size_t i = 0; i + 1 < message.size(); i += 3)
        out.push_back(static_cast<std::uint8_t>(digit(message[i]) * 16 + digit(message[i + 1])));
    return out;
}

}  // namespace nolv::calc
