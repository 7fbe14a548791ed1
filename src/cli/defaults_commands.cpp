// defaults: the insertion types' defaults learned from the module, shown; and
// --changes-only, which leaves out of a setting what its type message sets anyway.
// Learning itself needs MIDI ports and runs in the Qt part (qt/learn_command.cpp).

#include "cli/choose.hpp"
#include "cli/commands.hpp"
#include "cli/qt_part.hpp"
#include "core/effect_setting/type_defaults.hpp"
#include "core/gs/data_set.hpp"
#include "core/messages/messages.hpp"
#include "core/tables/catalogue.hpp"

namespace nolv::cli {

namespace es = effect_setting;

namespace {

constexpr std::string_view kUsage = "defaults learn --in PORT --send PORT | defaults show [TYPE]";

std::filesystem::path PathFor(std::uint8_t deviceId) {
    const std::filesystem::path path = es::DefaultsPath(deviceId);
    if (path.empty()) throw BadInput{"no folder for the defaults: neither XDG_DATA_HOME nor HOME is set"};
    return path;
}

std::string LearnHint(std::uint8_t deviceId) {
    return "'nolv-cli defaults learn --in PORT --send PORT" +
           (deviceId == gs::kDefaultDeviceId ? std::string() : " --device-id " + gs::HexByte(deviceId)) +
           "' learns them";
}

// The learned defaults of the device ID; bad input when there are none.
es::TypeDefaults Learned(std::uint8_t deviceId) {
    const std::filesystem::path path = PathFor(deviceId);
    es::LoadedDefaults loaded = es::LoadDefaults(path);
    if (!loaded.error.empty()) throw BadInput{"cannot read the learned defaults: " + loaded.error};
    if (!loaded.found || loaded.defaults.empty())
        throw BadInput{"no defaults learned for device ID " + gs::HexByte(deviceId) + " (" + path.string() +
                       " does not exist): " + LearnHint(deviceId)};
    return std::move(loaded.defaults);
}

std::string TypeText(int type) { return Plain(tables::kTypes[static_cast<std::size_t>(type)].text); }

Outcome Show(const Invocation& inv) {
    if (inv.pos.size() > 3) throw BadInput{"too many arguments: usage: nolv-cli defaults show [TYPE]"};
    const es::TypeDefaults learned = Learned(inv.deviceId);
    std::optional<int> only;
    if (inv.pos.size() == 3) {
        only = ChooseTypeWithParams(inv.pos[2]);
        if (!learned.Find(*only))
            throw BadInput{"no defaults learned for type " + TypeText(*only) + " on device ID " +
                           gs::HexByte(inv.deviceId) + ": " + LearnHint(inv.deviceId)};
    }
    std::string out;
    for (const auto& [type, params] : learned.types()) {
        if (only && type != *only) continue;
        const auto rows = tables::ParamTable(type);
        for (std::size_t i = 0; i < rows.size(); ++i) {
            if (!params[i]) continue;
            const messages::SheetRow row = messages::InsParamRow(type, static_cast<int>(i), *params[i], inv.deviceId);
            out += TypeText(type) + '\t' + std::to_string(i) + '\t' + Plain(rows[i].text) + '\t' +
                   gs::HexText(rows[i].address()) + '\t' + std::to_string(*params[i]) + '\t' + Plain(row.valueText) +
                   '\n';
        }
    }
    return {kExitOk, out, {}};
}

}  // namespace

es::Setting ChangesOnly(const es::Setting& s, const Invocation& inv, std::string& note) {
    const es::TypeDefaults learned = Learned(inv.deviceId);
    if (s.type() && !tables::ParamTable(*s.type()).empty() && !learned.Find(*s.type()))
        throw BadInput{"no defaults learned for type " + TypeText(*s.type()) + " on device ID " +
                       gs::HexByte(inv.deviceId) + ": " + LearnHint(inv.deviceId)};
    es::ChangesOnly changes = es::WithoutDefaults(s, learned);
    note = "nolv-cli: note: --changes-only left out " + std::to_string(changes.leftOut) +
           (changes.leftOut == 1 ? " row" : " rows") +
           (s.type() ? " equal to the type's default" : ": no type message, so every parameter stays") + '\n';
    return std::move(changes.setting);
}

Outcome RunDefaults(const Invocation& inv) {
    const std::string what = inv.pos.size() > 1 ? FoldName(inv.pos[1]) : std::string();
    if (what == "learn") {
        ExpectArgs(inv.pos, 2, "defaults learn --in PORT --send PORT");
        if (inv.inPort.empty() || inv.delivery.portName.empty())
            throw BadInput{
                "'defaults learn' needs --in PORT and --send PORT: the MIDI ports the module answers on and "
                "listens to (see 'nolv-cli ports')"};
        (void)PathFor(inv.deviceId);
        return RunInQtPart("defaults learn", inv);
    }
    if (!inv.inPort.empty() || !inv.delivery.portName.empty())
        throw BadInput{"--in and --send are for 'defaults learn'"};
    if (what == "show") return Show(inv);
    throw BadInput{(inv.pos.size() > 1 ? "unknown defaults command " + Quoted(inv.pos[1]) + ": expected learn or show"
                                       : std::string("missing arguments")) +
                   ": usage: nolv-cli " + std::string(kUsage)};
}

}  // namespace nolv::cli
