#include "core/decode/decode.hpp"

#include <algorithm>
#include <array>
#include <bit>
#include <cstring>
#include <initializer_list>
#include <type_traits>

#include "core/messages/messages.hpp"
#include "core/tables/catalogue.hpp"
#include "core/tables/insertion_params.hpp"
#include "core/tables/sub_lists.hpp"
#include "core/tables/system_params.hpp"

namespace nolv::decode {

namespace {

using messages::Setting;
using messages::SettingKind;
using messages::SheetRow;
using tables::EffectType;

constexpr std::string_view kTypeLabel = "EFX Type";
constexpr std::string_view kAssignLabel = "EFX Assign Part";
constexpr std::string_view kParamLabel = "EFX Parameter";

DecodedRow Invalid(gs::ByteView bytes, std::string why) {
    return {"invalid: " + why, Bytes(bytes.begin(), bytes.end()), {}, false, std::nullopt, 0};
}

// Where a system effect's message writes (40 01 xx, 40 02 xx), by its low
// address byte: the effect and the row of its list, or its macro (row -1). Made
// once from the tables; where two rows share an address the first in the order
// reverb, chorus, delay, EQ (macro before parameters) has it.
struct SystemSlot {
    EffectType effect = EffectType::None;  // None: no system entry there
    int row = -1;
};
using SystemSlots = std::array<std::array<SystemSlot, 128>, 2>;  // [0]: 40 01 xx, [1]: 40 02 xx

const SystemSlots& SystemSlotsByAddress() {
    static const SystemSlots slots = [] {
        SystemSlots t{};
        const auto put = [&t](const gs::Address& a, EffectType e, int row) {
            if (a.high != gs::kBlock || (a.mid != gs::kEffectMid && a.mid != gs::kEqMid) || a.low > 0x7F) return;
            SystemSlot& s = t[a.mid == gs::kEqMid ? 1 : 0][a.low];
            if (s.effect == EffectType::None) s = {e, row};
        };
        for (const EffectType e : {EffectType::Reverb, EffectType::Chorus, EffectType::Delay, EffectType::EQ}) {
            if (const auto macro = tables::MacroAddress(e)) put(*macro, e, -1);
            const auto rows = tables::ParamRows(e);
            for (std::size_t i = 0; i < rows.size(); ++i)
                if (!rows[i].partSwitch) put(rows[i].address(), e, static_cast<int>(i));
        }
        return t;
    }();
    return slots;
}

// An insertion type's parameter by its low address byte (40 03 xx): the position
// in the type's list, -1 where it has none. Made once from the tables.
using ParamPositions = std::array<std::array<std::int8_t, 128>, tables::kTypeCount>;

const ParamPositions& ParamPositionsByAddress() {
    static const ParamPositions positions = [] {
        ParamPositions t;
        for (auto& type : t) type.fill(-1);
        for (int n = 0; n < tables::kTypeCount; ++n) {
            const auto rows = tables::ParamTable(n);
            for (std::size_t i = 0; i < rows.size(); ++i) {
                std::int8_t& at = t[static_cast<std::size_t>(n)][static_cast<std::size_t>(rows[i].low & 0x7F)];
                if (at < 0 && rows[i].low >= 0 && rows[i].low <= 0x7F) at = static_cast<std::int8_t>(i);
            }
        }
        return t;
    }();
    return positions;
}

// The insertion type a type code (its two data bytes) stands for, -1 for none.
using TypeCodes = std::array<std::int8_t, 128 * 128>;

const TypeCodes& TypesByCode() {
    static const TypeCodes codes = [] {
        TypeCodes t;
        t.fill(-1);
        for (std::size_t n = tables::kTypes.size(); n-- > 0;) {  // the first of equal codes has it
            const auto& type = tables::kTypes[n];
            if (type.msb >= 0 && type.msb <= 0x7F && type.lsb >= 0 && type.lsb <= 0x7F)
                t[static_cast<std::size_t>(type.msb * 128 + type.lsb)] = static_cast<std::int8_t>(n);
        }
        return t;
    }();
    return codes;
}

// Every row a message can be named by, numbered: its names are numbered by row
// and data byte (row * 128 + value), so that a name made once is found again by
// its number. A type message's "value" is the type's number.
struct NameRows {
    static constexpr int kType = 0;      // 1 row: the type messages
    static constexpr int kSub = 1;       // 8 rows: send level to 3 targets, control source and depth 1 and 2, send EQ
    static constexpr int kPerPart = 9;   // 32 rows: assign of parts 1-16, then EQ switch of parts 1-16
    static constexpr int kMix = 41;      // 160 rows: (port * 16 + part block) * 5 + mix parameter
    static constexpr int kSystem = 201;  // 256 rows: 40 01 xx, then 40 02 xx
    static constexpr int kInsertion = 457;  // the insertion types' parameters, type after type
    std::array<int, tables::kTypeCount> typeFirst{};
    int count = 0;  // rows in all
};

const NameRows& Rows() {
    static const NameRows rows = [] {
        NameRows r;
        int next = NameRows::kInsertion;
        for (int n = 0; n < tables::kTypeCount; ++n) {
            r.typeFirst[static_cast<std::size_t>(n)] = next;
            next += static_cast<int>(tables::ParamTable(n).size());
        }
        r.count = next;
        return r;
    }();
    return rows;
}

// Where NameTable::rowOfAddress keeps an address's row.
std::size_t AddressSlot(int high, int mid, int low) {
    return static_cast<std::size_t>((high == gs::kPortBHigh ? 128 * 128 : 0) + mid * 128 + low);
}

// A message is named by the row this program would build for the setting it
// stands for: the row is built with the message's own device ID and must be the
// very bytes read, or the data is no value of that setting. The row is written
// into `out`, whose memory is used again; the fields of what it sets are made only
// when `fields` asks for them. With `names`, a row and value named before are
// known there by their number, and `out` is left as it is (any device ID: the
// bytes of a valid message are those of the row built for its address and data);
// a new name is numbered there. `name` says which, or Decoder::kNoName.
class Namer {
public:
    Namer(const Checked& c, std::optional<int>& type, DecodedRow& out, bool fields, NameTable* names, std::size_t& name)
        : c_(c),
          type_(type),
          out_(out),
          fields_(fields),
          names_(names),
          name_(name),
          device_(static_cast<std::uint8_t>(c.deviceId)) {}

