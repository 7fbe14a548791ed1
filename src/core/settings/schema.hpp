#pragma once
// Every section and key of the settings file "nolv_m.ini", and the reading and
// writing of each value. Nothing else names a section or a key.
//
//   [Main]       ForeView  "1" always on top, "0" not; absent until first changed
//                Language  "ja" Japanese, "en" English; absent (or anything else): the
//                user's interface language decides (Japanese for Japanese, else English)
//   [Sequencer]  Name, Path  the user's sequencer: menu caption and program file
//   [Korvex]     Name, Path  the external editor
//   [Midi]       Port, System  the chosen MIDI output ("ALSA" or "JACK"); absent: none
//                InPort, InSystem  the chosen MIDI input, the same way
//                Audition  "1" every value change is sent at once, "0" not
//                GapMs  milliseconds after an ordinary message before the next one of
//                those sent together or saved in a .mid (20 when absent)
//                ResetGapMs  the longer gap instead, after GS Reset, GM System On and
//                an insertion type message (50 when absent); both held to 0-1000
//                DeviceId  the module's device ID, hexadecimal 10-1F or 7F (10 when
//                absent or not one a module answers to)
//                ReplyTimeoutMs  how long a reply of the module is waited for when
//                reading it (300 when absent; held to 50-5000)
//                Controllers  hardware knobs bound to Effect Setup rows:
//                "ROW=CHANNEL:CONTROLLER;…", e.g. "param3=1:74;reverb=1:91" (absent: none)
//   [Window]     Left, Top  where the main window was when it was last closed
//                Tab  the tab it showed (0 Insertion, 1 System, 2 Ins.Sub)
//                InsCategory, InsType, InsParameter  positions in the Insertion lists
//                SysEffect  the System tab's effect (1 reverb, 2 chorus, 3 delay, 4 EQ, 0 none)
//                all absent until the window is first closed; absent: as at a first start

#include <array>
#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <string_view>

#include "core/gs/bytes.hpp"
#include "core/gs/data_set.hpp"
#include "core/gs/timing.hpp"
#include "core/settings/ini.hpp"

