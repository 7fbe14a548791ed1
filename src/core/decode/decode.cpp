#include "core/decode/decode.hpp"

#include <algorithm>
#include <array>

#include "core/calc/sheet.hpp"
#include "core/gs/address.hpp"
#include "core/insertion/catalogue.hpp"
#include "core/insertion/param_tables.hpp"
#include "core/insertion/type_choice.hpp"
#include "core/insertion_sub/sub_model.hpp"
#include "core/message/exclusive.hpp"
#include "core/system/system_model.hpp"

namespace nolv::decode {

namespace {

using calc::SheetRow;
using system::EffectType;

constexpr std::string_view kTypeLabel = "EFX Type";
constexpr std::string_view kAssignLabel = "EFX Assign Part";
constexpr std::string_view kParamLabel = "EFX Parameter";

DecodedRow Invalid(const Bytes& bytes, std::string why) {
    return {"invalid: " + why, HexText(bytes), {}, false, bytes};
}

// The names of what a message sets come from the same calculations the windows
// use: the tab is set up as the message says, and the message the calculation then
// builds must be the one read (device ID aside), or the data is no value of that
// setting.
class Namer {
public:
    Namer(const Checked& c, std::optional<int>& type)
        : c_(c), type_(type), asBuilt_(HexText(WithDeviceId(c.bytes, kDefaultDeviceId))) {}

    DecodedRow Run() {
        const int a1 = c_.address[0], a2 = c_.address[1], a3 = c_.address[2];
        if (c_.isGsReset()) return Plain(calc::FixedSheet(calc::FixedMessage::GsReset).rows[0]);
        if (a1 != gs::kBlock) return Unknown();
        if (a2 == gs::kInsertionMid) return Insertion(a3);
        if (a2 == gs::kEffectMid || a2 == gs::kEqMid) return System(a2, a3);
        if (a2 >= gs::kPartMidBase && a2 <= gs::kPartMidBase + 15) return PerPart(a2 - gs::kPartMidBase, a3);
        return Unknown();
    }

private:
    int Value() const { return c_.data.size() == 1 ? c_.data[0] : -1; }

    DecodedRow Unknown() const {
        return {"GS data set to " + HexText(std::span(c_.address, 3)) + " (not an effect setting)", HexText(c_.bytes),
                {}, true, c_.bytes};
    }
    DecodedRow Plain(const SheetRow& row) const { return {row.description, HexText(c_.bytes), {}, true, c_.bytes}; }

    DecodedRow OneByte(std::string_view label) const {
        return Invalid(c_.bytes, std::to_string(c_.data.size()) + " data bytes for " + std::string(label) +
                                     ", expected 1");
    }
    DecodedRow OutOfRange(std::string_view what, int min, int max) const {
        return Invalid(c_.bytes, "value " + message::HexByte(Value()) + " (" + std::to_string(Value()) + ") for " +
                                     std::string(what) + ", expected " + std::to_string(min) + "-" +
                                     std::to_string(max));
    }

    // The first candidate row whose message is the one read names it.
    // System rows name their effect themselves; the others get the setting's label.
    DecodedRow Named(std::string_view label, std::initializer_list<SheetRow> candidates, bool prefix = true) const {
        for (const SheetRow& row : candidates)
            if (row.ok && row.message == asBuilt_) {
                std::string description = prefix ? std::string(label) + ": " + row.description : row.description;
                return {std::move(description), HexText(c_.bytes), row.valueText, true, c_.bytes};
            }
        return Invalid(c_.bytes, "data " + HexText(c_.data) + " is no value of " + std::string(label));
    }

