#include "HostOptions.h"

#include "AnsiNames.h"

#include <getopt.h>

#include <cstdlib>
#include <functional>
#include <string_view>

namespace {

// The usage text and the message for a bad -j spell this limit out, so they have to change with
// it.
constexpr unsigned MostJobs = 1024;

// Values of the options that have no short form.
enum LongOnly {
    // Starts above every character value, so that no code here equals a short option's letter.
    // ParseOptions relies on 256 as the border between the two.
    PluginOption = 256,
    StrictOption,
    QuietOption,
    StatusOption,
    IgnoreMissingOption,
    TagOption,
    UntaggedOption,
    InfoOption,
    ListOption,
    ProgressOption,
    HelpOption,
    VersionOption
};

// In coreutils' order, which an ambiguous option's message follows.
const option LongOptions[] = {
    {"algorithm", required_argument, nullptr, 'a'},
    {"plugin", required_argument, nullptr, PluginOption},
    {"binary", no_argument, nullptr, 'b'},
    {"check", no_argument, nullptr, 'c'},
    {"warn", no_argument, nullptr, 'w'},
    {"quiet", no_argument, nullptr, QuietOption},
    {"status", no_argument, nullptr, StatusOption},
    {"strict", no_argument, nullptr, StrictOption},
    {"ignore-missing", no_argument, nullptr, IgnoreMissingOption},
    {"tag", no_argument, nullptr, TagOption},
    {"untagged", no_argument, nullptr, UntaggedOption},
    {"text", no_argument, nullptr, 't'},
    {"zero", no_argument, nullptr, 'z'},
    {"progress", no_argument, nullptr, ProgressOption},
    {"info", no_argument, nullptr, InfoOption},
    {"list", no_argument, nullptr, ListOption},
    {"help", no_argument, nullptr, HelpOption},
    {"version", no_argument, nullptr, VersionOption},
    {nullptr, 0, nullptr, 0},
};

// A leading ':' has missing arguments reported apart from unknown options.
constexpr char ShortOptions[] = ":a:bcwtzj:";

// The digit test keeps out the signs and blanks that strtoul would take, and the length test keeps
// the number far from overflow. "0008" gives 8, "1025" fails the range and "01024" is too long.
std::optional<unsigned> ParseJobs(const std::string& Count) {
    if (Count.empty() || Count.size() > 4 || Count.find_first_not_of("0123456789") != std::string::npos)
        return std::nullopt;
    const unsigned long Jobs = std::strtoul(Count.c_str(), nullptr, 10);
    if (Jobs < 1 || Jobs > MostJobs) return std::nullopt;
    return unsigned(Jobs);
}

// "--name" of a long option as written, without any "=value".
std::string LongName(const char* Arg) {
    // "--algorithm=x" gives "--algorithm"; without a '=', find gives npos and the whole argument
    // stays.
    const std::string Written = Arg;
    return Written.substr(0, Written.find('='));
}

// The full name of the long option that Arg gives, as glibc names it in its
// messages, an abbreviation too; "--name" as written when none matches.
std::string FullLongName(const char* Arg) {
    const std::string Written = LongName(Arg);
    const option* Found = nullptr;
    for (const option* Each = LongOptions; Each->name; ++Each) {
        const std::string Name = std::string("--") + Each->name;
        if (Name == Written) return Name;
        if (Name.rfind(Written, 0) == 0) Found = Found ? nullptr : Each;
    }
    return Found ? std::string("--") + Found->name : Written;
}

// getopt_long's own messages name the program by argv[0] and differ between
// C libraries, so the reasons are worded here, as glibc words them.
std::string UnknownLongOption(const char* Arg) {
    // getopt_long takes an abbreviation that fits one option, so what comes here fits none or
    // several. "--st" is a prefix of status and strict, and both are listed in the table's order.
    const std::string Name = LongName(Arg).substr(2);
    std::string Matches;
    int Count = 0;
    for (const option* Each = LongOptions; Each->name; ++Each)
        if (std::string(Each->name).rfind(Name, 0) == 0) {
            Matches += std::string(" '--") + Each->name + "'";
            ++Count;
        }
    if (Count > 1) return "option '--" + Name + "' is ambiguous; possibilities:" + Matches;
    return "unrecognized option '" + std::string(Arg) + "'";
}

// The first option given of those that are meaningful only with --check.
std::optional<std::string> CheckOnlyOptionWithout(const Options& Parsed) {
    // First means first in this table, not on the command line: "--strict --ignore-missing"
    // without --check is told as ignore-missing.
    const std::pair<bool, const char*> CheckOnly[] = {{Parsed.IgnoreMissing, "ignore-missing"},
                                                      {Parsed.Status, "status"},
                                                      {Parsed.Warn, "warn"},
                                                      {Parsed.Quiet, "quiet"},
                                                      {Parsed.Strict, "strict"}};
    for (const auto& [Given, Name] : CheckOnly)
        if (Given) return std::string("the --") + Name + " option is meaningful only when verifying checksums";
    return std::nullopt;
}

// Options that do not go together, worded as coreutils words its own.
std::optional<std::string> ConflictIn(const Options& Parsed, std::optional<bool> Tagged, bool TextAfterTag) {
    if (!Parsed.PluginPath.empty() && !Parsed.Algorithms.empty())
        return "the --plugin and --algorithm options cannot be used together";
    if (Tagged == false && Parsed.Algorithms.size() > 1) return "the --untagged option takes one --algorithm at most";
    if (Parsed.List && !Parsed.Operands.empty()) return "extra operand '" + AsGiven(Parsed.Operands[0]) + "'";
    if (Tagged == true && TextAfterTag) return "--tag does not support --text mode";
    if (!Parsed.Check) return CheckOnlyOptionWithout(Parsed);
    if (Tagged == true) return "the --tag option is meaningless when verifying checksums";
    if (Tagged == false) return "the --untagged option is meaningless when verifying checksums";
    if (Parsed.Zero) return "the --zero option is not supported when verifying checksums";
    if (Parsed.BinaryOrText) return "the --binary and --text options are meaningless when verifying checksums";
    if (Parsed.List) return "the --list option is meaningless when verifying checksums";
    if (Parsed.Algorithms.size() > 1) return "only one --algorithm may be given when verifying checksums";
    return std::nullopt;
}

} // namespace