    void Run() {
        const gs::Address& a = c_.address;
        if (a == gs::kGsResetAddress && c_.isGsReset()) {  // only a message to 40 00 7F can be one
            Plain(messages::GsResetRow(device_));
            if (fields_) out_.setting = Sets(SettingKind::GsReset, {});
            return;
        }
        if (a.high == gs::kPortBHigh && a.mid >= gs::kPartParamMidBase && a.mid < gs::kPartParamMidBase + 16)
            return PartMix(a.mid - gs::kPartParamMidBase, a.low, 1);
        if (a.high != gs::kBlock) return Unknown();
        if (a.mid >= gs::kPartParamMidBase && a.mid < gs::kPartParamMidBase + 16)
            return PartMix(a.mid - gs::kPartParamMidBase, a.low, 0);
        if (a.mid == gs::kInsertionMid) return Insertion(a.low);
        if (a.mid == gs::kEffectMid || a.mid == gs::kEqMid) return System(a);
        if (a.mid >= gs::kPartMidBase && a.mid <= gs::kPartMidBase + 15)
            return PerPart(a.mid - gs::kPartMidBase, a.low);
        return Unknown();
    }

private:
    int Value() const { return c_.data.size() == 1 ? c_.data[0] : -1; }

    // The fields of what the message sets; the value text is the matching row's.
    Setting Sets(SettingKind kind, std::string parameter, std::string type = {}) const {
        Setting s;
        s.kind = kind;
        s.type = std::move(type);
        s.parameter = std::move(parameter);
        if (Value() >= 0) s.value = Value();
        s.address = c_.address;
        return s;
    }

    void Put(DecodedRow&& row) { out_ = std::move(row); }

    void Unknown() {
        Put({"GS data set to " + gs::HexText(c_.address) + " (not an effect setting)",
             c_.bytes,
             {},
             true,
             fields_ ? std::optional<Setting>(Sets(SettingKind::OtherDataSet, {})) : std::nullopt,
             0});
    }
    void Plain(const SheetRow& row) { Put({row.description, c_.bytes, {}, true, std::nullopt, 0}); }

    void Invalid(std::string why) { Put(decode::Invalid(c_.bytes, std::move(why))); }
    void OneByte(std::string_view label) {
        Invalid(std::to_string(c_.data.size()) + " data bytes for " + std::string(label) + ", expected 1");
    }
    void OutOfRange(std::string_view what, int min, int max) {
        Invalid("value " + gs::HexByte(Value()) + " (" + std::to_string(Value()) + ") for " + std::string(what) +
                ", expected " + std::to_string(min) + "-" + std::to_string(max));
    }