namespace nolv::settings {

struct Key {
    std::string_view section;
    std::string_view name;
};

inline constexpr Key kForeView{"Main", "ForeView"};

// The two tools whose program the user picks.
enum class Tool : std::uint8_t { Sequencer, Korvex };

constexpr Key ToolNameKey(Tool tool) { return {tool == Tool::Korvex ? "Korvex" : "Sequencer", "Name"}; }
constexpr Key ToolPathKey(Tool tool) { return {tool == Tool::Korvex ? "Korvex" : "Sequencer", "Path"}; }

inline std::string Read(const IniFile& ini, Key key) { return ini.ReadString(key.section, key.name); }
// Whether the key and value can be stored at all (no line break, for example).
inline bool CanStore(Key key, std::string_view value) { return IniFile::CanStore(key.section, key.name, value); }
inline bool Write(IniFile& ini, Key key, std::string_view value) {
    return ini.WriteString(key.section, key.name, value);
}
// Several keys in one replacement of the file: all of them or none.
struct Setting {
    Key key;
    std::string_view value;
};
template <std::size_t N>
IniFile::WriteStatus WriteAll(IniFile& ini, const std::array<Setting, N>& values) {
    std::array<IniFile::Entry, N> entries;
    for (std::size_t i = 0; i < N; ++i) entries[i] = {values[i].key.section, values[i].key.name, values[i].value};
    return ini.Write(entries);
}

// The always-on-top flag as the program holds it (16 bits); a stored number it
// cannot hold counts as off.
constexpr std::int16_t ForeViewFlagFrom(long long stored) {
    if (stored < std::numeric_limits<std::int16_t>::min() || stored > std::numeric_limits<std::int16_t>::max())
        return 0;
    return static_cast<std::int16_t>(stored);
}

static_assert(ForeViewFlagFrom(2) == 2 && ForeViewFlagFrom(-1) == -1 && ForeViewFlagFrom(65537) == 0);

inline std::int16_t ReadForeView(const IniFile& ini) {
    return ForeViewFlagFrom(ini.ReadInt(kForeView.section, kForeView.name, 0));
}

inline std::string_view ForeViewText(bool on) { return on ? "1" : "0"; }

// The language of the windows, read at start-up.
inline constexpr Key kLanguage{"Main", "Language"};
enum class Language : std::uint8_t { Japanese, English };

// "ja" or "en" in either case; anything else is no choice.
constexpr std::optional<Language> LanguageFrom(std::string_view stored) {
    if (stored.size() != 2) return std::nullopt;
    const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
    const char first = lower(stored[0]), second = lower(stored[1]);
    if (first == 'j' && second == 'a') return Language::Japanese;
    if (first == 'e' && second == 'n') return Language::English;
    return std::nullopt;
}

static_assert(LanguageFrom("ja") == Language::Japanese && LanguageFrom("EN") == Language::English &&
              !LanguageFrom("") && !LanguageFrom("de") && !LanguageFrom("english"));

inline std::optional<Language> ReadLanguage(const IniFile& ini) { return LanguageFrom(Read(ini, kLanguage)); }
inline std::string_view LanguageText(Language language) { return language == Language::English ? "en" : "ja"; }

inline constexpr Key kMidiPort{"Midi", "Port"};
inline constexpr Key kMidiSystem{"Midi", "System"};
inline constexpr Key kMidiAudition{"Midi", "Audition"};
inline constexpr Key kMidiGap{"Midi", "GapMs"};
inline constexpr Key kMidiResetGap{"Midi", "ResetGapMs"};

// A gap as stored, held to 0..1000 ms so a typo cannot stall sending for minutes.
constexpr int GapFrom(long long stored) { return stored < 0 ? 0 : stored > 1000 ? 1000 : static_cast<int>(stored); }

static_assert(GapFrom(-5) == 0 && GapFrom(20) == 20 && GapFrom(99999) == 1000);

inline gs::SendGaps ReadSendGaps(const IniFile& ini) {
    const gs::SendGaps defaults;
    return {GapFrom(ini.ReadInt(kMidiGap.section, kMidiGap.name, defaults.normalMs)),
            GapFrom(ini.ReadInt(kMidiResetGap.section, kMidiResetGap.name, defaults.afterResetMs))};
}

// The saved MIDI output: its name and whether it is a JACK port (else ALSA);
// nothing when none is saved.
struct SavedPort {
    std::string name;
    bool jack = false;
    friend bool operator==(const SavedPort&, const SavedPort&) = default;
};
inline std::optional<SavedPort> ReadMidiPort(const IniFile& ini) {
    std::string name = Read(ini, kMidiPort);
    if (name.empty()) return std::nullopt;
    return SavedPort{std::move(name), Read(ini, kMidiSystem) == "JACK"};
}

inline constexpr Key kMidiControllers{"Midi", "Controllers"};

inline constexpr Key kMidiInPort{"Midi", "InPort"};
inline constexpr Key kMidiInSystem{"Midi", "InSystem"};
inline std::optional<SavedPort> ReadMidiInPort(const IniFile& ini) {
    std::string name = Read(ini, kMidiInPort);
    if (name.empty()) return std::nullopt;
    return SavedPort{std::move(name), Read(ini, kMidiInSystem) == "JACK"};
}

inline constexpr Key kMidiDeviceId{"Midi", "DeviceId"};
// "10"-"1F" or "7F", with or without 0x, any case; anything else is the default.
inline std::uint8_t DeviceIdFrom(std::string_view stored) {
    if (stored.size() > 2 && stored[0] == '0' && (stored[1] == 'x' || stored[1] == 'X')) stored.remove_prefix(2);
    if (stored.empty() || stored.size() > 2) return gs::kDefaultDeviceId;
    int id = 0;
    for (const char c : stored) {
        const int digit = gs::HexDigit(c);
        if (digit < 0) return gs::kDefaultDeviceId;
        id = id * 16 + digit;
    }
    return gs::IsValidDeviceId(id) ? static_cast<std::uint8_t>(id) : gs::kDefaultDeviceId;
}
inline std::uint8_t ReadDeviceId(const IniFile& ini) { return DeviceIdFrom(Read(ini, kMidiDeviceId)); }

inline constexpr Key kMidiReplyTimeout{"Midi", "ReplyTimeoutMs"};
inline constexpr int kDefaultReplyTimeoutMs = 300;
constexpr int ReplyTimeoutFrom(long long stored) {
    return stored < 50 ? 50 : stored > 5000 ? 5000 : static_cast<int>(stored);
}
static_assert(ReplyTimeoutFrom(10) == 50 && ReplyTimeoutFrom(300) == 300 && ReplyTimeoutFrom(99999) == 5000);
inline int ReadReplyTimeoutMs(const IniFile& ini) {
    return ReplyTimeoutFrom(ini.ReadInt(kMidiReplyTimeout.section, kMidiReplyTimeout.name, kDefaultReplyTimeoutMs));
}

inline bool ReadAudition(const IniFile& ini) { return ini.ReadInt(kMidiAudition.section, kMidiAudition.name, 0) == 1; }
inline std::string_view AuditionText(bool on) { return on ? "1" : "0"; }

// The main window as it was last closed.
inline constexpr Key kWindowLeft{"Window", "Left"};
inline constexpr Key kWindowTop{"Window", "Top"};
inline constexpr Key kWindowTab{"Window", "Tab"};
inline constexpr Key kWindowInsCategory{"Window", "InsCategory"};
inline constexpr Key kWindowInsType{"Window", "InsType"};
inline constexpr Key kWindowInsParameter{"Window", "InsParameter"};
inline constexpr Key kWindowSysEffect{"Window", "SysEffect"};

// Each value absent when it is not stored (or not a number the window can use).
struct WindowState {
    std::optional<int> left, top;
    std::optional<int> tab, insCategory, insType, insParameter, sysEffect;
    friend bool operator==(const WindowState&, const WindowState&) = default;
};

inline std::optional<int> ReadOptionalInt(const IniFile& ini, Key key) {
    constexpr long long kAbsent = std::numeric_limits<long long>::min();
    const long long stored = ini.ReadInt(key.section, key.name, kAbsent);
    if (stored < std::numeric_limits<int>::min() || stored > std::numeric_limits<int>::max()) return std::nullopt;
    return static_cast<int>(stored);
}

inline WindowState ReadWindowState(const IniFile& ini) {
    return {ReadOptionalInt(ini, kWindowLeft),     ReadOptionalInt(ini, kWindowTop),
            ReadOptionalInt(ini, kWindowTab),      ReadOptionalInt(ini, kWindowInsCategory),
            ReadOptionalInt(ini, kWindowInsType),  ReadOptionalInt(ini, kWindowInsParameter),
            ReadOptionalInt(ini, kWindowSysEffect)};
}

// Writes every value of the state (all in one replacement); absent ones are written empty.
inline IniFile::WriteStatus WriteWindowState(IniFile& ini, const WindowState& state) {
    auto text = [](const std::optional<int>& v) { return v ? std::to_string(*v) : std::string(); };
    const std::array<std::string, 7> values{text(state.left),        text(state.top),     text(state.tab),
                                            text(state.insCategory), text(state.insType), text(state.insParameter),
                                            text(state.sysEffect)};
    return WriteAll(ini, std::array<Setting, 7>{{{kWindowLeft, values[0]},
                                                 {kWindowTop, values[1]},
                                                 {kWindowTab, values[2]},
                                                 {kWindowInsCategory, values[3]},
                                                 {kWindowInsType, values[4]},
                                                 {kWindowInsParameter, values[5]},
                                                 {kWindowSysEffect, values[6]}}});
}

}  // namespace nolv::settings