const char Usage[] = "Usage: korvex-host [OPTION]... [FILE]...\n"
                     "       korvex-host [OPTION]... -c [LIST]...\n"
                     "Print the digest of each FILE, computed by a Korvex hash plug-in, as\n"
                     "\"<digest>  <file>\"; or check the digests listed in each LIST, a tagged\n"
                     "line with the plug-in that its tag names. With no FILE or LIST, or when it\n"
                     "is -, read standard input; a list's lines name files, - too.\n"
                     "\n"
                     "  -a, --algorithm NAME  hash with the plug-in whose Init gives NAME (in any case),\n"
                     "                          in BSD-style lines; more than once, a line for each\n"
                     "      --plugin PATH     load the plug-in at PATH (default: the plug-in named GOST)\n"
                     "  -b, --binary          mark each name with '*' (files are read alike either way)\n"
                     "  -c, --check           read digests from the LISTs and check them\n"
                     "  -j N                  hash with N threads (1 to 1024); output stays in the order given\n"
                     "      --tag             print BSD-style lines: \"<name> (<file>) = <digest>\"\n"
                     "      --untagged        print \"<digest>  <file>\" lines, with one --algorithm too\n"
                     "  -t, --text            mark each name with a blank (the default)\n"
                     "  -z, --zero            end each output line with NUL, not newline, and do not escape names\n"
                     "      --progress        show how far the work has got on standard error, when it is a terminal\n"
                     "\n"
                     "With --check:\n"
                     "      --ignore-missing  do not fail or report status for missing files\n"
                     "      --quiet           do not print OK for each file that checks out\n"
                     "      --status          print nothing; the exit status tells\n"
                     "      --strict          fail on badly formatted lines\n"
                     "  -w, --warn            warn about each badly formatted line\n"
                     "\n"
                     "      --list            print the plug-ins found: name, digest length, file\n"
                     "      --info            print the chosen plug-in's path and what its Init reports\n"
                     "      --help            print this help\n"
                     "      --version         print the version\n"
                     "\n"
                     "The plug-ins are those of the folder beside this program, or once installed of\n"
                     "its installed plug-in folder.\n"
                     "\n"
                     "Exit status: 0 when all went well, 1 when a file could not be hashed, a\n"
                     "digest did not match or the output could not be written, 2 on a usage\n"
                     "error or a plug-in that cannot be found or loaded.\n";