    // The first candidate row whose message is the one read names it. System rows
    // name their effect themselves; the others get the setting's label. The
    // candidates (a function making them) are made only when the name of `row` (see
    // NameRows) and `value` is not known yet; `setting` makes the fields of what it
    // sets, when they are asked for.
    template <typename Label, typename MakeCandidates, typename MakeSetting>
    void Named(int row, int value, const Label& label, const MakeCandidates& candidates, const MakeSetting& setting,
               bool prefix = true) {
        std::uint32_t* known = nullptr;
        if (names_) {
            if (names_->index.empty()) names_->index.resize(static_cast<std::size_t>(Rows().count) * 128);
            known = &names_->index[static_cast<std::size_t>(row) * 128 + static_cast<std::size_t>(value)];
            if (*known != 0) {  // the texts are the name's: `out` is not written
                name_ = *known - 1;
                return;
            }
        }
        for (const SheetRow& r : candidates())
            if (r.ok() && r.bytes == c_.bytes) {
                if (prefix) {
                    out_.description.assign(LabelText(label));
                    out_.description += ": ";
                    out_.description += r.description;
                } else {
                    out_.description.assign(r.description);
                }
                out_.valueText.assign(r.valueText);
                Found();
                if (fields_) {
                    Setting s = setting();
                    if (s.text.empty()) s.text = r.valueText;
                    out_.setting = std::move(s);
                }
                if (known) {
                    name_ = names_->count++;
                    *known = static_cast<std::uint32_t>(names_->count);
                    const gs::Address& a = c_.address;
                    if (row != NameRows::kType && row < NameRows::kInsertion &&
                        (a.high == gs::kBlock || a.high == gs::kPortBHigh)) {
                        if (names_->rowOfAddress.empty()) names_->rowOfAddress.assign(2 * 128 * 128, -1);
                        names_->rowOfAddress[AddressSlot(a.high, a.mid, a.low)] = static_cast<std::int16_t>(row);
                    }
                }
                return;
            }
        Invalid("data " + gs::HexText(c_.data) + " is no value of " + std::string(LabelText(label)));
    }

    // A label given as text, or as a function making it (made only when needed).
    template <typename Label>
    static auto LabelText(const Label& label) {
        if constexpr (std::is_invocable_v<Label>)
            return label();
        else
            return std::string_view(label);
    }

    // The rest of a named row: the message as read, valid, no fields yet.
    void Found() {
        out_.bytes.assign(c_.bytes.begin(), c_.bytes.end());
        out_.valid = true;
        out_.setting.reset();
        out_.line = 0;
    }

    void Insertion(int low) {
        if (low == gs::kInsTypeLow) return Type();
        if (low >= gs::kInsParamFirstLow && low <= gs::kInsParamLastLow) return Parameter(low);
        const int targets = static_cast<int>(tables::kSendTargets.size());
        if (low >= gs::kSendLevelLow && low < gs::kSendLevelLow + targets) {
            if (Value() < 0) return OneByte(messages::kSendLevelCaption);
            const int target = low - gs::kSendLevelLow;
            return Named(
                NameRows::kSub + target, Value(), messages::kSendLevelCaption,
                [&] { return std::array{messages::SendLevelRow(target, Value(), device_)}; },
                [&] {
                    return Sets(SettingKind::SendLevel,
                                std::string(messages::kSendLevelCaption) + " " +
                                    std::string(tables::kSendTargets[static_cast<std::size_t>(target)]));
                });
        }
        for (int control = 1; control <= 2; ++control) {
            const bool source = low == gs::kControlSourceLow[control - 1];
            const bool depth = low == gs::kControlDepthLow[control - 1];
            if (!source && !depth) continue;
            const std::string label = std::string(source ? messages::kSourceCaption : messages::kDepthCaption) + " " +
                                      std::to_string(control);
            if (Value() < 0) return OneByte(label);
            return Named(
                NameRows::kSub + 3 + (control - 1) * 2 + (source ? 0 : 1), Value(), label,
                [&] {
                    return std::array{source ? messages::ControlSourceRow(control, Value(), device_)
                                             : messages::ControlDepthRow(control, Value(), device_)};
                },
                [&] { return Sets(source ? SettingKind::ControlSource : SettingKind::ControlDepth, label); });
        }
        if (low == gs::kSendEqSwitchLow) {
            if (Value() < 0) return OneByte(messages::kSendEqCaption);
            return Named(
                NameRows::kSub + 7, Value(), messages::kSendEqCaption,
                [&] {
                    return std::array{messages::SendEqRow(true, device_), messages::SendEqRow(false, device_)};
                },
                [&] { return Sets(SettingKind::SendEq, std::string(messages::kSendEqCaption)); });
        }
        return Unknown();
    }

    void Type() {
        if (c_.data.size() != 2)
            return Invalid(std::to_string(c_.data.size()) + " data bytes for " + std::string(kTypeLabel) +
                           ", expected 2");
        const int found = TypesByCode()[static_cast<std::size_t>(c_.data[0] * 128 + c_.data[1])];
        if (found < 0) return Invalid("type code " + gs::HexText(c_.data) + " is no insertion type");
        type_ = found;
        const std::string_view text = tables::kTypes[static_cast<std::size_t>(found)].text;
        return Named(
            NameRows::kType, found, kTypeLabel, [&] { return std::array{messages::InsTypeRow(found, device_)}; },
            [&] {
                Setting s = Sets(SettingKind::InsertionType, {}, std::string(text));
                s.value = found;
                s.text = std::string(text);
                return s;
            });
    }

