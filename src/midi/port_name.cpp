#include "midi/port_name.hpp"

namespace nolv::midi {

namespace {

// Length of the run of digits ending at `end` (exclusive).
std::size_t DigitsBefore(std::string_view s, std::size_t end) {
    std::size_t n = 0;
    while (n < end && s[end - n - 1] >= '0' && s[end - n - 1] <= '9') ++n;
    return n;
}

}  // namespace

std::string_view WithoutClientPort(std::string_view name) {
    const std::size_t port = DigitsBefore(name, name.size());
    if (port == 0) return name;
    std::size_t at = name.size() - port;
    if (at == 0 || name[at - 1] != ':') return name;
    --at;
    const std::size_t client = DigitsBefore(name, at);
    if (client == 0) return name;
    at -= client;
    if (at == 0 || name[at - 1] != ' ') return name;
    name.remove_suffix(name.size() - (at - 1));
    return name;
}

bool SamePort(std::string_view saved, std::string_view listed, bool alsa) {
    if (saved == listed) return true;
    if (!alsa) return false;
    const std::string_view stem = WithoutClientPort(saved);
    return !stem.empty() && stem == WithoutClientPort(listed);
}

}  // namespace nolv::midi
