// korvex-host: a stand-in for the Korvex host. It loads a hash plug-in by
// path, asks Init for the digest length and hashes files through GetHash.

#include "ChecksumLines.h"
#include "OrderedWork.h"
#include "OutputErrors.h"
#include "PluginLoader.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace {

constexpr int UsageStatus = 2;
constexpr unsigned MostJobs = 1024;

const char Usage[] = "Usage: korvex-host [OPTION]... FILE...\n"
                     "       korvex-host [OPTION]... -c LIST...\n"
                     "Print the digest of each FILE, computed by a Korvex hash plug-in, as\n"
                     "\"<digest>  <file>\"; or check the digests listed in each LIST (- reads\n"
                     "standard input).\n"
                     "\n"
                     "  --plugin PATH  load the plug-in at PATH (default: Korvex_GOST beside this program)\n"
                     "  -c, --check    read digests from the LISTs and check them\n"
                     "  -j N           hash with N threads (1 to 1024); output stays in the order given\n"
                     "  -w, --warn     with --check, warn about each badly formatted line\n"
                     "      --strict   with --check, fail on badly formatted lines\n"
                     "      --info     print the plug-in's path and what its Init reports\n"
                     "      --help     print this help\n"
                     "\n"
                     "Exit status: 0 when all went well, 1 when a file could not be hashed, a\n"
                     "digest did not match or the output could not be written, 2 on a usage\n"
                     "error or a plug-in that cannot be loaded.\n";

struct Options {
    std::string PluginPath;
    std::vector<std::string> Operands;
    unsigned Jobs = 1;
    bool Check = false;
    bool Warn = false;
    bool Strict = false;
    bool Info = false;
    bool Help = false;
};

// A usage error: its reason, then where to find help, as coreutils does.
int UsageError(const std::string& Reason) {
    std::fprintf(stderr, "korvex-host: %s\nTry 'korvex-host --help' for more information.\n", Reason.c_str());
    return UsageStatus;
}

std::optional<unsigned> ParseJobs(const std::string& Count) {
    char* End = nullptr;
    errno = 0;
    const unsigned long Jobs = std::strtoul(Count.c_str(), &End, 10);
    if (Count.empty() || Count[0] == '-' || *End || errno || Jobs < 1 || Jobs > MostJobs) return std::nullopt;
    return unsigned(Jobs);
}

// Fills Parsed, or gives the reason of a usage error.
std::optional<std::string> ParseOptions(int Argc, char** Argv, Options& Parsed) {
    bool OptionsEnded = false;
    for (int i = 1; i < Argc; ++i) {
        const std::string Arg = Argv[i];
        const bool HasValue = i + 1 < Argc;
        if (OptionsEnded || Arg == "-" || Arg.empty() || Arg[0] != '-') Parsed.Operands.push_back(Arg);
        else if (Arg == "--") OptionsEnded = true;
        else if (Arg == "--plugin" || Arg.rfind("--plugin=", 0) == 0) {
            if (Arg == "--plugin" && !HasValue) return "option '--plugin' requires an argument";
            Parsed.PluginPath = Arg == "--plugin" ? Argv[++i] : Arg.substr(9);
            if (Parsed.PluginPath.empty()) return "the plug-in path is empty";
        } else if (Arg == "--check") Parsed.Check = true;
        else if (Arg == "--warn") Parsed.Warn = true;
        else if (Arg == "--strict") Parsed.Strict = true;
        else if (Arg == "--info") Parsed.Info = true;
        else if (Arg == "--help") Parsed.Help = true;
        else if (Arg.rfind("--", 0) == 0) return "unrecognized option '" + Arg + "'";
        else
            // A cluster of short options, as -cw or -j4.
            for (std::size_t At = 1; At < Arg.size(); ++At) {
                const char Letter = Arg[At];
                if (Letter == 'c') Parsed.Check = true;
                else if (Letter == 'w') Parsed.Warn = true;
                else if (Letter == 'j') {
                    if (At + 1 == Arg.size() && !HasValue) return "option requires an argument -- 'j'";
                    const std::string Count = At + 1 < Arg.size() ? Arg.substr(At + 1) : Argv[++i];
                    const std::optional<unsigned> Jobs = ParseJobs(Count);
                    if (!Jobs) return "invalid number of jobs: '" + Count + "' (1 to 1024)";
                    Parsed.Jobs = *Jobs;
                    break;
                } else return std::string("invalid option -- '") + Letter + "'";
            }
    }
    if (Parsed.Operands.empty() && !Parsed.Info && !Parsed.Help) return "missing file operand";
    return std::nullopt;
}