    void Parameter(int low) {
        if (Value() < 0) return OneByte(kParamLabel);
        if (!type_)
            return Put({std::string(kParamLabel) + " at " + gs::HexText(c_.address) + ", value " +
                            std::to_string(Value()) +
                            " (the type is not known: give it, or put its type message first)",
                        c_.bytes,
                        {},
                        true,
                        fields_ ? std::optional<Setting>(Sets(SettingKind::InsertionParameter, {})) : std::nullopt,
                        0});
        const auto rows = tables::ParamTable(*type_);
        const int position = ParamPositionsByAddress()[static_cast<std::size_t>(*type_)][static_cast<std::size_t>(low)];
        const std::string_view typeText = tables::kTypes[static_cast<std::size_t>(*type_)].text;
        if (position < 0) return Invalid(std::string(typeText) + " has no parameter at " + gs::HexText(c_.address));
        const tables::ParamRow& row = rows[static_cast<std::size_t>(position)];
        if (Value() < row.min || Value() > row.max)
            return OutOfRange(std::string(row.text) + " of " + std::string(typeText), row.min, row.max);
        return Named(
            Rows().typeFirst[static_cast<std::size_t>(*type_)] + position, Value(), kParamLabel,
            [&] { return std::array{messages::InsParamRow(*type_, position, Value(), device_)}; },
            [&] { return Sets(SettingKind::InsertionParameter, std::string(row.text), std::string(typeText)); });
    }

    void System(const gs::Address& address) {
        const SystemSlot slot = SystemSlotsByAddress()[address.mid == gs::kEqMid ? 1 : 0][address.low];
        if (slot.effect == EffectType::None) return Unknown();
        const EffectType e = slot.effect;
        const std::string_view label = tables::EffectCaption(e);
        const int systemRow = NameRows::kSystem + (address.mid == gs::kEqMid ? 128 : 0) + address.low;
        if (slot.row < 0) {
            if (Value() < 0) return OneByte(label);
            const int count = static_cast<int>(tables::MacroTexts(e).size());
            if (Value() >= count) return OutOfRange(std::string(label) + " macro", 0, count - 1);
            return Named(
                systemRow, Value(), label, [&] { return std::array{messages::MacroRow(e, Value(), device_)}; },
                [&] { return Sets(SettingKind::SystemMacro, std::string(label)); }, false);
        }
        const tables::ParamRow& row = tables::ParamRows(e)[static_cast<std::size_t>(slot.row)];
        if (Value() < 0) return OneByte(label);
        if (Value() < row.min || Value() > row.max)
            return OutOfRange(std::string(label) + " " + std::string(row.text), row.min, row.max);
        return Named(
            systemRow, Value(), label, [&] { return std::array{messages::SysParamRow(e, slot.row, Value(), device_)}; },
            [&] { return Sets(SettingKind::SystemParameter, messages::SystemLabel(e, row.text)); }, false);
    }

    void PerPart(int block, int low) {
        const int part = gs::PartOfBlock(block);
        if (low == gs::kPartAssignLow) {
            if (Value() < 0) return OneByte(kAssignLabel);
            return Named(
                NameRows::kPerPart + part - 1, Value(), kAssignLabel,
                [&] {
                    return std::array{messages::AssignRow(part, true, device_),
                                      messages::AssignRow(part, false, device_)};
                },
                [&] {
                    Setting s = Sets(SettingKind::Assign, "Part：" + std::to_string(part));
                    s.text = Value() == 1 ? "ON" : "OFF";
                    return s;
                });
        }
        if (low == gs::kPartEqSwitchLow) {
            const std::string_view label = tables::EffectCaption(EffectType::EQ);
            if (Value() < 0) return OneByte(label);
            return Named(
                NameRows::kPerPart + 16 + part - 1, Value(), label,
                [&] {
                    return std::array{messages::EqSwitchRow(part, true, device_),
                                      messages::EqSwitchRow(part, false, device_)};
                },
                [&] {
                    // The EQ list starts with its ON and OFF entries; the data byte picks one.
                    const auto entries = tables::ParamRows(EffectType::EQ);
                    const std::string_view entry = entries[Value() == 1 ? 0 : 1].text;
                    return Sets(SettingKind::EqSwitch, messages::SystemLabel(EffectType::EQ, entry));
                },
                false);
        }
        return Unknown();
    }

