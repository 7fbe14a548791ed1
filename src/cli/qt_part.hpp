#pragma once
// The part of nolv-cli that stands on Qt: the commands that use MIDI ports (ports,
// read, monitor, play, and sending with --send) and Unicode beyond ASCII. It is a
// module of its own (nolv-cli-qt.so, beside the program or under lib/…/nolv-manager
// when installed), loaded on first need, so the other commands start without
// loading Qt. Every call is guarded: a failure comes back as data, never as an
// exception across the module's edge.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "cli/common.hpp"

namespace nolv::cli {

// What a guarded call ended with besides its result.
struct Failure {
    enum class Kind : std::uint8_t { None, BadInput, Output } kind = Kind::None;
    std::string text;  // BadInput's text, or an output failure's whole line
};

// A MIDI port chosen by --send: the Qt part's own record of it.
using PortHandle = std::shared_ptr<const void>;

inline constexpr int kQtPartVersion = 1;

struct QtPart {
    int version = kQtPartVersion;
    // The commands (their outcome, or the failure they threw).
    Outcome (*run)(std::string_view command, const Invocation& inv);
    // The output port --send names (bad input when unknown; an output failure when a
    // MIDI system does not answer).
    PortHandle (*lookUpPort)(const std::string& name, Failure& failure);
    // Sends with the gaps; the failure line, or nothing when all went out.
    std::optional<std::string> (*sendAll)(const void* port, const std::vector<gs::Bytes>& messages);
    // Unicode: NFKC (case folded when `fold`), and the classes of a character.
    std::string (*nfkc)(std::string_view utf8, bool fold);
    bool (*isSpace)(char32_t c);
    bool (*isDigit)(char32_t c);
    bool (*isLetter)(char32_t c);
    bool (*isDash)(char32_t c);
};

// The Qt part, loaded on the first call; nothing when it cannot be (why is kept
// for QtPartProblem).
const QtPart* LoadQtPart();
std::string QtPartProblem();
// The module itself answers from its own table instead of loading itself again.
void UseQtPart(const QtPart* part);

// Throws what the failure says.
void Rethrow(const Failure& failure);

// The handlers of the commands that live in the Qt part.
Outcome RunInQtPart(std::string_view command, const Invocation& inv);

}  // namespace nolv::cli
