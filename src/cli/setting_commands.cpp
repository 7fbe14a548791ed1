// setting and preset: a whole effect setting from the command line, and named
// settings kept as .syx files.

#include "cli/choose.hpp"
#include "cli/commands.hpp"
#include "cli/delivery.hpp"
#include "cli/text.hpp"
#include "core/decode/decode.hpp"
#include "core/effect_setting/fields.hpp"
#include "core/effect_setting/mix_controllers.hpp"
#include "core/effect_setting/presets.hpp"
#include "core/effect_setting/setting_messages.hpp"
#include "core/tables/catalogue.hpp"
#include "core/tables/sub_lists.hpp"

namespace nolv::cli {

namespace es = effect_setting;

namespace {

void SetInsertionParam(es::Setting& s, const std::string& name, const std::string& value) {
    const int type = *s.type();
    if (tables::ParamTable(type).empty())
        throw BadInput{"type " + std::string(tables::kTypes[static_cast<std::size_t>(type)].text) +
                       " has no parameters: unknown name " + Quoted(name)};
    const ChosenParam chosen = ChooseInsertionParam(type, name, value);
    s.SetParam(chosen.position, chosen.value);
}

// The words a pan is also given by besides its texts (Rnd, L63 … C … R63).
std::optional<int> PanWord(const std::string& value) {
    const std::string word = FoldName(value);
    if (word == "random") return tables::kPanRandom;
    if (word == "center" || word == "centre") return tables::kPanCentre;
    return std::nullopt;
}

void SetField(es::Setting& s, const es::Field& f, const std::string& value) {
    using K = es::Field::Kind;
    const std::string what = Quoted(f.name);
    int v = 0;
    if (f.kind == K::Assign || f.kind == K::EqSwitch) {
        v = ChooseOnOff(value) ? 1 : 0;
    } else if (f.kind == K::Macro) {
        v = Choose(value, tables::MacroTexts(f.effect), f.name);
    } else if (f.kind == K::Sub && (f.index == int(es::SubRow::Source1) || f.index == int(es::SubRow::Source2))) {
        v = Choose(value, tables::SourceTexts(), "control source", 0, "see 'nolv-cli table sub'");
    } else if (f.kind == K::Sub && f.index == int(es::SubRow::SendEq)) {
        v = ChooseOnOff(value) ? 1 : 0;
    } else if (f.kind == K::Mix && f.mix == tables::MixParam::Pan && PanWord(value)) {
        v = *PanWord(value);
    } else {
        v = ChooseValue(value, f.min, f.max, what, [&f](int n) { return es::FieldValueText(f, n); });
    }
    es::SetFieldValue(s, f, v);
}

// TYPE [NAME=VALUE]... as 'setting' takes them.
es::Setting ParseSetting(std::span<const std::string> args, bool reset, std::string_view usage) {
    if (args.empty()) throw BadInput{"missing arguments: usage: nolv-cli " + std::string(usage)};
    es::Setting s;
    s.SetGsReset(reset);
    if (args[0] != "-") s.SetType(ChooseType(args[0], true));
    for (std::size_t i = 1; i < args.size(); ++i) {
        const std::size_t eq = args[i].find('=');
        if (eq == 0 || eq == std::string::npos)
            throw BadInput{"expected NAME=VALUE, got " + Quoted(args[i]) + " (see 'nolv-cli help setting')"};
        const std::string name = text::Trimmed(std::string_view(args[i]).substr(0, eq));
        const std::string value = text::Trimmed(std::string_view(args[i]).substr(eq + 1));
        if (const es::Field* f = es::FindField(name)) {
            SetField(s, *f, value);
        } else if (s.type()) {
            SetInsertionParam(s, name, value);
        } else {
            throw BadInput{"unknown name " + Quoted(name) +
                           ": no insertion type is given and it is none of "
                           "the fixed names (see 'nolv-cli help setting')"};
        }
    }
    return s;
}

std::filesystem::path PresetFolder() {
    const auto folder = es::DefaultPresetFolder();
    if (folder.empty()) throw BadInput{"no folder for presets: neither XDG_DATA_HOME nor HOME is set"};
    return folder;
}

void RefuseDelivery(const Invocation& inv, std::string_view what) {
    const Delivery& d = inv.delivery;
    if (!d.syxName.empty() || !d.midName.empty() || !d.portName.empty() || inv.reset)
        throw BadInput{"--syx, --mid, --send and --reset do not apply to '" + std::string(what) + "'"};
}

// With --changes-only, the setting without what its type sets anyway, and the
// note that says how much was left out.
es::Setting Reduced(const es::Setting& s, const Invocation& inv, std::string& note) {
    return inv.changesOnly ? ChangesOnly(s, inv, note) : s;
}

// The rows of a setting as the options want them: with --controllers port A's mix
// as control changes, and one note when port B's mix stays data sets.
Outcome DeliverSetting(const Invocation& inv, Rows rows, std::string note = {}) {
    if (inv.controllers) {
        bool portB = false;
        for (Row& r : rows) {
            if (auto controller = es::MixControllerOf(r.bytes)) {
                r.description = std::move(controller->description);
                r.bytes = std::move(controller->bytes);
                r.valueText = std::move(controller->valueText);
                if (r.setting) r.setting->address.reset();  // a control change has no address
            } else {
                portB = portB || es::IsPortBMix(r.bytes);
            }
        }
        if (portB)
            note +=
                "nolv-cli: note: the parts of port B have no MIDI channel of their own on one port: their mix "
                "stays system-exclusive\n";
    }
    Outcome out = Deliver(rows, inv.delivery, kExitOk);
    out.err = note + out.err;
    return out;
}

}  // namespace

// Named as decode names them: the type in force carries over to its parameters.
Rows SettingToRows(const es::Setting& s, std::uint8_t deviceId) {
    Rows rows;
    decode::Decoder decoder;
    for (auto& r : es::SettingRows(s, deviceId)) {
        decode::DecodedRow named = decoder.Decode(r.bytes);
        rows.push_back({std::move(r.description), std::move(r.bytes), std::move(r.valueText), std::nullopt,
                        std::move(named.setting), 0});
    }
    return rows;
}

std::string SettingNamesHelp() {
    std::string out = "Names of the rows besides the insertion parameters:\n";
    std::string line;
    for (const es::Field& f : es::Fields()) {
        if (f.kind == es::Field::Kind::Mix) continue;  // 160 names of one pattern, told below
        if (line.size() + f.name.size() + 1 > 78) {
            out += line + '\n';
            line.clear();
        }
        line += (line.empty() ? "  " : " ") + f.name;
    }
    return out + line +
           "\n  part1.level part1.pan part1.chorus part1.reverb part1.delay ... part16.delay,"
           "\n  partb1.level ... partb16.delay";
}

Outcome RunSetting(const Invocation& inv) {
    const es::Setting s = ParseSetting(std::span(inv.pos).subspan(1), inv.reset, "setting TYPE [NAME=VALUE]...");
    if (s.empty()) throw BadInput{"the setting sets nothing: give a type or NAME=VALUE"};
    std::string note;
    const es::Setting reduced = Reduced(s, inv, note);
    return DeliverSetting(inv, SettingToRows(reduced, inv.deviceId), note);
}

Outcome RunPreset(const Invocation& inv) {
    const Args& pos = inv.pos;
    const std::string usage = "preset list | preset show NAME | preset save NAME TYPE [NAME=VALUE]...";
    const std::string what = pos.size() > 1 ? FoldName(pos[1]) : std::string();
    if (what == "list") {
        ExpectArgs(pos, 2, "preset list");
        RefuseDelivery(inv, "preset list");
        if (inv.changesOnly) throw BadInput{"--changes-only does not apply to 'preset list'"};
        const auto presets = es::ListPresets(PresetFolder());
        std::string out;
        std::string array = "[";
        for (const es::PresetEntry& p : presets) {
            out += p.name + (p.problem.empty() ? "" : "\t" + p.problem) + '\n';
            array += array.size() > 1 ? ",{\"name\":" : "{\"name\":";
            AppendJsonString(array, p.name);
            if (!p.problem.empty()) {
                array += ",\"problem\":";
                AppendJsonString(array, p.problem);
            }
            array += '}';
        }
        if (inv.delivery.json) out = array + "]\n";
        return {kExitOk, out, {}};
    }
    if (what == "show") {
        ExpectArgs(pos, 3, "preset show NAME");
        if (inv.reset) throw BadInput{"--reset does not apply to 'preset show': the preset says whether it resets"};
        const es::LoadedPreset loaded = es::LoadPreset(PresetFolder(), pos[2]);
        if (!loaded.error.empty()) throw BadInput{"preset " + Quoted(pos[2]) + ": " + loaded.error};
        std::string note;
        const es::Setting reduced = Reduced(loaded.read.setting, inv, note);
        return DeliverSetting(inv, SettingToRows(reduced, inv.deviceId), note);
    }
    if (what == "save") {
        if (pos.size() < 4) throw BadInput{"missing arguments: usage: nolv-cli preset save NAME TYPE [NAME=VALUE]..."};
        const std::string name = pos[2];
        if (const std::string problem = es::PresetNameProblem(name); !problem.empty())
            throw BadInput{"preset name " + Quoted(name) + ": " + problem};
        const es::Setting s =
            ParseSetting(std::span(pos).subspan(3), inv.reset, "preset save NAME TYPE [NAME=VALUE]...");
        if (s.empty()) throw BadInput{"the setting sets nothing: give a type or NAME=VALUE"};
        // What is saved is what is printed: without the defaults too with --changes-only.
        std::string note;
        const es::Setting reduced = Reduced(s, inv, note);
        if (const std::string error = es::SavePreset(PresetFolder(), name, reduced, inv.deviceId); !error.empty())
            return {kExitOutputFailed, {}, "nolv-cli: cannot save preset " + Quoted(name) + ": " + error + '\n'};
        return DeliverSetting(inv, SettingToRows(reduced, inv.deviceId), note);
    }
    throw BadInput{(pos.size() > 1 ? "unknown preset command " + Quoted(pos[1]) + ": expected list, show or save"
                                   : std::string("missing arguments")) +
                   ": usage: nolv-cli " + usage};
}

}  // namespace nolv::cli