    // A part's level, pan or send; the part block's other addresses are no effect setting.
    void PartMix(int block, int low, int port) {
        const int part = gs::PartOfBlock(block);
        for (std::size_t i = 0; i < tables::kMixParams.size(); ++i) {
            const tables::MixEntry& m = tables::kMixParams[i];
            if (m.low != low) continue;
            // The row names the part itself: its label is needed only for the fields
            // and for a message that is no value of it.
            const auto label = [&] { return messages::PartMixLabel(m.param, part, port); };
            if (Value() < 0) return OneByte(label());
            return Named(
                NameRows::kMix + (port * 16 + block) * 5 + static_cast<int>(i), Value(), label,
                [&] { return std::array{messages::PartMixRow(m.param, part, Value(), device_, port)}; },
                [&] { return Sets(SettingKind::PartMix, label()); }, false);
        }
        return Unknown();
    }

    const Checked& c_;
    std::optional<int>& type_;
    DecodedRow& out_;
    bool fields_;
    NameTable* names_;
    std::size_t& name_;
    std::uint8_t device_;
};

bool IsSeparator(unsigned char c) {
    switch (c) {
    case ' ':
    case '\t':
    case '\n':
    case '\r':
    case '\v':
    case '\f':
    case ',':
    case ';':
    case '(':
    case ')':
    case '[':
    case ']':
    case '{':
    case '}':
    case '"':
    case '\'':
    case '|':
    case '=':
    case '<':
    case '>': return true;
    default: return false;
    }
}

bool IsContinuation(unsigned char c) { return (c & 0xC0) == 0x80; }

constexpr std::size_t kPreviewChars = 40;

// At most kPreviewChars characters of `text`, control characters written as \xNN
// so that a line of anything prints as one line; "…" where it was cut.
std::string Shown(std::string_view text) {
    std::string out;
    std::size_t chars = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const auto c = static_cast<unsigned char>(text[i]);
        if (!IsContinuation(c) && chars++ == kPreviewChars) {
            out += "…";
            return out;
        }
        if (c < 0x20 || c == 0x7F) {
            out += "\\x";
            out += gs::HexByte(c);
        } else {
            out += static_cast<char>(c);
        }
    }
    return out;
}

std::string Quoted(std::string_view text) { return "\"" + Shown(text) + "\""; }

}  // namespace

DecodedRow Decoder::Decode(gs::ByteView message) {
    DecodedRow row;
    std::size_t name = kNoName;
    DecodeInto(message, row, true, nullptr, name);
    return row;
}

void Decoder::DecodeInto(gs::ByteView message, DecodedRow& out, bool fields, NameTable* names, std::size_t& name) {
    name = kNoName;
    CheckMessage(message, checked_);
    const Checked& c = checked_;
    if (!c.ok()) {
        std::string why;
        for (const std::string& f : c.faults) why += (why.empty() ? "" : "; ") + f;
        out = Invalid(message, why);
        return;
    }
    if (c.kind == Kind::GmSystemOn) {
        std::optional<messages::Setting> s;
        if (fields) {
            s.emplace();
            s->kind = messages::SettingKind::GmSystemOn;
        }
        out = {messages::GmSystemOnRow().description, c.bytes, {}, true, std::move(s), 0};
        return;
    }
    Namer(c, type_, out, fields, names, name).Run();
}

std::size_t Decoder::KnownName(gs::ByteView m) {
    // Only what CheckMessage takes in one pass is taken: a data set in order, here
    // with one data byte or a type's two.
    const std::size_t n = m.size();
    if (names_.count == 0 || (n != gs::kDataOffset + 3 && n != gs::kDataOffset + 4)) return kNoName;
    if (m[0] != gs::kSysexStart || m[1] != gs::kRoland || !gs::IsValidDeviceId(m[2]) || m[3] != gs::kGsModel ||
        m[4] != gs::kDataSet1 || m[n - 1] != gs::kSysexEnd)
        return kNoName;
    unsigned all = 0;
    unsigned sum = 0;  // address, data and checksum add up to a multiple of 128
    for (std::size_t i = 5; i + 1 < n; ++i) {
        all |= m[i];
        sum += m[i];
    }
    if ((all & 0x80) != 0 || sum % 128 != 0) return kNoName;
    const int high = m[5];
    const int mid = m[6];
    const int low = m[7];
    const auto known = [&](int row, int value) -> std::size_t {
        const std::uint32_t at = names_.index[static_cast<std::size_t>(row) * 128 + static_cast<std::size_t>(value)];
        return at == 0 ? kNoName : at - 1;
    };
    if (n == gs::kDataOffset + 4) {  // two data bytes: a type message, or no name
        if (high != gs::kBlock || mid != gs::kInsertionMid || low != gs::kInsTypeLow) return kNoName;
        const int found = TypesByCode()[static_cast<std::size_t>(m[8] * 128 + m[9])];
        if (found < 0) return kNoName;
        const std::size_t name = known(NameRows::kType, found);
        if (name != kNoName) type_ = found;
        return name;
    }
    if (high == gs::kBlock && mid == gs::kInsertionMid && low >= gs::kInsParamFirstLow && low <= gs::kInsParamLastLow) {
        if (!type_) return kNoName;
        const int position = ParamPositionsByAddress()[static_cast<std::size_t>(*type_)][static_cast<std::size_t>(low)];
        if (position < 0) return kNoName;
        return known(Rows().typeFirst[static_cast<std::size_t>(*type_)] + position, m[8]);
    }
    if ((high != gs::kBlock && high != gs::kPortBHigh) || names_.rowOfAddress.empty()) return kNoName;
    const int row = names_.rowOfAddress[AddressSlot(high, mid, low)];
    return row < 0 ? kNoName : known(row, m[8]);
}

