#include "cli/cli.hpp"

#include <charconv>
#include <optional>
#include <ostream>
#include <string_view>

#include "core/calc/sheet.hpp"
#include "core/gs/address.hpp"
#include "core/insertion/catalogue.hpp"
#include "core/insertion/model.hpp"
#include "core/insertion_sub/sub_model.hpp"
#include "core/message/exclusive.hpp"
#include "core/system/system_model.hpp"

namespace nolv::cli {

namespace {

constexpr std::string_view kUsage =
    "usage: nolv-cli COMMAND\n"
    "  types                          list the insertion types with their numbers\n"
    "  params TYPE                    list the parameters of type TYPE (0-64)\n"
    "  type TYPE                      the effect type message\n"
    "  assign PART on|off             the assign-part message (PART 1-16)\n"
    "  param TYPE POSITION VALUE      a parameter message (POSITION as listed by 'params')\n"
    "  sys macro EFFECT POSITION      a system macro (EFFECT reverb|chorus|delay)\n"
    "  sys param EFFECT POSITION VALUE  a system parameter (EFFECT reverb|chorus|delay|eq;\n"
    "                                 for EQ on/off, VALUE is the part 1-16)\n"
    "  sub send reverb|chorus|delay LEVEL   EFX send level\n"
    "  sub source 1|2 SOURCE          EFX control source (0-127)\n"
    "  sub depth 1|2 DEPTH            EFX control depth (0-127)\n"
    "  sub eq on|off                  EFX send EQ switch\n"
    "  gm | gs                        GM System On / GS Reset\n"
    "Each message is printed as: description<TAB>message\n";

std::optional<int> ToInt(std::string_view s) {
    int v = 0;
    const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
    if (ec != std::errc{} || end != s.data() + s.size()) return std::nullopt;
    return v;
}

// Prints the rows of a sheet (or only row `only`), one a line: description<TAB>message.
// True when every printed row holds a message rather than an error.
bool PrintSheet(std::ostream& out, const calc::Sheet& sheet, std::optional<std::size_t> only = std::nullopt) {
    bool ok = true;
    for (std::size_t i = 0; i < sheet.rows.size(); ++i) {
        if (only && *only != i) continue;
        const calc::SheetRow& row = sheet.rows[i];
        out << row.description << '\t' << row.message << '\n';
        ok = ok && row.ok;
    }
    return ok;
}

// A model with type n chosen, as the user would choose it in the lists.
std::optional<insertion::InsertionModel> ModelForType(int n) {
    if (n < 0 || n >= insertion::kTypeCount) return std::nullopt;
    const auto& t = insertion::kTypes[static_cast<std::size_t>(n)];
    insertion::InsertionModel m;
    m.SelectCategory(t.category);
    m.SelectType(t.position);
    return m;
}

int Fail(std::ostream& err, std::string_view what) {
    err << "nolv-cli: " << what << '\n';
    return 2;
}

std::optional<system::EffectType> EffectNamed(std::string_view name) {
    if (name == "reverb") return system::EffectType::Reverb;
    if (name == "chorus") return system::EffectType::Chorus;
    if (name == "delay") return system::EffectType::Delay;
    if (name == "eq") return system::EffectType::EQ;
    return std::nullopt;
}

// The System tab set up as the user would: effect, then Macro or Param., then the entry.
int RunSystem(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    const bool macro = args.size() == 4 && args[1] == "macro";
    const bool param = args.size() == 5 && args[1] == "param";
    if (!macro && !param) return Fail(err, "see 'nolv-cli help' for the sys commands");
    const auto effect = EffectNamed(args[2]);
    if (!effect) return Fail(err, "EFFECT must be reverb, chorus, delay or eq");
    system::SystemModel m;
    m.SelectEffect(*effect);
    m.SelectMode(macro ? system::Mode::Macro : system::Mode::Param);
    const auto pos = ToInt(args[3]);
    if (macro) {
        // EQ has no macros; the calculation itself reports that.
        if (*effect != system::EffectType::EQ) {
            if (!pos || *pos < 0 || static_cast<std::size_t>(*pos) >= m.macroTexts().size())
                return Fail(err, "no such macro position");
            m.SelectMacro(*pos);
        }
    } else {
        if (!pos || *pos < 0 || static_cast<std::size_t>(*pos) >= m.paramRows().size())
            return Fail(err, "no such parameter position");
        m.SelectParam(*pos);
        const auto value = ToInt(args[4]);
        if (m.eqPartEnabled()) {
            if (!value || *value < gs::kFirstPart || *value > gs::kLastPart) return Fail(err, "the EQ on/off switch takes a part 1-16");
            m.SetEqPart(*value);
        } else {
            if (!value || *value < m.minimum() || *value > m.maximum())
                return Fail(err, "VALUE must be within " + std::to_string(m.minimum()) + "-" +
                                     std::to_string(m.maximum()));
            m.SetValue(*value);
        }
    }
    return PrintSheet(out, calc::SystemSheet(m)) ? 0 : 1;
}

int RunSub(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    insertion_sub::SubModel m;
    const std::string_view what = args.size() > 1 ? std::string_view(args[1]) : std::string_view();
    auto number = [&](std::size_t i, int lo, int hi) -> std::optional<int> {
        const auto v = i < args.size() ? ToInt(args[i]) : std::nullopt;
        return v && *v >= lo && *v <= hi ? v : std::nullopt;
    };
    if (what == "send" && args.size() == 4) {
        const std::string_view target = args[2];
        const int t = target == "reverb" ? 0 : target == "chorus" ? 1 : target == "delay" ? 2 : -1;
        const auto level = number(3, gs::kMinValue, gs::kMaxValue);
        if (t < 0 || !level) return Fail(err, "usage: sub send reverb|chorus|delay LEVEL(0-127)");
        m.SelectTarget(t);
        m.SetLevel(*level);
        PrintSheet(out, calc::SubSheet(m), calc::kSubSendLevelRow);
        return 0;
    }
    if ((what == "source" || what == "depth") && args.size() == 4) {
        const auto control = number(2, 1, 2);
        const auto v = number(3, gs::kMinValue, gs::kMaxValue);
        if (!control || !v) return Fail(err, "usage: sub source|depth 1|2 VALUE(0-127)");
        m.SelectControl(*control);
        if (what == "source") {
            m.SelectSource(*v);
            PrintSheet(out, calc::SubSheet(m), calc::kSubSourceRow);
        } else {
            m.SetDepth(*v);
            out << m.depthCaption() << '\n';
            PrintSheet(out, calc::SubSheet(m), calc::kSubDepthRow);
        }
        return 0;
    }
    if (what == "eq" && args.size() == 3 && (args[2] == "on" || args[2] == "off")) {
        m.SetSendEqOn(args[2] == "on");
        PrintSheet(out, calc::SubSheet(m), calc::kSubSendEqRow);
        return 0;
    }
    return Fail(err, "see 'nolv-cli help' for the sub commands");
}

}  // namespace

int Run(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    if (args.empty()) {
        err << kUsage;
        return 2;
    }
    const std::string_view cmd = args[0];
    auto intArg = [&](std::size_t i) -> std::optional<int> {
        return i < args.size() ? ToInt(args[i]) : std::nullopt;
    };

    if (cmd == "help" || cmd == "--help" || cmd == "-h") {
        out << kUsage;
        return 0;
    }
    if (cmd == "gm" || cmd == "gs") {
        PrintSheet(out, calc::FixedSheet(cmd == "gm" ? calc::FixedMessage::GmSystemOn : calc::FixedMessage::GsReset));
        return 0;
    }
    if (cmd == "sys") return RunSystem(args, out, err);
    if (cmd == "sub") return RunSub(args, out, err);
    if (cmd == "types" && args.size() == 1) {
        for (int c = 0; c < insertion::kCategoryCount; ++c) {
            out << insertion::kCategories[static_cast<std::size_t>(c)] << '\n';
            for (std::string_view text : insertion::TypeTexts(c)) out << "  " << text << '\n';
        }
        return 0;
    }
    if ((cmd == "params" || cmd == "type") && args.size() == 2) {
        const auto m = ModelForType(intArg(1).value_or(-1));
        if (!m) return Fail(err, "TYPE must be a type number 0-64");
        if (cmd == "type") {
            PrintSheet(out, calc::InsertionSheet(*m), calc::kInsTypeRow);
            return 0;
        }
        const auto rows = insertion::ParamTable(*m->typeNumber());
        for (std::size_t i = 0; i < rows.size(); ++i)
            out << i << '\t' << rows[i].text << "\tLSB " << message::HexByte(rows[i].lsb) << '\t'
                << rows[i].min << '-' << rows[i].max << '\n';
        return 0;
    }
    if (cmd == "assign" && args.size() == 3) {
        const auto part = intArg(1);
        if (!part || *part < gs::kFirstPart || *part > gs::kLastPart) return Fail(err, "PART must be 1-16");
        if (args[2] != "on" && args[2] != "off") return Fail(err, "say 'on' or 'off'");
        insertion::InsertionModel m;
        m.SetPart(*part);
        m.SetAssignOn(args[2] == "on");
        PrintSheet(out, calc::InsertionSheet(m), calc::kInsAssignRow);
        return 0;
    }
    if (cmd == "param" && args.size() == 4) {
        auto m = ModelForType(intArg(1).value_or(-1));
        if (!m || m->typeNumber() == 0) return Fail(err, "TYPE must be a type number 1-64");
        const auto pos = intArg(2);
        if (!pos || *pos < 0 || static_cast<std::size_t>(*pos) >= m->paramTexts().size())
            return Fail(err, "no such parameter position (see 'params TYPE')");
        m->SelectParam(*pos);
        const auto value = intArg(3);
        if (!value || *value < m->minimum() || *value > m->maximum())
            return Fail(err, "VALUE must be within " + std::to_string(m->minimum()) + "-" +
                                 std::to_string(m->maximum()));
        m->SetValue(*value);
        out << m->valueCaption() << '\n';
        PrintSheet(out, calc::InsertionSheet(*m), calc::kInsParamRow);
        return 0;
    }
    err << kUsage;
    return 2;
}

}  // namespace nolv::cli