std::optional<std::string> ParseOptions(const std::vector<std::string>& Arguments, Options& Parsed) {
    // getopt reads C strings, in which a name that cannot be named would be
    // empty: it reads each as given, and what it takes from one is marked again.
    std::vector<std::string> Given;
    std::vector<char*> Pointers;
    for (const std::string& Each : Arguments) Given.push_back(AsGiven(Each));
    for (std::string& Each : Given) Pointers.push_back(Each.data());
    Pointers.push_back(nullptr);
    const int Argc = int(Given.size());
    char** const Argv = Pointers.data();
    const auto Kept = [&](const char* Text) {
        for (std::size_t i = 0; i < Given.size(); ++i)
            if (const std::less<const char*> Before; CannotBeNamed(Arguments[i]) && !Before(Text, Given[i].data()) &&
                                                     !Before(Given[i].data() + Given[i].size(), Text))
                return '\0' + std::string(Text);
        return std::string(Text);
    };
    opterr = 0;
    optind = 1;
    std::optional<bool> Tagged; // --tag or --untagged, the last one given
    // As in coreutils, --tag means binary mode, and a --text after it asks
    // for a mark that tagged lines cannot carry.
    bool TextAfterTag = false;
    for (int Option; (Option = getopt_long(Argc, Argv, ShortOptions, LongOptions, nullptr)) != -1;) {
        switch (Option) {
        case 'a': Parsed.Algorithms.push_back(Kept(optarg)); break;
        case PluginOption:
            Parsed.PluginPath = Kept(optarg);
            if (Parsed.PluginPath.empty()) return "the plug-in path is empty";
            break;
        case 'b':
        case 't':
            // The last one given holds. On GNU systems text and binary
            // read alike: only the mark in the output differs.
            Parsed.Binary = Option == 'b';
            Parsed.BinaryOrText = true;
            TextAfterTag = !Parsed.Binary;
            break;
        case 'c': Parsed.Check = true; break;
        // Of --warn, --quiet and --status the last one given holds, as in coreutils.
        case 'w': Parsed.Warn = true, Parsed.Quiet = false, Parsed.Status = false; break;
        case 'z': Parsed.Zero = true; break;
        case 'j': {
            const std::optional<unsigned> Jobs = ParseJobs(optarg);
            if (!Jobs) return "invalid number of jobs: '" + std::string(optarg) + "' (1 to 1024)";
            Parsed.Jobs = *Jobs;
            break;
        }
        case StrictOption: Parsed.Strict = true; break;
        case QuietOption: Parsed.Quiet = true, Parsed.Warn = false, Parsed.Status = false; break;
        case StatusOption: Parsed.Status = true, Parsed.Warn = false, Parsed.Quiet = false; break;
        case IgnoreMissingOption: Parsed.IgnoreMissing = true; break;
        case TagOption: Tagged = true, TextAfterTag = false; break;
        case UntaggedOption: Tagged = false; break;
        case InfoOption: Parsed.Info = true; break;
        case ListOption: Parsed.List = true; break;
        case ProgressOption: Parsed.Progress = true; break;
        // As in coreutils, these end the reading: what follows is not looked at.
        case HelpOption: Parsed.Help = true; return std::nullopt;
        case VersionOption: Parsed.Version = true; return std::nullopt;
        case ':':
            if (std::string_view(Argv[optind - 1]).substr(0, 2) != "--")
                return std::string("option requires an argument -- '") + char(optopt) + "'";
            return "option '" + FullLongName(Argv[optind - 1]) + "' requires an argument";
        default:
            if (optopt == 0) return UnknownLongOption(Argv[optind - 1]);
            // A short option's letter here belongs to its long name, given a value.
            if (optopt >= 256 || std::string_view(ShortOptions).find(char(optopt)) != std::string_view::npos)
                return "option '" + FullLongName(Argv[optind - 1]) + "' doesn't allow an argument";
            return std::string("invalid option -- '") + char(optopt) + "'";
        }
    }
    for (int i = optind; i < Argc; ++i) Parsed.Operands.push_back(Kept(Argv[i]));
    if (auto Reason = ConflictIn(Parsed, Tagged, TextAfterTag)) return Reason;
    Parsed.Tag = Tagged.value_or(!Parsed.Algorithms.empty());
    // With no file or list, standard input is read, as "sha256sum a | sha256sum -c" and
    // "cat a | sha256sum" do.
    if (Parsed.Operands.empty() && !Parsed.Info && !Parsed.List) Parsed.Operands.push_back("-");
    return std::nullopt;
}
