#pragma once
// The options of nolv-cli, which of them a command takes, the help texts, and the
// command line read by the rules scripts have always relied on: "--name value",
// "--name=value", "-o value", "-oVALUE", "--" ends the options, "-" alone is a
// word; a word that starts with a minus sign and a digit ("-12dB", "-3") is a
// value, never an option.

#include <string>
#include <string_view>
#include <vector>

#include "cli/commands.hpp"

namespace nolv::cli {

struct Option {
    std::vector<std::string_view> names;  // a short name is one letter
    std::string_view description;
    std::string_view valueName;  // empty: a switch
    std::string_view last() const { return names.back(); }
};

// A command line read against a list of options.
class Parser {
public:
    void Add(const Option& o) { options_.push_back(&o); }
    // False on an unknown option or a missing or unexpected value (see errorText).
    bool Parse(const Args& args);
    const std::string& errorText() const { return error_; }
    bool isSet(const Option& o) const;
    std::string value(const Option& o) const;  // the last one given
    const Args& positional() const { return positional_; }

private:
    const Option* Find(std::string_view name) const;
    bool Found(std::string_view name);
    bool TakeValue(std::string_view name, const std::string& argument, std::size_t& i, const Args& args);

    std::vector<const Option*> options_;
    std::vector<std::pair<const Option*, std::string>> found_;
    std::vector<std::string> unknown_;
    Args positional_;
    std::string error_;
};

struct Options {
    Option help;
    Option version;
    Option json;
    Option syx;
    Option deviceId;
    Option mid;
    Option send;
    Option type;
    Option ppq;
    Option midStart;
    Option reset;
    Option controllers;
    Option asSetting;
    Option in;
    Option timeout;
    Option count;
    Option seconds;
    Option setup;
    Option preset;
    Option output;
    Option inPlace;
    Option dryRun;
    Option insertBar;
    Option from;
    Option loop;
    Option changesOnly;

    Options();
    // The options `command` takes (all of them for none), in the order of the help.
    std::vector<const Option*> For(const Command* command) const;
    void AddTo(Parser& p, const Command* command) const;
};

// 10-1F or 7F, hexadecimal, with or without 0x.
int ParseDeviceId(const std::string& text);
// A whole number in min..max for the option named.
long long ParseCount(const std::string& text, std::string_view option, long long min, long long max);

std::string ToolHelp(const Options& options);
std::string CommandHelp(const Command& c, const Options& options);

}  // namespace nolv::cli