Decoder::Shared Decoder::DecodeShared(gs::ByteView message) {
    // A name met again is told by its number alone: its texts are not looked at.
    if (const std::size_t name = KnownName(message); name != kNoName) return {message, {}, {}, true, name, false};
    std::size_t name = kNoName;
    const std::size_t known = names_.count;
    DecodeInto(message, shared_, false, &names_, name);
    if (name != kNoName && name < known) return {message, {}, {}, true, name, false};
    return {message, shared_.description, shared_.valueText, shared_.valid, name, name != kNoName};
}

bool Decoded::allValid() const {
    return ok() && std::all_of(rows.begin(), rows.end(), [](const DecodedRow& r) { return r.valid; });
}

std::vector<DecodedRow> DecodeMessages(std::span<const Bytes> messages, std::optional<int> type) {
    Decoder decoder(type);
    std::vector<DecodedRow> out;
    out.reserve(messages.size());
    for (const Bytes& bytes : messages) out.push_back(decoder.Decode(bytes));
    return out;
}

std::string FindingText(const Finding& f) {
    return "line " + std::to_string(f.line) + (f.column > 0 ? ", column " + std::to_string(f.column) : "") + ": " +
           f.text;
}

StreamDecoder::StreamDecoder(Form form, std::optional<int> type, RowSink onRow, FindingSink onFinding)
    : form_(form),
      decoder_(type),
      onRow_(std::move(onRow)),
      onFinding_(std::move(onFinding)),
      splitter_([this](Bytes&& piece) { HandOn(piece); }) {}

void StreamDecoder::HandOn(gs::ByteView piece, std::string_view shown) {
    if (onShared_) {
        Decoder::Shared shared = decoder_.DecodeShared(piece);
        shared.shown = shown;
        onShared_(shared, form_ == Form::Text ? pieceLine_ : 0);
        return;
    }
    DecodedRow row = decoder_.Decode(piece);
    row.line = form_ == Form::Text ? pieceLine_ : 0;
    onRow_(std::move(row));
}

void StreamDecoder::Feed(std::string_view piece) {
    if (form_ == Form::Bytes) {
        splitter_.Feed(gs::ByteView(reinterpret_cast<const std::uint8_t*>(piece.data()), piece.size()));
        return;
    }
    // Most lines of hex text are one message written plainly ("F0 41 … F7"): such a
    // line is read whole; any other goes a character at a time.
    for (std::size_t i = 0; i < piece.size();) {
        const std::size_t end = piece.find('\n', i);
        if (end != std::string_view::npos && AtLineStart() && PlainLine(piece.substr(i, end - i))) {
            i = end + 1;
            continue;
        }
        const std::size_t stop = end == std::string_view::npos ? piece.size() : end + 1;
        for (; i < stop; ++i) FeedChar(piece[i]);
    }
}

// The value of a hex digit, -1 for any other character.
constexpr auto kHexValue = [] {
    std::array<signed char, 256> t{};
    for (int c = 0; c < 256; ++c)
        t[static_cast<std::size_t>(c)] = static_cast<signed char>(c >= '0' && c <= '9'   ? c - '0'
                                                                  : c >= 'A' && c <= 'F' ? c - 'A' + 10
                                                                  : c >= 'a' && c <= 'f' ? c - 'a' + 10
                                                                                         : -1);
    return t;
}();

// The value of two hex digits (the first in the low byte of the index, as two
// characters read at once give it on this machine's byte order, which the table is
// made for), with kSmallLetter where either is a small letter; -1 for any other
// pair of characters: a plain line is read a byte at a time.
constexpr int kSmallLetter = 0x100;
// Made on first use, not at every start of a program that links the decoder, and
// not as a constant: 65,536 steps are more than some compilers evaluate so.
namespace {

const std::array<std::int16_t, 65536>& HexPairValue() {
    static const auto table = [] {
        std::array<std::int16_t, 65536> t{};
        for (std::size_t i = 0; i < t.size(); ++i) {
            const std::size_t first = std::endian::native == std::endian::little ? i & 0xFF : i >> 8;
            const std::size_t second = std::endian::native == std::endian::little ? i >> 8 : i & 0xFF;
            const int high = kHexValue[first];
            const int low = kHexValue[second];
            const bool small = first >= 'a' || second >= 'a';
            t[i] = static_cast<std::int16_t>(high < 0 || low < 0 ? -1 : (high * 16 + low) | (small ? kSmallLetter : 0));
        }
        return t;
    }();
    return table;
}

}  // namespace

