// Listings and reference sheets: types, params, and the tab-separated tables of
// every value of every insertion parameter, system entry, Ins.Sub setting and
// part's level, pan and sends.

#include <algorithm>
#include <charconv>
#include <cstring>
#include <deque>

#include "cli/choose.hpp"
#include "cli/commands.hpp"
#include "core/gs/data_set.hpp"
#include "core/messages/messages.hpp"
#include "core/system/system_model.hpp"
#include "core/tables/catalogue.hpp"
#include "core/tables/insertion_params.hpp"
#include "core/tables/part_mix.hpp"
#include "core/tables/sub_lists.hpp"

namespace nolv::cli {

namespace {

// A text of the windows, printed plain (see AppendPlain).
struct PlainText {
    std::string_view text;
};

// Tab-separated lines, written straight into standard output's buffer and out
// in large pieces: the insertion table has some 70,000 of them.
class TableWriter {
public:
    explicit TableWriter(Output& output) : output_(output), out_(output.buffer()) {}

    template <typename... Cells>
    void Line(const Cells&... cells) {
        bool first = true;
        ((first ? void() : out_.push_back('\t'), Cell(cells), first = false), ...);
        out_.push_back('\n');
        ok_ = output_.Spill();
    }
    // After lines written into the buffer directly.
    void Spilled() { ok_ = output_.Spill(); }
    // False once standard output could not be written: the table stops there.
    bool ok() const { return ok_; }
    Outcome Done() {
        ok_ = output_.Flush();
        return {ok_ ? kExitOk : kExitOutputFailed, {}, {}};
    }

private:
    void Cell(std::string_view s) { out_.append(s); }
    void Cell(PlainText s) { AppendPlain(out_, s.text); }
    void Cell(const std::string& s) { out_.append(s); }
    void Cell(const char* s) { out_.append(s); }
    void Cell(int v) {
        char buffer[12];
        const auto end = std::to_chars(buffer, buffer + sizeof buffer, v).ptr;
        out_.append(buffer, end);
    }
    void Cell(const gs::Bytes& bytes) { gs::AppendHexText(out_, bytes); }
    void Cell(const gs::Address& a) {
        const std::uint8_t bytes[] = {a.high, a.mid, a.low};
        gs::AppendHexText(out_, bytes);
    }

