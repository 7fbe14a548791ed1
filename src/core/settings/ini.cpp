#include "core/settings/ini.hpp"

#include <cstdio>
#include <fstream>
#include <limits>
#include <optional>
#include <random>
#include <sstream>
#include <system_error>
#include <utility>
#include <vector>

namespace nolv::settings {
namespace {

namespace fs = std::filesystem;

constexpr std::string_view kBlanks = " \t\r\v\f";
constexpr std::string_view kUtf8Bom = "\xEF\xBB\xBF";

std::string_view Trim(std::string_view text) {
    const auto first = text.find_first_not_of(kBlanks);
    if (first == std::string_view::npos) return {};
    const auto last = text.find_last_not_of(kBlanks);
    return text.substr(first, last - first + 1);
}

char AsciiLower(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

bool SameName(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (AsciiLower(a[i]) != AsciiLower(b[i])) return false;
    }
    return true;
}

// One line of the file as offsets into its text: the content, then the line end
// ("\r\n", "\n" or nothing for a last line without one).
struct Line {
    std::size_t begin = 0;
    std::size_t contentEnd = 0;
    std::size_t next = 0;
};

enum class Kind { Other, Section, Key };

struct Parsed {
    Kind kind = Kind::Other;
    std::string_view name;   // section or key name, trimmed
    std::string_view value;  // trimmed value of a key line
};

std::vector<Line> SplitLines(std::string_view text) {
    std::vector<Line> lines;
    std::size_t pos = 0;
    while (pos < text.size()) {
        const auto lf = text.find('\n', pos);
        Line line;
        line.begin = pos;
        if (lf == std::string_view::npos) {
            line.contentEnd = line.next = text.size();
        } else {
            line.contentEnd = (lf > pos && text[lf - 1] == '\r') ? lf - 1 : lf;
            line.next = lf + 1;
        }
        lines.push_back(line);
        pos = line.next;
    }
    return lines;
}

Parsed Classify(std::string_view content, bool firstLine) {
    if (firstLine && content.starts_with(kUtf8Bom)) content.remove_prefix(kUtf8Bom.size());
    const auto text = Trim(content);
    Parsed parsed;
    if (text.empty() || text.front() == ';') return parsed;
    if (text.front() == '[') {
        const auto close = text.rfind(']');
        if (close == std::string_view::npos || close == 0) return parsed;
        parsed.kind = Kind::Section;
        parsed.name = Trim(text.substr(1, close - 1));
        return parsed;
    }
    const auto eq = text.find('=');
    if (eq == std::string_view::npos) return parsed;
    parsed.kind = Kind::Key;
    parsed.name = Trim(text.substr(0, eq));
    parsed.value = Trim(text.substr(eq + 1));
    return parsed;
}

// Where a key stands in the file, or where its section is.
struct Lookup {
    std::optional<std::size_t> keyLine;       // the key's line, first one in file order
    std::optional<std::size_t> sectionLine;   // the first header of the section
    std::optional<std::size_t> lastInSection; // last non-blank line of that first block
    std::string_view value;
};

Lookup Find(std::string_view text, const std::vector<Line>& lines, std::string_view section,
            std::string_view key) {
    Lookup found;
    bool inSection = false;
    bool inFirstBlock = false;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const auto& line = lines[i];
        const auto parsed =
            Classify(text.substr(line.begin, line.contentEnd - line.begin), i == 0);
        if (parsed.kind == Kind::Section) {
            inSection = SameName(parsed.name, section);
            inFirstBlock = inSection && !found.sectionLine;
            if (inFirstBlock) {
                found.sectionLine = i;
                found.lastInSection = i;
            }
            continue;
        }
        if (!inSection) continue;
        if (inFirstBlock && !Trim(text.substr(line.begin, line.contentEnd - line.begin)).empty()) {
            found.lastInSection = i;
        }
        if (parsed.kind == Kind::Key && SameName(parsed.name, key)) {
            found.keyLine = i;
            found.value = parsed.value;
            return found;
        }
    }
    return found;
}

// The whole file, or nothing when it is absent or cannot be read.
std::optional<std::string> Load(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    std::ostringstream buffer;
    buffer << in.rdbuf();
    if (in.bad()) return std::nullopt;
    return std::move(buffer).str();
}

// The file's own line end: that of its first line, CR LF for a file without one.
std::string_view LineEnd(std::string_view text) {
    const auto lf = text.find('\n');
    if (lf == std::string_view::npos) return "\r\n";
    return (lf > 0 && text[lf - 1] == '\r') ? "\r\n" : "\n";
}

bool HasLineBreak(std::string_view text) {
    return text.find_first_of(std::string_view("\r\n\0", 3)) != std::string_view::npos;
}

// The file's status; an absent file is a status, not a failure.
std::optional<fs::file_status> Status(const fs::path& path, bool ofLink) {
    std::error_code ec;
    const auto status = ofLink ? fs::symlink_status(path, ec) : fs::status(path, ec);
    if (status.type() == fs::file_type::not_found) return status;
    if (ec) return std::nullopt;
    return status;
}

// Writes the text to a new file in the same folder and renames it over the target,
// so the target is either the old or the new file, never half of one.
bool ReplaceFile(const fs::path& target, std::string_view text) {
    std::error_code ec;
    const auto folder = target.has_parent_path() ? target.parent_path() : fs::path(".");
    std::random_device seed;
    std::mt19937 random(seed());
    fs::path temp;
    std::FILE* file = nullptr;
    for (int attempt = 0; attempt < 16 && file == nullptr; ++attempt) {
        fs::path name(".");
        name += target.filename();
        name += "." + std::to_string(random() % 1000000) + ".tmp";
        temp = folder / name;
        file = std::fopen(temp.string().c_str(), "wbx");  // never reuses someone else's file
    }
    if (file == nullptr) return false;
    bool ok = text.empty() || std::fwrite(text.data(), 1, text.size(), file) == text.size();
    ok = (std::fflush(file) == 0) && ok;
    ok = (std::fclose(file) == 0) && ok;
    if (ok) {
        const auto status = Status(target, false);
        if (status && fs::exists(*status)) fs::permissions(temp, status->permissions(), ec);
        fs::rename(temp, target, ec);
        ok = !ec;
    }
    if (!ok) fs::remove(temp, ec);
    return ok;
}

long long LeadingInteger(std::string_view text) {
    std::size_t i = 0;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
    unsigned base = 10;
    if (i + 1 < text.size() && text[i] == '0' && (text[i + 1] == 'x' || text[i + 1] == 'X')) {
        base = 16;
        i += 2;
    }
    constexpr unsigned long long kLimit = 1ULL << 63;  // magnitude of the lowest value
    unsigned long long magnitude = 0;
    for (; i < text.size(); ++i) {
        const char c = text[i];
        unsigned digit = 0;
        if (c >= '0' && c <= '9') digit = static_cast<unsigned>(c - '0');
        else if (base == 16 && c >= 'a' && c <= 'f') digit = static_cast<unsigned>(c - 'a' + 10);
        else if (base == 16 && c >= 'A' && c <= 'F') digit = static_cast<unsigned>(c - 'A' + 10);
        else break;
        magnitude = (magnitude > (kLimit - digit) / base) ? kLimit : magnitude * base + digit;
    }
    if (negative) {
        return magnitude >= kLimit ? std::numeric_limits<long long>::min()
                                   : -static_cast<long long>(magnitude);
    }
    return magnitude >= kLimit ? std::numeric_limits<long long>::max()
                               : static_cast<long long>(magnitude);
}

}  // namespace