// Standard output, with the first write error kept for the exit.
struct Output {
    int Error = 0;
    bool Failed = false;
    bool ReaderGone = false;
};

void NoteFailure(Output& Out) {
    if (!Out.Failed) {
        Out.Error = errno;
        Out.ReaderGone = ReaderWentAway(Out.Error);
    }
    Out.Failed = true;
}

void Emit(Output& Out, const std::string& Line) {
    if (std::fputs(Line.c_str(), stdout) < 0 || std::fputc('\n', stdout) < 0) NoteFailure(Out);
}

// Before anything goes to standard error, so that the two stay in order.
void Flush(Output& Out) {
    if (std::fflush(stdout) != 0) NoteFailure(Out);
}

// Flushes, and says what went wrong if anything did: status 1, or 0.
int CloseOutput(Output& Out) {
    Flush(Out);
    if (!Out.Failed && !std::ferror(stdout)) return 0;
    if (Out.ReaderGone) return 1;
    if (Out.Error)
        std::fprintf(stderr, "korvex-host: write error: %s\n", std::strerror(Out.Error));
    else
        std::fputs("korvex-host: write error\n", stderr);
    return 1;
}

struct Hasher {
    Plugin Loaded;
    int DigestLength;

    HashResult Hash(const std::string& Name) const {
        std::vector<char> Dest(std::size_t(DigestLength) + 1, '\0');
        const int Written = Loaded.GetHash(Name.c_str(), Dest.data(), DigestLength);
        if (Written <= 0 || Written > DigestLength) return std::nullopt;
        return std::string(Dest.data(), std::size_t(Written));
    }
};

void CannotHash(Output& Out, const std::string& Name) {
    Flush(Out);
    std::fprintf(stderr, "korvex-host: %s: cannot hash\n", PrintedName(Name).c_str());
}

void StartQueue(WorkQueue& Queue, const Hasher& H, unsigned Jobs) {
    Queue.HashFile = [&H](const std::string& Name) { return H.Hash(Name); };
    StartWork(Queue, Jobs);
}

int HashFiles(const Hasher& H, const Options& Opts, Output& Out) {
    int Status = 0;
    WorkQueue Queue;
    Queue.Deliver = [&](const WorkItem& Item, const HashResult& Digest) {
        if (!Digest) {
            CannotHash(Out, Item.Name);
            Status = 1;
            return;
        }
        Emit(Out, FormatChecksumLine(*Digest, Item.Name));
    };
    StartQueue(Queue, H, Opts.Jobs);
    for (const std::string& Name : Opts.Operands) GiveWork(Queue, {Name, "", 0});
    FinishWork(Queue);
    return Status;
}

// One line without its line end; false at the end of the list or on a read
// error, which ferror then tells.
bool ReadLine(std::FILE* In, std::string& Line) {
    Line.clear();
    int C;
    while ((C = std::getc(In)) != EOF && C != '\n') Line += char(C);
    return C == '\n' || (C == EOF && !Line.empty() && !std::ferror(In));
}

void Warning(std::size_t Count, const char* One, const char* Many) {
    if (Count) std::fprintf(stderr, "korvex-host: WARNING: %zu %s\n", Count, Count == 1 ? One : Many);
}

struct CheckCounts {
    std::size_t Proper = 0, Bad = 0, Mismatches = 0, Unreadable = 0;
};

