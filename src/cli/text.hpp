#pragma once
// Text as the command line reads it: UTF-8 into characters and back, and the few
// Unicode operations names and values need (NFKC, case folding, blanks, digits,
// letters, dashes). Plain ASCII, what nearly every command line holds, is handled
// here; any other character by the Qt part (cli/qt_part.hpp), loaded only then.

#include <string>
#include <string_view>

namespace nolv::cli::text {

// UTF-8 to characters (a byte that starts no character is U+FFFD) and back.
std::u32string Decode(std::string_view utf8);
std::string Encode(std::u32string_view text);

// Unicode NFKC; the same, case folded.
std::string Nfkc(std::string_view utf8);
std::string NfkcFolded(std::string_view utf8);

bool IsSpace(char32_t c);
bool IsDigit(char32_t c);
bool IsLetter(char32_t c);
bool IsDash(char32_t c);  // a dash punctuation character

// Without blanks at either end.
std::string Trimmed(std::string_view utf8);
std::u32string Trimmed(std::u32string_view text);

// What AppendPlain (cli/common.hpp) appends, made in one pass over the bytes and
// written in place: decode prints millions of such texts.
void AppendPlainInPlace(std::string& out, std::string_view utf8);

// A whole number in the C locale, after blanks at either end: an optional sign and
// digits, nothing else; nothing when it is none or out of range.
bool ToLongLong(std::string_view text, long long& out, int base = 10);

}  // namespace nolv::cli::text