IniFile::IniFile(std::filesystem::path path) : path_(std::move(path)) {}

const std::filesystem::path& IniFile::path() const { return path_; }

std::string IniFile::ReadString(std::string_view section, std::string_view key,
                                std::string_view def) const {
    const auto text = Load(path_);
    if (!text) return std::string(def);
    const auto lines = SplitLines(*text);
    const auto found = Find(*text, lines, section, key);
    if (!found.keyLine) return std::string(def);
    return std::string(found.value);
}

long long IniFile::ReadInt(std::string_view section, std::string_view key, long long def) const {
    const auto value = ReadString(section, key);
    if (value.empty()) return def;
    return LeadingInteger(value);
}

bool IniFile::WriteString(std::string_view section, std::string_view key, std::string_view value) {
    const auto cleanSection = Trim(section);
    const auto cleanKey = Trim(key);
    if (cleanKey.empty() || cleanKey.find('=') != std::string_view::npos ||
        cleanKey.front() == '[' || cleanKey.front() == ';' ||
        cleanSection.find(']') != std::string_view::npos || HasLineBreak(section) ||
        HasLineBreak(key) || HasLineBreak(value)) {
        return false;
    }

    // Write through a link to the file it names instead of replacing the link.
    fs::path target = path_;
    const auto link = Status(path_, true);
    if (!link) return false;
    if (fs::is_symlink(*link)) {
        std::error_code ec;
        target = fs::weakly_canonical(path_, ec);
        if (ec) return false;
    }
    const auto status = Status(target, false);
    if (!status || fs::is_directory(*status)) return false;

    std::string text;
    if (fs::exists(*status)) {
        auto loaded = Load(target);
        if (!loaded) return false;  // cannot read it, so cannot keep its other lines
        text = std::move(*loaded);
    }

    const auto eol = LineEnd(text);
    const auto lines = SplitLines(text);
    const auto found = Find(text, lines, cleanSection, cleanKey);
    const auto keyLine = [&](std::string_view name) {
        return std::string(name) + "=" + std::string(Trim(value));
    };

    if (found.keyLine) {
        const auto& line = lines[*found.keyLine];
        const auto content = std::string_view(text).substr(line.begin, line.contentEnd - line.begin);
        const auto name = Classify(content, false).name;  // keep the spelling already there
        text.replace(line.begin, line.contentEnd - line.begin, keyLine(name));
    } else if (found.sectionLine) {
        const auto& after = lines[*found.lastInSection];
        std::string insert;
        if (after.next == after.contentEnd) insert += eol;  // last line had no line end
        insert += keyLine(cleanKey);
        insert += eol;
        text.insert(after.next, insert);
    } else {
        if (!text.empty() && text.back() != '\n') text += eol;
        if (!lines.empty() &&
            !Trim(std::string_view(text).substr(lines.back().begin,
                                                lines.back().contentEnd - lines.back().begin))
                 .empty()) {
            text += eol;  // a blank line between sections, as the profile functions do
        }
        text += "[" + std::string(cleanSection) + "]";
        text += eol;
        text += keyLine(cleanKey);
        text += eol;
    }
    return ReplaceFile(target, text);
}

bool IniFile::Remove() {
    const auto status = Status(path_, true);
    if (!status) return false;
    if (!fs::exists(*status)) return true;
    if (fs::is_directory(*status)) return false;  // not a settings file; leave it alone
    std::error_code ec;
    fs::remove(path_, ec);
    const auto after = Status(path_, true);
    return after && !fs::exists(*after);
}

}  // namespace nolv::settings