    DecodedRow Insertion(int low) {
        if (low == gs::kInsTypeLow) {
            if (c_.data.size() != 2)
                return Invalid(c_.bytes, std::to_string(c_.data.size()) + " data bytes for " + std::string(kTypeLabel) +
                                             ", expected 2");
            const auto it = std::find_if(insertion::kTypes.begin(), insertion::kTypes.end(), [&](const auto& t) {
                return t.msb == c_.data[0] && t.lsb == c_.data[1];
            });
            if (it == insertion::kTypes.end())
                return Invalid(c_.bytes, "type code " + HexText(c_.data) + " is no insertion type");
            type_ = static_cast<int>(it - insertion::kTypes.begin());
            const auto sheet = calc::InsertionSheet(insertion::ModelWithType(*type_));
            return Named(kTypeLabel, {sheet.rows[calc::kInsTypeRow]});
        }
        if (low >= gs::kInsParamFirstLow && low <= gs::kInsParamLastLow) return Parameter(low);
        if (low >= gs::kSendLevelLow && low < gs::kSendLevelLow + int(insertion_sub::kSendTargets.size())) {
            if (Value() < 0) return OneByte(calc::kSubSendLevelCaption);
            insertion_sub::SubModel m;
            m.SelectTarget(low - gs::kSendLevelLow);
            m.SetLevel(Value());
            return Named(calc::kSubSendLevelCaption, {calc::SubSheet(m).rows[calc::kSubSendLevelRow]});
        }
        for (int control = 1; control <= 2; ++control) {
            const bool source = low == gs::kControlSourceLow[control - 1];
            const bool depth = low == gs::kControlDepthLow[control - 1];
            if (!source && !depth) continue;
            const std::string label = std::string(source ? calc::kSubSourceCaption : calc::kSubDepthCaption) + " " +
                                      std::to_string(control);
            if (Value() < 0) return OneByte(label);
            insertion_sub::SubModel m;
            m.SelectControl(control);
            if (source) m.SelectSource(Value());
            else m.SetDepth(Value());
            return Named(label, {calc::SubSheet(m).rows[source ? calc::kSubSourceRow : calc::kSubDepthRow]});
        }
        if (low == gs::kSendEqSwitchLow) {
            if (Value() < 0) return OneByte(calc::kSubSendEqCaption);
            insertion_sub::SubModel on, off;
            on.SetSendEqOn(true);
            off.SetSendEqOn(false);
            return Named(calc::kSubSendEqCaption,
                         {calc::SubSheet(on).rows[calc::kSubSendEqRow], calc::SubSheet(off).rows[calc::kSubSendEqRow]});
        }
        return Unknown();
    }

    DecodedRow Parameter(int low) {
        if (Value() < 0) return OneByte(kParamLabel);
        if (!type_)
            return {std::string(kParamLabel) + " at " + HexText(std::span(c_.address, 3)) + ", value " +
                        std::to_string(Value()) + " (the type is not known: give it, or put its type message first)",
                    HexText(c_.bytes), {}, true, c_.bytes};
        const auto rows = insertion::ParamTable(*type_);
        const auto row = std::find_if(rows.begin(), rows.end(), [&](const auto& r) { return r.lsb == low; });
        const std::string_view typeText = insertion::kTypes[static_cast<std::size_t>(*type_)].text;
        if (row == rows.end())
            return Invalid(c_.bytes, std::string(typeText) + " has no parameter at " + HexText(std::span(c_.address, 3)));
        if (Value() < row->min || Value() > row->max)
            return OutOfRange(std::string(row->text) + " of " + std::string(typeText), row->min, row->max);
        auto m = insertion::ModelWithType(*type_);
        m.SelectParam(static_cast<int>(row - rows.begin()));
        m.SetValue(Value());
        return Named(kParamLabel, {calc::InsertionSheet(m).rows[calc::kInsParamRow]});
    }

