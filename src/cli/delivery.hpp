#pragma once
// Where a command's messages go: the lines (or JSON) on standard output, a .syx
// file, a .mid file, a MIDI port. The file forms and the send schedule are the
// windows' own.

#include <optional>
#include <string>
#include <vector>

#include "cli/common.hpp"
#include "cli/qt_part.hpp"

namespace nolv::cli {

// Writes the files and sends to the port the delivery names, then gives the
// lines (or a file's bytes for "-") for standard output with `status`. A file that
// cannot be written or a port that cannot be sent to ends it with status 3.
Outcome Deliver(const Rows& rows, const Delivery& delivery, int status);

// The parts of Deliver for a command that prints its lines as it goes:
// the port named by --send, looked up before anything is printed (bad input when
// it is unknown), and the files and the sending once every message is known. The
// failure line (status 3), or nothing; a file named "-" leaves its bytes in
// `standardOutput`.
PortHandle ChosenPort(const Delivery& delivery);
std::optional<std::string> DeliverMessages(const std::vector<gs::Bytes>& messages, const Delivery& delivery,
                                           const PortHandle& port, std::string& standardOutput);

// "description TAB message [TAB value text]" per row; a message longer than a
// screen's worth is shown by its start and its length.
void AppendLine(std::string& out, const Row& row);
void AppendLine(std::string& out, std::string_view description, gs::ByteView bytes, std::string_view valueText);
std::string Lines(const Rows& rows);
// A JSON object per row: description, message, valueText, bytes, length; what the
// message sets (kind, type, parameter, value, text, address: null where it does
// not apply); decode adds valid, and line for text; monitor the time it arrived.
std::string JsonObject(const Row& row, std::string_view time = {});
std::string Json(const Rows& rows);

// JSON text: a string with its quotes, as compact JSON writes it (UTF-8 as it is;
// quotes, backslashes and control characters escaped).
void AppendJsonString(std::string& out, std::string_view s);

}  // namespace nolv::cli
