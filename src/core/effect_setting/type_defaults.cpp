#include "core/effect_setting/type_defaults.hpp"

#include <sys/stat.h>

#include <algorithm>
#include <fstream>
#include <sstream>
#include <vector>

#include "core/effect_setting/presets.hpp"
#include "core/gs/bytes.hpp"
#include "core/io/atomic_file.hpp"
#include "core/tables/catalogue.hpp"

namespace nolv::effect_setting {

namespace fs = std::filesystem;

namespace {

// A file of a few kilobytes; anything far larger is not one.
constexpr std::uintmax_t kMaxFileBytes = 1024 * 1024;

std::optional<int> TypeOfCode(int msb, int lsb) {
    for (int n = 0; n < tables::kTypeCount; ++n) {
        const tables::TypeEntry& t = tables::kTypes[static_cast<std::size_t>(n)];
        if (t.msb == msb && t.lsb == lsb) return n;
    }
    return std::nullopt;
}

std::optional<int> HexByte(std::string_view word) {
    if (word.size() != 2) return std::nullopt;
    int v = 0;
    for (const char c : word) {
        int d = 0;
        if (c >= '0' && c <= '9')
            d = c - '0';
        else if (c >= 'A' && c <= 'F')
            d = c - 'A' + 10;
        else if (c >= 'a' && c <= 'f')
            d = c - 'a' + 10;
        else
            return std::nullopt;
        v = v * 16 + d;
    }
    return v <= 0x7F ? std::optional<int>(v) : std::nullopt;
}

std::vector<std::string_view> Words(std::string_view line) {
    std::vector<std::string_view> out;
    std::size_t i = 0;
    while (i < line.size()) {
        while (i < line.size() && (line[i] == ' ' || line[i] == '\t' || line[i] == '\r')) ++i;
        const std::size_t start = i;
        while (i < line.size() && line[i] != ' ' && line[i] != '\t' && line[i] != '\r') ++i;
        if (i > start) out.push_back(line.substr(start, i - start));
    }
    return out;
}

// The type's name without its number ("Stereo -EQ").
std::string_view TypeName(int type) {
    std::string_view text = tables::kTypes[static_cast<std::size_t>(type)].text;
    return text.size() > 3 ? text.substr(3) : text;
}

}  // namespace

const TypeParams* TypeDefaults::Find(int type) const {
    const auto it = types_.find(type);
    return it == types_.end() ? nullptr : &it->second;
}

void TypeDefaults::Set(int type, const TypeParams& params) {
    const auto rows = tables::ParamTable(type);
    if (rows.empty()) return;
    TypeParams kept{};
    for (std::size_t i = 0; i < rows.size(); ++i)
        if (const Value v = params[i]; v && *v >= rows[i].min && *v <= rows[i].max) kept[i] = v;
    types_[type] = kept;
}

std::string DefaultsText(const TypeDefaults& defaults, std::uint8_t deviceId) {
    std::string out = "# Nolv Manager: the insertion types' defaults, learned from the module of device ID " +
                      gs::HexByte(deviceId) +
                      ".\n"
                      "# One line per type: its code (40 03 00, MSB LSB), then ADDRESS=VALUE for each\n"
                      "# parameter, ADDRESS the last byte of 40 03 xx; all hexadecimal.\n";
    for (const auto& [type, params] : defaults.types()) {
        const tables::TypeEntry& t = tables::kTypes[static_cast<std::size_t>(type)];
        std::string line =
            gs::HexByte(static_cast<std::uint8_t>(t.msb)) + ' ' + gs::HexByte(static_cast<std::uint8_t>(t.lsb)) + ' ';
        const auto rows = tables::ParamTable(type);
        std::vector<std::size_t> order(rows.size());
        for (std::size_t i = 0; i < order.size(); ++i) order[i] = i;
        std::sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) { return rows[a].low < rows[b].low; });
        for (const std::size_t i : order)
            if (params[i])
                line += ' ' + gs::HexByte(static_cast<std::uint8_t>(rows[i].low)) + '=' +
                        gs::HexByte(static_cast<std::uint8_t>(*params[i]));
        out += line + "  # " + std::string(TypeName(type)) + '\n';
    }
    return out;
}