bool StreamDecoder::AtLineStart() const {
    return column_ == 1 && word_.empty() && !wordCut_ && splitter_.held() == 0 && !lineHasBytes_ && !lineReported_ &&
           firstForeignColumn_ == 0 && preview_.empty();
}

// A line that is one message and nothing else, its bytes as two hex digits each,
// one blank between them: F0 first, F7 last and neither in between. Read so, it
// gives what reading it a character at a time gives, without the steps.
bool StreamDecoder::PlainLine(std::string_view line) {
    if (line.size() < 5 || line.size() % 3 != 2 || line.size() > 3 * plain_.size()) return false;
    const std::size_t count = (line.size() + 1) / 3;
    const char* at = line.data();
    // Bytes as pairs of digits, each but the last followed by one blank.
    const std::array<std::int16_t, 65536>& pairValue = HexPairValue();
    int faults = 0;       // negative once a character is out of place; kSmallLetter once a digit is small
    unsigned blanks = 0;  // the characters between the pairs, each xor-ed with a blank: 0 when all are blanks
    unsigned all = 0;     // the bytes between the first and the last, or-ed: F0 and F7 have the top bit
    const auto byte = [&](std::size_t k) {
        std::uint16_t pair = 0;
        std::memcpy(&pair, at, 2);
        const int b = pairValue[pair];
        faults |= b;
        plain_[k] = static_cast<std::uint8_t>(b);
        return static_cast<unsigned>(b & 0xFF);
    };
    byte(0);
    blanks |= static_cast<unsigned char>(at[2]) ^ ' ';
    at += 3;
    for (std::size_t k = 1; k + 1 < count; ++k, at += 3) {
        all |= byte(k);
        blanks |= static_cast<unsigned char>(at[2]) ^ ' ';
    }
    byte(count - 1);
    if (blanks != 0) return false;
    if (faults < 0 || plain_[0] != gs::kSysexStart || plain_[count - 1] != gs::kSysexEnd) return false;
    if (all & 0x80)
        for (std::size_t k = 1; k + 1 < count; ++k)
            if (plain_[k] == gs::kSysexStart || plain_[k] == gs::kSysexEnd) return false;
    pieceLine_ = line_;
    // In capitals, the line is the message as it is shown (kShownBytes at most).
    HandOn({plain_.data(), count}, (faults & kSmallLetter) == 0 && count <= kShownBytes ? line : std::string_view());
    ++line_;  // as EndLine leaves a line that held bytes
    return true;
}

void StreamDecoder::FeedChar(char c) {
    const auto u = static_cast<unsigned char>(c);
    if (IsSeparator(u)) {
        EndWord();
        if (c == '\n') {
            EndLine();
            return;
        }
    } else {
        if (word_.empty() && !wordCut_) {
            wordLine_ = line_;
            wordColumn_ = column_;
        }
        if (word_.size() < kMaxWord)
            word_.push_back(c);
        else
            wordCut_ = true;
    }
    // The preview starts at the line's first character that is not blank.
    const bool blank = u == ' ' || u == '\t' || u == '\r';
    if ((!preview_.empty() || !blank) && preview_.size() < 4 * (kPreviewChars + 1)) preview_.push_back(c);
    if (!IsContinuation(u)) ++column_;
}

void StreamDecoder::EndWord() {
    if (word_.empty()) return;
    std::string_view w = word_;
    bool prefixed = false;
    if (w.size() > 2 && w[0] == '0' && (w[1] == 'x' || w[1] == 'X')) {
        w.remove_prefix(2);
        prefixed = true;
    }
    bool hex = !wordCut_ && !w.empty() && w.size() % 2 == 0 &&
               std::all_of(w.begin(), w.end(), [](char c) { return gs::HexDigit(c) >= 0; });
    // Outside a message a run of digits is more likely a number (a time stamp, a
    // count) than bytes: only one that opens a message is taken as bytes.
    if (hex && w.size() > 2 && !prefixed && !splitter_.inMessage() &&
        gs::HexDigit(w[0]) * 16 + gs::HexDigit(w[1]) != gs::kSysexStart)
        hex = false;
    if (hex) {
        for (std::size_t k = 0; k < w.size(); k += 2)
            Byte(static_cast<std::uint8_t>(gs::HexDigit(w[k]) * 16 + gs::HexDigit(w[k + 1])), wordLine_);
        lineHasBytes_ = true;
    } else {
        Foreign();
    }
    word_.clear();
    wordCut_ = false;
}