// Checks one list, in the manner of sha256sum -c: read, hash and report line
// by line.
int CheckList(const Hasher& H, const Options& Opts, const std::string& ListName, Output& Out) {
    const bool FromStdin = ListName == "-";
    const std::string Shown = FromStdin ? "standard input" : PrintedName(ListName);
    std::FILE* List = FromStdin ? stdin : std::fopen(ListName.c_str(), "rb");
    if (!List) {
        // Where a folder does not even open, say what reading it would.
        std::error_code Ignored;
        if (std::filesystem::is_directory(ListName, Ignored))
            std::fprintf(stderr, "korvex-host: %s: read error: %s\n", Shown.c_str(), std::strerror(EISDIR));
        else
            std::fprintf(stderr, "korvex-host: %s: cannot read\n", Shown.c_str());
        return 1;
    }

    CheckCounts Counts;
    WorkQueue Queue;
    Queue.Deliver = [&](const WorkItem& Item, const HashResult& Digest) {
        if (!Item.Hash) {
            Flush(Out);
            std::fprintf(stderr, "korvex-host: %s: %zu: improperly formatted checksum line\n", Shown.c_str(),
                         Item.LineNumber);
            return;
        }
        if (!Digest) {
            CannotHash(Out, Item.Name);
            ++Counts.Unreadable;
        } else if (*Digest != Item.Expected)
            ++Counts.Mismatches;
        const char* Verdict = !Digest ? "FAILED open or read" : *Digest == Item.Expected ? "OK" : "FAILED";
        Emit(Out, PrintedName(Item.Name) + ": " + Verdict);
    };
    StartQueue(Queue, H, Opts.Jobs);
    std::size_t LineNumber = 0;
    for (std::string Line; ReadLine(List, Line);) {
        ++LineNumber;
        if (!Line.empty() && Line.back() == '\r') Line.pop_back();
        if (Line.empty() || Line[0] == '#') continue;
        if (auto Entry = ParseChecksumLine(Line, std::size_t(H.DigestLength))) {
            ++Counts.Proper;
            GiveWork(Queue, {std::move(Entry->Name), std::move(Entry->Digest), LineNumber});
            continue;
        }
        ++Counts.Bad;
        if (Opts.Warn) GiveWork(Queue, {"", "", LineNumber, false});
    }
    const bool ReadFailed = std::ferror(List);
    const int ReadError = errno;
    FinishWork(Queue);
    if (!FromStdin) std::fclose(List);

    Flush(Out);
    if (ReadFailed) {
        std::fprintf(stderr, "korvex-host: %s: read error%s%s\n", Shown.c_str(), ReadError ? ": " : "",
                     ReadError ? std::strerror(ReadError) : "");
        return 1;
    }
    if (Counts.Proper == 0) {
        std::fprintf(stderr, "korvex-host: %s: no properly formatted checksum lines found\n", Shown.c_str());
        return 1;
    }
    Warning(Counts.Bad, "line is improperly formatted", "lines are improperly formatted");
    Warning(Counts.Unreadable, "listed file could not be read", "listed files could not be read");
    Warning(Counts.Mismatches, "computed checksum did NOT match", "computed checksums did NOT match");
    return Counts.Mismatches || Counts.Unreadable || (Opts.Strict && Counts.Bad) ? 1 : 0;
}

int Run(const Options& Opts, Output& Out) {
    if (Opts.Help) {
        std::fputs(Usage, stdout);
        return 0;
    }
    // Only ever the plug-in beside the program, never one from the current folder.
    const std::string Path = Opts.PluginPath.empty() ? DefaultPluginPath() : Opts.PluginPath;
    if (Path.empty()) {
        std::fputs("korvex-host: cannot tell where this program is, so cannot find its plug-in; "
                   "name one with --plugin\n",
                   stderr);
        return UsageStatus;
    }
    Hasher H{};
    std::string Error;
    if (!LoadPlugin(Path, H.Loaded, Error)) {
        std::fprintf(stderr, "korvex-host: cannot load plug-in %s: %s\n", Path.c_str(), Error.c_str());
        return UsageStatus;
    }
    char Name[256] = {};
    H.DigestLength = H.Loaded.Init(Name, sizeof Name - 1);
    int Status = 0;
    if (H.DigestLength < 1 || H.DigestLength > 4096) {
        std::fprintf(stderr, "korvex-host: plug-in %s reports an unusable digest length %d\n", Path.c_str(),
                     H.DigestLength);
        Status = UsageStatus;
    } else {
        if (Opts.Info) Emit(Out, Path + "\n" + Name + " " + std::to_string(H.DigestLength));
        if (Opts.Check)
            for (const auto& List : Opts.Operands) Status = std::max(Status, CheckList(H, Opts, List, Out));
        else if (!Opts.Operands.empty())
            Status = HashFiles(H, Opts, Out);
    }
    Flush(Out);
    UnloadPlugin(H.Loaded);
    return Status;
}

} // namespace

int main(int Argc, char** Argv) {
    Options Opts;
    if (const std::optional<std::string> Reason = ParseOptions(Argc, Argv, Opts)) return UsageError(*Reason);
    Output Out;
    const int Status = Run(Opts, Out);
    return std::max(Status, CloseOutput(Out));
}