    DecodedRow System(int mid, int low) {
        static constexpr std::array<EffectType, 4> kEffects = {EffectType::Reverb, EffectType::Chorus,
                                                               EffectType::Delay, EffectType::EQ};
        for (const EffectType e : kEffects) {
            const std::string label(system::EffectCaption(e));
            if (mid == gs::kEffectMid && low == system::MacroAddressLow(e)) {
                if (Value() < 0) return OneByte(label);
                const int count = static_cast<int>(system::MacroTexts(e).size());
                if (Value() >= count) return OutOfRange(label + " macro", 0, count - 1);
                system::SystemModel m;
                m.SelectEffect(e);
                m.SelectMode(system::Mode::Macro);
                m.SelectMacro(Value());
                return Named(label, {calc::SystemSheet(m).rows[0]}, false);
            }
            const auto rows = system::ParamRows(e);
            for (std::size_t i = 0; i < rows.size(); ++i) {
                if (rows[i].partSwitch || rows[i].addressMid != mid || rows[i].addressLow != low) continue;
                if (Value() < 0) return OneByte(label);
                if (Value() < rows[i].min || Value() > rows[i].max)
                    return OutOfRange(label + " " + std::string(rows[i].text), rows[i].min, rows[i].max);
                system::SystemModel m;
                m.SelectEffect(e);
                m.SelectMode(system::Mode::Param);
                m.SelectParam(static_cast<int>(i));
                m.SetValue(Value());
                return Named(label, {calc::SystemSheet(m).rows[0]}, false);
            }
        }
        return Unknown();
    }

    DecodedRow PerPart(int block, int low) {
        int part = gs::kFirstPart;
        while (part <= gs::kLastPart && message::PartBlock(part) != block) ++part;
        if (low == gs::kPartAssignLow) {
            if (Value() < 0) return OneByte(kAssignLabel);
            insertion::InsertionModel on, off;
            on.SetPart(part);
            off.SetPart(part);
            off.SetAssignOn(false);
            return Named(kAssignLabel, {calc::InsertionSheet(on).rows[calc::kInsAssignRow],
                                        calc::InsertionSheet(off).rows[calc::kInsAssignRow]});
        }
        if (low == gs::kPartEqSwitchLow) {
            const std::string label(system::EffectCaption(EffectType::EQ));
            if (Value() < 0) return OneByte(label);
            // The EQ list starts with its ON and OFF entries, the switches of one part.
            std::array<SheetRow, 2> rows;
            for (int position = 0; position < 2; ++position) {
                system::SystemModel m;
                m.SelectEffect(EffectType::EQ);
                m.SelectMode(system::Mode::Param);
                m.SelectParam(position);
                m.SetEqPart(part);
                rows[static_cast<std::size_t>(position)] = calc::SystemSheet(m).rows[0];
            }
            return Named(label, {rows[0], rows[1]}, false);
        }
        return Unknown();
    }

    const Checked& c_;
    std::optional<int>& type_;
    std::string asBuilt_;
};

}  // namespace

bool Decoded::allValid() const {
    return std::all_of(rows.begin(), rows.end(), [](const DecodedRow& r) { return r.valid; });
}

std::vector<DecodedRow> DecodeMessages(std::span<const Bytes> messages, std::optional<int> type) {
    std::vector<DecodedRow> out;
    for (const Bytes& bytes : messages) {
        const Checked c = CheckMessage(bytes);
        if (!c.ok()) {
            std::string why;
            for (const std::string& f : c.faults) why += (why.empty() ? "" : "; ") + f;
            out.push_back(Invalid(bytes, why));
        } else if (c.kind == Kind::GmSystemOn) {
            const SheetRow row = calc::FixedSheet(calc::FixedMessage::GmSystemOn).rows[0];
            out.push_back({row.description, HexText(bytes), {}, true, bytes});
        } else {
            out.push_back(Namer(c, type).Run());
        }
    }
    return out;
}

Decoded DecodeBytes(std::span<const std::uint8_t> bytes, std::optional<int> type) {
    const auto messages = SplitMessages(bytes);
    return {DecodeMessages(messages, type), {}};
}

Decoded DecodeText(std::string_view text, std::optional<int> type) {
    const HexRead read = ReadHexText(text);
    if (!read.ok()) return {{}, read.error};
    return DecodeBytes(read.bytes, type);
}

std::string DecodedLines(std::span<const DecodedRow> rows) {
    std::string out;
    for (const DecodedRow& r : rows) {
        out += r.description + '\t' + r.message;
        if (!r.valueText.empty()) out += '\t' + r.valueText;
        out += '\n';
    }
    return out;
}

}  // namespace nolv::decode
