#include "cli/text.hpp"

#include <array>
#include <climits>

#include "cli/qt_part.hpp"

namespace nolv::cli::text {

namespace {

bool IsAscii(std::string_view s) {
    for (const char c : s)
        if (static_cast<unsigned char>(c) >= 0x80) return false;
    return true;
}

bool AsciiSpace(char32_t c) { return c == ' ' || (c >= '\t' && c <= '\r'); }

}  // namespace

std::u32string Decode(std::string_view s) {
    std::u32string out;
    out.reserve(s.size());
    for (std::size_t i = 0; i < s.size();) {
        const auto b = static_cast<unsigned char>(s[i]);
        if (b < 0x80) {
            out += char32_t(b);
            ++i;
            continue;
        }
        const int length = b >= 0xF0 && b < 0xF5 ? 4 : b >= 0xE0 ? 3 : b >= 0xC2 && b < 0xE0 ? 2 : 0;
        char32_t c = length == 4 ? b & 0x07 : length == 3 ? b & 0x0F : b & 0x1F;
        bool ok = length > 0 && i + static_cast<std::size_t>(length) <= s.size();
        for (int k = 1; ok && k < length; ++k) {
            const auto next = static_cast<unsigned char>(s[i + static_cast<std::size_t>(k)]);
            ok = (next & 0xC0) == 0x80;
            c = (c << 6) | (next & 0x3F);
        }
        if (ok && length == 3) ok = c >= 0x800 && (c < 0xD800 || c > 0xDFFF);
        if (ok && length == 4) ok = c >= 0x10000 && c <= 0x10FFFF;
        if (!ok) {
            out += char32_t(0xFFFD);
            ++i;
            continue;
        }
        out += c;
        i += static_cast<std::size_t>(length);
    }
    return out;
}

std::string Encode(std::u32string_view text) {
    std::string out;
    out.reserve(text.size());
    for (const char32_t c : text) {
        if (c < 0x80) {
            out += static_cast<char>(c);
        } else if (c < 0x800) {
            out += static_cast<char>(0xC0 | (c >> 6));
            out += static_cast<char>(0x80 | (c & 0x3F));
        } else if (c < 0x10000) {
            out += static_cast<char>(0xE0 | (c >> 12));
            out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (c & 0x3F));
        } else {
            out += static_cast<char>(0xF0 | (c >> 18));
            out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
            out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (c & 0x3F));
        }
    }
    return out;
}

std::string Nfkc(std::string_view s) {
    if (IsAscii(s)) return std::string(s);
    const QtPart* qt = LoadQtPart();
    return qt ? qt->nfkc(s, false) : std::string(s);
}

std::string NfkcFolded(std::string_view s) {
    if (IsAscii(s)) {
        std::string out(s);
        for (char& c : out)
            if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
        return out;
    }
    const QtPart* qt = LoadQtPart();
    return qt ? qt->nfkc(s, true) : std::string(s);
}

bool IsSpace(char32_t c) {
    if (c < 0x80) return AsciiSpace(c);
    const QtPart* qt = LoadQtPart();
    return qt ? qt->isSpace(c) : c == 0x85 || c == 0xA0 || c == 0x3000;
}

bool IsDigit(char32_t c) {
    if (c < 0x80) return c >= '0' && c <= '9';
    const QtPart* qt = LoadQtPart();
    return qt && qt->isDigit(c);
}

bool IsLetter(char32_t c) {
    if (c < 0x80) return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
    const QtPart* qt = LoadQtPart();
    return qt && qt->isLetter(c);
}

bool IsDash(char32_t c) {
    if (c < 0x80) return c == '-';
    const QtPart* qt = LoadQtPart();
    return qt && qt->isDash(c);
}

std::u32string Trimmed(std::u32string_view t) {
    std::size_t start = 0;
    std::size_t end = t.size();
    while (start < end && IsSpace(t[start])) ++start;
    while (end > start && IsSpace(t[end - 1])) --end;
    return std::u32string(t.substr(start, end - start));
}

std::string Trimmed(std::string_view s) {
    if (IsAscii(s)) {
        std::size_t start = 0;
        std::size_t end = s.size();
        while (start < end && AsciiSpace(static_cast<unsigned char>(s[start]))) ++start;
        while (end > start && AsciiSpace(static_cast<unsigned char>(s[end - 1]))) --end;
        return std::string(s.substr(start, end - start));
    }
    return Encode(Trimmed(Decode(s)));
}

void AppendPlainInPlace(std::string& out, std::string_view utf8) {
    // What stops the copy: a blank (0x20, tab) or the first byte of U+3000 or U+FF1A.
    static constexpr auto kStop = [] {
        std::array<bool, 256> t{};
        t[' '] = t['\t'] = t[0xE3] = t[0xEF] = true;
        return t;
    }();
    const auto stops = [](char c) { return kStop[static_cast<unsigned char>(c)]; };
    // The text never grows: a run of blanks gives at most one, "：" (3 bytes) one.
    const std::size_t start = out.size();
    out.resize(start + utf8.size());
    char* const first = out.data() + start;
    char* to = first;
    const char* at = utf8.data();
    const char* const end = at + utf8.size();
    bool blank = false;  // a blank waits to be written before the next character
    while (at < end) {
        const char c = *at;
        if (c == ' ' || c == '\t') {
            blank = true;
            ++at;
            continue;
        }
        if (c == '\xE3' && end - at >= 3 && at[1] == '\x80' && at[2] == '\x80') {  // U+3000
            blank = true;
            at += 3;
            continue;
        }
        if (c == '\xEF' && end - at >= 3 && at[1] == '\xBC' && at[2] == '\x9A') {  // U+FF1A, no blank before it
            blank = false;
            *to++ = ':';
            at += 3;
            continue;
        }
        if (blank && to != first) *to++ = ' ';
        blank = false;
        // This character and those up to the next stop go as they are.
        do *to++ = *at++;
        while (at < end && !stops(*at));
    }
    out.resize(static_cast<std::size_t>(to - out.data()));
}

bool ToLongLong(std::string_view text, long long& out, int base) {
    const std::string t = Trimmed(text);
    std::size_t i = 0;
    bool negative = false;
    if (i < t.size() && (t[i] == '+' || t[i] == '-')) negative = t[i++] == '-';
    if (i == t.size()) return false;
    unsigned long long value = 0;
    const unsigned long long limit = negative ? static_cast<unsigned long long>(LLONG_MAX) + 1 : LLONG_MAX;
    for (; i < t.size(); ++i) {
        const char c = t[i];
        int digit = -1;
        if (c >= '0' && c <= '9')
            digit = c - '0';
        else if (c >= 'a' && c <= 'z')
            digit = c - 'a' + 10;
        else if (c >= 'A' && c <= 'Z')
            digit = c - 'A' + 10;
        if (digit < 0 || digit >= base) return false;
        if (value > (limit - static_cast<unsigned long long>(digit)) / static_cast<unsigned long long>(base))
            return false;
        value = value * static_cast<unsigned long long>(base) + static_cast<unsigned long long>(digit);
    }
    out = negative ? static_cast<long long>(0ULL - value) : static_cast<long long>(value);
    return true;
}

}  // namespace nolv::cli::text