    Output& output_;
    std::string& out_;
    bool ok_ = true;
};

// The value column of the Ins.Sub table is the data byte the message carries.
int DataByte(const messages::SheetRow& row) { return row.bytes[gs::kDataOffset]; }

constexpr char kHex[] = "0123456789ABCDEF";

// The cells of each value of a rule over a range ("value TAB text TAB", the text
// printed plain), made once: many parameters share a rule and a range.
class ValueTexts {
public:
    const std::vector<std::string>& Of(const tables::ParamRow& row) {
        for (const Made& m : made_)
            if (m.rule == row.rule && m.min == row.min && m.max == row.max) return m.texts;
        Made& m = made_.emplace_back(Made{row.rule, row.min, row.max, {}});
        for (int v = row.min; v <= row.max; ++v)
            m.texts.push_back(std::to_string(v) + '\t' + Plain(row.rule(v, row.max).value_or(std::string())) + '\t');
        return m.texts;
    }

private:
    struct Made {
        rules::Rule rule;
        int min;
        int max;
        std::vector<std::string> texts;
    };
    std::deque<Made> made_;
};

// Every value of every insertion parameter: 70,000 lines, so what is the same for
// all values of a parameter (its type, position, name, address and range, and the
// start of its message) is made once, and each line adds only its value.
Outcome InsertionTable(Output& output, std::uint8_t deviceId) {
    TableWriter t(output);
    t.Line("type", "position", "parameter", "address", "min", "max", "value", "text", "message");
    std::string& out = output.buffer();
    ValueTexts valueTexts;
    std::string line(256, '\0');
    std::string head;
    std::string messageHead;
    for (int n = 1; n < tables::kTypeCount && t.ok(); ++n) {
        const std::string typeText = Plain(tables::kTypes[static_cast<std::size_t>(n)].text);
        const auto rows = tables::ParamTable(n);
        for (std::size_t p = 0; p < rows.size() && t.ok(); ++p) {
            const tables::ParamRow& row = rows[p];
            const gs::Address address = row.address();
            const std::uint8_t addressBytes[] = {address.high, address.mid, address.low};
            head = typeText + '\t' + std::to_string(p) + '\t';
            AppendPlain(head, row.text);
            head += '\t';
            gs::AppendHexText(head, addressBytes);
            head += '\t' + std::to_string(row.min) + '\t' + std::to_string(row.max) + '\t';
            // The message up to its data byte: F0 41 dev 42 12 and the address.
            const gs::Bytes first = gs::DataSet(address, {0}, deviceId);
            messageHead.clear();
            gs::AppendHexText(messageHead, gs::ByteView(first).first(first.size() - 3));
            messageHead += ' ';
            const std::vector<std::string>& cells = valueTexts.Of(row);
            for (int v = row.min; v <= row.max && t.ok(); ++v) {
                // The line is put together in one piece and appended once.
                const auto data = static_cast<std::uint8_t>(v);
                const std::string& valueCells = cells[static_cast<std::size_t>(v - row.min)];
                const std::size_t length = head.size() + valueCells.size() + messageHead.size() + 9;
                if (length > line.size()) line.resize(length);
                char* at = line.data();
                std::memcpy(at, head.data(), head.size());
                at += head.size();
                std::memcpy(at, valueCells.data(), valueCells.size());
                at += valueCells.size();
                std::memcpy(at, messageHead.data(), messageHead.size());
                at += messageHead.size();
                const std::uint8_t checksum = gs::Checksum(address, {&data, 1});
                const char tail[] = {kHex[data >> 4],
                                     kHex[data & 0xF],
                                     ' ',
                                     kHex[checksum >> 4],
                                     kHex[checksum & 0xF],
                                     ' ',
                                     'F',
                                     '7',
                                     '\n'};
                std::memcpy(at, tail, sizeof tail);
                out.append(line.data(), length);
                t.Spilled();
            }
        }
    }
    return t.Done();
}

Outcome SystemTable(Output& output, std::uint8_t deviceId) {
    TableWriter t(output);
    t.Line("effect", "kind", "position", "entry", "address", "min", "max", "value", "text", "description", "message");
    for (const auto e : kEffects) {
        const std::string_view effect = tables::EffectCaption(e);
        const auto macros = tables::MacroTexts(e);
        const int lastMacro = static_cast<int>(macros.size()) - 1;
        for (int i = 0; i <= lastMacro; ++i) {
            const messages::SheetRow row = messages::MacroRow(e, i, deviceId);
            t.Line(effect, system::kMacroCaption, i, PlainText{macros[static_cast<std::size_t>(i)]},
                   *tables::MacroAddress(e), 0, lastMacro, i, PlainText{row.valueText}, PlainText{row.description},
                   row.bytes);
        }
        const auto rows = tables::ParamRows(e);
        for (std::size_t i = 0; i < rows.size(); ++i) {
            const tables::ParamRow& param = rows[i];
            const int position = static_cast<int>(i);
            if (param.partSwitch) {
                for (int part = gs::kFirstPart; part <= gs::kLastPart; ++part) {
                    const messages::SheetRow row = messages::EqSwitchRow(part, i == 0, deviceId);
                    t.Line(effect, system::kParamCaption, position, PlainText{param.text},
                           gs::PartAddress(part, gs::kPartEqSwitchLow), gs::kFirstPart, gs::kLastPart, part,
                           PlainText{row.valueText}, PlainText{row.description}, row.bytes);
                }
                continue;
            }
            for (int v = param.min; v <= param.max; ++v) {
                const messages::SheetRow row = messages::SysParamRow(e, position, v, deviceId);
                t.Line(effect, system::kParamCaption, position, PlainText{param.text}, param.address(), param.min,
                       param.max, v, PlainText{row.valueText}, PlainText{row.description}, row.bytes);
            }
        }
    }
    return t.Done();
}

Outcome SubTable(Output& output, std::uint8_t deviceId) {
    TableWriter t(output);
    t.Line("setting", "choice", "value", "text", "description", "message");
    auto line = [&](std::string_view setting, std::string_view choice, const messages::SheetRow& row) {
        t.Line(setting, choice, DataByte(row), PlainText{row.valueText}, PlainText{row.description}, row.bytes);
    };
    for (std::size_t target = 0; target < tables::kSendTargets.size(); ++target)
        for (int v = gs::kMinValue; v <= gs::kMaxValue; ++v)
            line(messages::kSendLevelCaption, tables::kSendTargets[target],
                 messages::SendLevelRow(static_cast<int>(target), v, deviceId));
    for (const bool source : {true, false})
        for (int control = 1; control <= 2; ++control)
            for (int v = gs::kMinValue; v <= gs::kMaxValue; ++v)
                line(source ? messages::kSourceCaption : messages::kDepthCaption, std::to_string(control),
                     source ? messages::ControlSourceRow(control, v, deviceId)
                            : messages::ControlDepthRow(control, v, deviceId));
    for (const bool on : {true, false})
        line(messages::kSendEqCaption, on ? "on" : "off", messages::SendEqRow(on, deviceId));
    return t.Done();
}

// Every value of every part's level, pan and sends, with the name 'setting' takes.
Outcome PartTable(Output& output, std::uint8_t deviceId) {
    TableWriter t(output);
    t.Line("part", "name", "parameter", "address", "min", "max", "default", "value", "text", "description", "message");
    for (int port = 0; port < gs::kPorts; ++port)
        for (int part = gs::kFirstPart; part <= gs::kLastPart && t.ok(); ++part) {
            const std::string partName =
                (port == 1 ? "B" : "A") + std::string(part < 10 ? "0" : "") + std::to_string(part);
            const std::string fieldPart = "part" + std::string(port == 1 ? "b" : "") + std::to_string(part) + ".";
            for (const tables::MixEntry& m : tables::kMixParams)
                for (int v = tables::kMixMin; v <= tables::kMixMax; ++v) {
                    const messages::SheetRow row = messages::PartMixRow(m.param, part, v, deviceId, port);
                    t.Line(partName, fieldPart + std::string(m.name), m.caption,
                           gs::PartParamAddress(part, m.low, port), tables::kMixMin, tables::kMixMax, m.defaultValue, v,
                           row.valueText, row.description, row.bytes);
                }
        }
    return t.Done();
}

}  // namespace

Outcome RunTypes(const Invocation& inv) {
    ExpectArgs(inv.pos, 1, "types");
    std::string out;
    for (int c = 0; c < tables::kCategoryCount; ++c) {
        out += std::string(tables::kCategories[static_cast<std::size_t>(c)]) + '\n';
        for (std::string_view text : tables::TypeTexts(c)) out += "  " + Plain(text) + '\n';
    }
    return {kExitOk, out, {}};
}

Outcome RunParams(const Invocation& inv) {
    ExpectArgs(inv.pos, 2, "params TYPE");
    const auto rows = tables::ParamTable(ChooseTypeWithParams(inv.pos[1]));
    std::string out;
    for (std::size_t i = 0; i < rows.size(); ++i)
        out += std::to_string(i) + '\t' + Plain(rows[i].text) + "\tLSB " + gs::HexByte(rows[i].low) + '\t' +
               std::to_string(rows[i].min) + '-' + std::to_string(rows[i].max) + '\n';
    return {kExitOk, out, {}};
}

Outcome RunTable(const Invocation& inv) {
    ExpectArgs(inv.pos, 2, "table insertion|system|sub|part");
    const std::string which = FoldName(inv.pos[1]);
    if (which == "insertion") return InsertionTable(*inv.output, inv.deviceId);
    if (which == "system") return SystemTable(*inv.output, inv.deviceId);
    if (which == "sub") return SubTable(*inv.output, inv.deviceId);
    if (which == "part") return PartTable(*inv.output, inv.deviceId);
    throw BadInput{"unknown table " + Quoted(inv.pos[1]) + ": expected insertion, system, sub or part"};
}

}  // namespace nolv::cli
