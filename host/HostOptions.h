#pragma once

// korvex-host's command line, read with the conventions of the coreutils
// *sum tools: getopt_long's option syntax, and coreutils' wording for what
// is wrong.

#include <optional>
#include <string>
#include <vector>

struct Options {
    std::string PluginPath;
    std::vector<std::string> Algorithms; // each -a, in the order given
    std::vector<std::string> Operands;
    unsigned Jobs = 1;
    bool Check = false;
    bool Warn = false;
    bool Strict = false;
    bool Quiet = false;
    bool Status = false;
    bool IgnoreMissing = false;
    bool Tag = false;          // by default with -a, as cksum -a does
    bool Binary = false;       // -b: names marked with '*'; -t (the default) with a blank
    bool BinaryOrText = false; // either was given
    bool Zero = false;
    bool Info = false;
    bool List = false;
    bool Progress = false;
    bool Help = false;
    bool Version = false;
};

extern const char Usage[];

// Fills Parsed from the program's arguments (ProgramArguments), or gives the
// reason of a usage error.
std::optional<std::string> ParseOptions(const std::vector<std::string>& Arguments, Options& Parsed);