void StreamDecoder::Byte(std::uint8_t b, int line) {
    // A piece is handed on when the next one starts (F0) or it ends (F7); the line
    // is that of its first byte.
    if (splitter_.held() == 0) pieceLine_ = line;
    const bool startsAnother =
        splitter_.held() > 0 && (b == gs::kSysexStart || splitter_.held() >= MessageSplitter::kMaxPiece);
    const std::uint8_t one[] = {b};
    splitter_.Feed(one);
    if (startsAnother) pieceLine_ = line;
}

void StreamDecoder::Foreign() {
    if (splitter_.inMessage()) {
        splitter_.Finish();
        onFinding_({wordLine_, wordColumn_, Quoted(word_) + " is not a hex byte: the message before it ends there"});
        lineReported_ = true;
    } else if (splitter_.held() > 0) {
        splitter_.Finish();  // bytes outside a message end at a word, as at F0
    }
    if (firstForeignColumn_ == 0) firstForeignColumn_ = wordColumn_;
}

void StreamDecoder::EndLine() {
    if (!lineHasBytes_ && !lineReported_ && firstForeignColumn_ > 0) {
        std::string_view text = preview_;
        while (!text.empty() && (text.back() == ' ' || text.back() == '\t' || text.back() == '\r'))
            text.remove_suffix(1);
        onFinding_({line_, 0, "not a message: " + Quoted(text)});
    }
    ++line_;
    column_ = 1;
    lineHasBytes_ = false;
    lineReported_ = false;
    firstForeignColumn_ = 0;
    preview_.clear();
}

void StreamDecoder::Finish() {
    if (form_ == Form::Text) {
        EndWord();
        EndLine();
    }
    splitter_.Finish();
}

Decoded DecodeBytes(gs::ByteView bytes, std::optional<int> type) {
    Decoded out;
    StreamDecoder decoder(
        StreamDecoder::Form::Bytes, type, [&](DecodedRow&& r) { out.rows.push_back(std::move(r)); },
        [&](Finding&& f) { out.findings.push_back(std::move(f)); });
    decoder.Feed(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
    decoder.Finish();
    return out;
}

Decoded DecodeText(std::string_view text, std::optional<int> type) {
    Decoded out;
    StreamDecoder decoder(
        StreamDecoder::Form::Text, type, [&](DecodedRow&& r) { out.rows.push_back(std::move(r)); },
        [&](Finding&& f) { out.findings.push_back(std::move(f)); });
    decoder.Feed(text);
    decoder.Finish();
    return out;
}

void AppendShownMessage(std::string& out, gs::ByteView bytes) {
    if (bytes.size() <= kShownBytes) {
        // As gs::AppendHexText writes it, sized once and written in place (decode
        // writes millions of these).
        // Each byte's two digits and a blank, as four bytes to copy at once.
        static constexpr auto kDigits = [] {
            constexpr char kHex[] = "0123456789ABCDEF";
            std::array<std::array<char, 4>, 256> t{};
            for (std::size_t b = 0; b < 256; ++b) t[b] = {kHex[b >> 4], kHex[b & 0xF], ' ', ' '};
            return t;
        }();
        if (bytes.empty()) return;
        const std::size_t start = out.size();
        out.resize(start + bytes.size() * 3 + 1);  // room for the last copy's fourth byte
        char* to = out.data() + start;
        for (const std::uint8_t b : bytes) {
            std::memcpy(to, kDigits[b].data(), 4);
            to += 3;
        }
        out.resize(start + bytes.size() * 3 - 1);
        return;
    }
    gs::AppendHexText(out, bytes.first(kShownStart));
    out += " … (" + std::to_string(bytes.size()) + " bytes)";
}

void AppendDecodedLine(std::string& out, const DecodedRow& row) {
    out += row.description;
    out += '\t';
    AppendShownMessage(out, row.bytes);
    if (!row.valueText.empty()) {
        out += '\t';
        out += row.valueText;
    }
    out += '\n';
}

std::string DecodedLines(std::span<const DecodedRow> rows) {
    std::string out;
    for (const DecodedRow& r : rows) AppendDecodedLine(out, r);
    return out;
}

std::vector<Bytes> MessagesInText(std::string_view text) {
    std::vector<Bytes> out;
    StreamDecoder decoder(
        StreamDecoder::Form::Text, std::nullopt,
        [&out](DecodedRow&& d) {
            if (!d.bytes.empty() && d.bytes.front() == gs::kSysexStart) out.push_back(std::move(d.bytes));
        },
        [](Finding&&) {});
    decoder.Feed(text);
    decoder.Finish();
    return out;
}

}  // namespace nolv::decode
