#include "cli/delivery.hpp"

#include <filesystem>
#include <stdexcept>

#include "core/decode/decode.hpp"
#include "core/io/atomic_file.hpp"
#include "midi/file_forms.hpp"

namespace nolv::cli {

namespace {

// A text of the windows as JSON, or null where it is not there.
void AppendText(std::string& out, const std::string& s, bool present) {
    if (present)
        AppendJsonString(out, Plain(s));
    else
        out += "null";
}

}  // namespace

void AppendPlain(std::string& out, std::string_view text) {
    constexpr std::string_view kWideColon = "\xEF\xBC\x9A";  // U+FF1A
    constexpr std::string_view kWideBlank = "\xE3\x80\x80";  // U+3000
    // Most texts are plain already: they go out as they are.
    bool plain = !text.empty() && text.front() != ' ' && text.back() != ' ';
    for (std::size_t i = 0; plain && i < text.size(); ++i) {
        const char c = text[i];
        plain = c != '\t' && c != '\xE3' && c != '\xEF' && !(c == ' ' && text[i + 1] == ' ');
    }
    if (plain) {
        out += text;
        return;
    }
    const std::size_t start = out.size();
    bool blank = false;  // a blank waits to be written before the next character
    for (std::size_t i = 0; i < text.size();) {
        const std::string_view rest = text.substr(i);
        if (text[i] == ' ' || text[i] == '\t' || rest.starts_with(kWideBlank)) {
            blank = true;
            i += text[i] == ' ' || text[i] == '\t' ? 1 : kWideBlank.size();
            continue;
        }
        const bool colon = rest.starts_with(kWideColon);
        if (blank && !colon && out.size() > start) out += ' ';
        blank = false;
        if (colon) {
            out += ':';
            i += kWideColon.size();
        } else {
            out += text[i++];
        }
    }
}

std::string Plain(std::string_view text) {
    std::string out;
    AppendPlain(out, text);
    return out;
}

void AppendLine(std::string& out, std::string_view description, gs::ByteView bytes, std::string_view valueText) {
    AppendPlain(out, description);
    out += '\t';
    decode::AppendShownMessage(out, bytes);
    if (!valueText.empty()) {
        out += '\t';
        AppendPlain(out, valueText);
    }
    out += '\n';
}

void AppendLine(std::string& out, const Row& r) { AppendLine(out, r.description, r.bytes, r.valueText); }

std::string Lines(const Rows& rows) {
    std::string out;
    for (const Row& r : rows) AppendLine(out, r);
    return out;
}

void AppendJsonString(std::string& out, std::string_view s) {
    static constexpr char kHex[] = "0123456789abcdef";
    out += '"';
    for (const char c : s) {
        const auto u = static_cast<unsigned char>(c);
        if (u >= 0x20 && c != '"' && c != '\\') {
            out += c;
            continue;
        }
        out += '\\';
        switch (c) {
        case '"': out += '"'; break;
        case '\\': out += '\\'; break;
        case '\b': out += 'b'; break;
        case '\f': out += 'f'; break;
        case '\n': out += 'n'; break;
        case '\r': out += 'r'; break;
        case '\t': out += 't'; break;
        default:
            out += "u00";
            out += kHex[u >> 4];
            out += kHex[u & 0xF];
        }
    }
    out += '"';
}

// The keys in the order compact JSON objects have always had here: sorted.
std::string JsonObject(const Row& r, std::string_view time) {
    const gs::ByteView all(r.bytes);
    const gs::ByteView shown = r.bytes.size() > decode::kShownBytes ? all.first(decode::kShownStart) : all;
    const messages::Setting* s = r.setting ? &*r.setting : nullptr;
    const bool invalid = r.valid && !*r.valid;
    std::string o = "{\"address\":";
    if (s && s->address)
        AppendJsonString(o, gs::HexText(*s->address));
    else
        o += "null";
    o += ",\"bytes\":[";
    for (std::size_t i = 0; i < shown.size(); ++i) {
        if (i > 0) o += ',';
        o += std::to_string(shown[i]);
    }
    o += "],\"description\":";
    AppendJsonString(o, Plain(r.description));
    o += ",\"kind\":";
    if (invalid)
        o += "\"invalid\"";
    else if (s)
        AppendJsonString(o, messages::SettingKindName(s->kind));
    else
        o += "null";
    o += ",\"length\":" + std::to_string(r.bytes.size());
    if (r.line > 0) o += ",\"line\":" + std::to_string(r.line);
    o += ",\"message\":";
    std::string message;
    decode::AppendShownMessage(message, all);
    AppendJsonString(o, message);
    o += ",\"parameter\":";
    AppendText(o, s ? s->parameter : std::string(), s && !s->parameter.empty());
    o += ",\"text\":";
    AppendText(o, s ? s->text : std::string(), s && !s->text.empty());
    if (!time.empty()) {
        o += ",\"time\":";
        AppendJsonString(o, time);
    }
    o += ",\"type\":";
    AppendText(o, s ? s->type : std::string(), s && !s->type.empty());
    if (r.valid) o += std::string(",\"valid\":") + (*r.valid ? "true" : "false");
    o += ",\"value\":";
    o += s && s->value ? std::to_string(*s->value) : std::string("null");
    o += ",\"valueText\":";
    AppendJsonString(o, Plain(r.valueText));
    o += '}';
    return o;
}

std::string Json(const Rows& rows) {
    std::string out = "[";
    for (std::size_t i = 0; i < rows.size(); ++i) {
        if (i > 0) out += ',';
        out += JsonObject(rows[i]);
    }
    return out + "]\n";
}

PortHandle ChosenPort(const Delivery& d) {
    if (d.portName.empty()) return nullptr;
    const QtPart* qt = LoadQtPart();
    if (!qt)
        throw OutputFailure{"nolv-cli: cannot look up MIDI port " + Quoted(d.portName) +
                            ": MIDI support could not be loaded (" + QtPartProblem() + ")\n"};
    // An unknown port is bad input; a MIDI system that does not answer is a failed output.
    Failure failure;
    PortHandle port = qt->lookUpPort(d.portName, failure);
    Rethrow(failure);
    return port;
}

std::optional<std::string> DeliverMessages(const std::vector<gs::Bytes>& messages, const Delivery& d,
                                           const PortHandle& port, std::string& standardOutput) {
    const auto write = [&](const std::string& name, const gs::Bytes& bytes) -> std::optional<std::string> {
        if (name == "-") {
            standardOutput.assign(bytes.begin(), bytes.end());
            return std::nullopt;
        }
        const auto written = io::WriteFileAtomically(std::filesystem::path(name), bytes);
        if (written.ok()) return std::nullopt;
        return "nolv-cli: cannot write " + name + ": " + written.error + '\n';
    };
    if (!d.syxName.empty())
        if (auto failed = write(d.syxName, midi::FileBytes(midi::FileForm::Syx, messages))) return failed;
    if (!d.midName.empty())
        if (auto failed = write(d.midName, midi::FileBytes(midi::FileForm::Mid, messages, {}, d.mid))) return failed;
    if (port)
        if (auto failed = LoadQtPart()->sendAll(port.get(), messages)) return failed;
    return std::nullopt;
}

Outcome Deliver(const Rows& rows, const Delivery& d, int status) {
    std::vector<gs::Bytes> messages;
    messages.reserve(rows.size());
    for (const Row& r : rows) messages.push_back(r.bytes);
    if (!d.midName.empty()) {
        // Checked before anything is written, as an unknown port is.
        try {
            (void)midi::StandardMidiFileBytes(messages, {}, d.mid);
        } catch (const std::invalid_argument& e) {
            throw BadInput{std::string("cannot make a .mid file: ") + e.what()};
        }
    }
    const PortHandle port = ChosenPort(d);
    std::string fileBytes;
    if (auto failed = DeliverMessages(messages, d, port, fileBytes)) return {kExitOutputFailed, {}, *failed};
    if (d.syxName == "-" || d.midName == "-") return {status, std::move(fileBytes), {}};
    return {status, d.json ? Json(rows) : Lines(rows), {}};
}

}  // namespace nolv::cli