ParsedDefaults ParseDefaults(std::string_view text) {
    ParsedDefaults out;
    int number = 0;
    std::size_t at = 0;
    while (at < text.size()) {
        const std::size_t end = std::min(text.find('\n', at), text.size());
        std::string_view line = text.substr(at, end - at);
        at = end + 1;
        ++number;
        if (const std::size_t hash = line.find('#'); hash != std::string_view::npos) line = line.substr(0, hash);
        const std::vector<std::string_view> words = Words(line);
        if (words.empty()) continue;
        const auto fail = [&](const std::string& why) {
            out.error = "line " + std::to_string(number) + ": " + why;
            return out;
        };
        if (words.size() < 2) return fail("expected the type code, two hexadecimal bytes");
        const auto msb = HexByte(words[0]), lsb = HexByte(words[1]);
        if (!msb || !lsb) return fail("expected the type code, two hexadecimal bytes");
        const auto type = TypeOfCode(*msb, *lsb);
        if (!type) return fail("no insertion type has the code " + std::string(words[0]) + ' ' + std::string(words[1]));
        if (out.defaults.Find(*type)) return fail("type " + std::string(TypeName(*type)) + " is there twice");
        const auto rows = tables::ParamTable(*type);
        if (rows.empty()) return fail("type " + std::string(TypeName(*type)) + " has no parameters");
        TypeParams params{};
        for (std::size_t w = 2; w < words.size(); ++w) {
            const std::string_view word = words[w];
            const std::size_t eq = word.find('=');
            const auto low = HexByte(word.substr(0, eq)),
                       value = eq == std::string_view::npos ? std::nullopt : HexByte(word.substr(eq + 1));
            if (!low || !value) return fail("expected ADDRESS=VALUE (hexadecimal), got \"" + std::string(word) + "\"");
            const auto row = std::find_if(rows.begin(), rows.end(), [&](const tables::ParamRow& r) {
                return r.low == *low && r.mid == gs::kInsertionMid;
            });
            if (row == rows.end())
                return fail("type " + std::string(TypeName(*type)) + " has no parameter at 40 03 " +
                            std::string(word.substr(0, eq)));
            if (*value < row->min || *value > row->max)
                return fail("value " + std::string(word.substr(eq + 1)) + " is outside the range of 40 03 " +
                            std::string(word.substr(0, eq)));
            params[static_cast<std::size_t>(row - rows.begin())] = *value;
        }
        out.defaults.Set(*type, params);
    }
    return out;
}

fs::path DefaultsPath(std::uint8_t deviceId) {
    const fs::path data = DataFolder();
    return data.empty() ? data : data / ("defaults-" + gs::HexByte(deviceId) + ".txt");
}

LoadedDefaults LoadDefaults(const fs::path& path) {
    LoadedDefaults out;
    std::error_code ec;
    const fs::file_status status = fs::status(path, ec);
    if (!fs::exists(status)) return out;
    out.found = true;
    if (!fs::is_regular_file(status)) {
        out.error = path.string() + " is not a regular file";
        return out;
    }
    if (fs::file_size(path, ec) > kMaxFileBytes) {
        out.error = path.string() + " is larger than 1 MiB: not a file of defaults";
        return out;
    }
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    if (!in && !in.eof()) {
        out.error = "cannot read " + path.string();
        return out;
    }
    ParsedDefaults parsed = ParseDefaults(text.str());
    if (!parsed.error.empty()) {
        out.error = path.string() + ", " + parsed.error;
        return out;
    }
    out.defaults = std::move(parsed.defaults);
    return out;
}

std::string SaveDefaults(const fs::path& path, const TypeDefaults& defaults, std::uint8_t deviceId) {
    const fs::path folder = path.parent_path();
    std::error_code ec;
    if (!folder.empty() && !fs::is_directory(folder, ec)) {
        fs::create_directories(folder, ec);
        if (ec) return "cannot create " + folder.string() + ": " + ec.message();
        ::chmod(folder.c_str(), 0700);
    }
    const std::string text = DefaultsText(defaults, deviceId);
    return io::WriteFileAtomically(path, std::span(reinterpret_cast<const std::uint8_t*>(text.data()), text.size()))
        .error;
}

ChangesOnly WithoutDefaults(const Setting& setting, const TypeDefaults& defaults) {
    ChangesOnly out{setting, 0};
    const auto type = setting.type();
    if (!type) return out;
    const TypeParams* learned = defaults.Find(*type);
    if (!learned) return out;
    const auto rows = tables::ParamTable(*type);
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const Value v = setting.param(static_cast<int>(i));
        if (v && v == (*learned)[i]) {
            out.setting.SetParam(static_cast<int>(i), std::nullopt);
            ++out.leftOut;
        }
    }
    return out;
}

}  // namespace nolv::effect_setting
