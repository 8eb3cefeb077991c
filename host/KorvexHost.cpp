// korvex-host: a stand-in for the Korvex host. It loads hash plug-ins, from
// its plug-in folder by the names that their Init gives or one by path, and
// hashes files through GetHash.

#include "AnsiNames.h"
#include "ChecksumLines.h"
#include "FileProblem.h"
#include "HostOptions.h"
#include "HostSystem.h"
#include "LineOutput.h"
#include "ListInput.h"
#include "OrderedWork.h"
#include "PluginCatalog.h"
#include "PluginFolder.h"
#include "Progress.h"
#include "StandardInput.h"
#include "TextRules.h"

#include <algorithm>
#include <cerrno>
#include <clocale>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace {

constexpr int UsageStatus = 2;

// A usage error: its reason, then where to find help, as coreutils does.
int UsageError(const std::string& Reason) {
    std::fprintf(stderr, "korvex-host: %s\nTry 'korvex-host --help' for more information.\n", Reason.c_str());
    return UsageStatus;
}

// Standard output, with the first write error kept for the exit, and the
// progress line, which shares standard error and maybe the screen.
struct Output {
    LineOutput Lines;
    bool ReaderGone = false;
    Progress Shown;
};

void NoteFailure(Output& Out) {
    if (!Out.ReaderGone) Out.ReaderGone = ReaderWentAway(Out.Lines.Error);
}

void Emit(Output& Out, std::string_view Line, std::string_view End = "\n") {
    if (Out.Shown.SharesScreen) ClearProgress(Out.Shown);
    const bool Failed = Out.Lines.Failed;
    AddLine(Out.Lines, Line, End);
    if (!Failed && Out.Lines.Failed) NoteFailure(Out);
}

// Before anything goes to standard error, so that the two stay in order.
void Flush(Output& Out) {
    ClearProgress(Out.Shown);
    const bool Failed = Out.Lines.Failed;
    if (!FlushLines(Out.Lines) && !Failed) NoteFailure(Out);
}

// Flushes, and says what went wrong if anything did: status 1, or 0.
int CloseOutput(Output& Out) {
    Flush(Out);
    if (!Out.Lines.Failed) return 0;
    if (Out.ReaderGone) return 1;
    if (Out.Lines.Error) std::fprintf(stderr, "korvex-host: write error: %s\n", std::strerror(Out.Lines.Error));
    else std::fputs("korvex-host: write error\n", stderr);
    return 1;
}

constexpr int PluginStatus = 2;

HashResult HashWith(const AlgorithmSource& With, const std::string& Name) {
    HashResult Result;
    if (!With.Plugin) Result.Fault = NoUsablePlugin(With);
    else if (CannotBeNamed(Name)) return Result; // WhyNotHashed says why
    else if (std::string Digest; DigestOf(*With.Plugin, Name, Digest, Result.Fault)) Result.Digest = std::move(Digest);
    return Result;
}

void SayAll(const std::vector<std::string>& Messages) {
    for (const std::string& Each : Messages) std::fprintf(stderr, "korvex-host: %s\n", Each.c_str());
}

// As cksum words an unknown --algorithm: the names there are, one a line.
int UnknownAlgorithm(const RunPlugins& P, const std::string& Name) {
    std::vector<std::string> Names;
    for (const AlgorithmSource& Each : P.Algorithms) Names.push_back(Each.Name);
    std::sort(Names.begin(), Names.end());
    std::string Reason = "invalid argument '" + AsGiven(Name) + "' for '--algorithm'\nValid arguments are:";
    for (const std::string& Each : Names) Reason += "\n  - '" + Each + "'";
    return UsageError(Reason);
}

// Why the run has not the plug-ins that it asks for. Its status.
int SayRefused(const RunPlugins& P, const PluginChoice& Choice) {
    SayAll(Choice.Reasons);
    return Choice.Unknown ? UnknownAlgorithm(P, *Choice.Unknown) : PluginStatus;
}

// The folder's plug-ins, a line each; the reasons for those left out, and
// names that two give, on standard error. Status 2 when there is no usable
// one or two clash.
int ListPlugins(const RunPlugins& P, Output& Out) {
    bool Any = false;
    for (const PluginFile& File : P.Catalog.Files) {
        if (!File.Usable) continue;
        Emit(Out, File.Plugin.Name + " " + std::to_string(File.Plugin.DigestLength) + " " + File.Path);
        Any = true;
    }
    Flush(Out);
    SayAll(LeftOut(P.Catalog));
    const std::vector<std::string> Clashes = NameClashes(P.Catalog, {});
    SayAll(Clashes);
    if (!Any)
        std::fprintf(stderr, "korvex-host: no usable plug-in in %s (files named %s*%s)\n", P.Catalog.Folder.c_str(),
                     PluginFilePrefix, LibrarySuffix);
    return Any && Clashes.empty() ? 0 : PluginStatus;
}

// Says what went wrong with the file, before what standard output says of it.
void SayOfFile(Output& Out, const std::string& Name, const std::string& Reason) {
    Flush(Out);
    std::fprintf(stderr, "korvex-host: %s: %s\n", QuotedName(AsGiven(Name)).c_str(), Reason.c_str());
}

void StartQueue(WorkQueue& Queue, const RunPlugins& P, unsigned Jobs) {
    Queue.HashFile = [&P](const WorkItem& Item) { return HashWith(P.Algorithms[Item.Plugin], Item.Name); };
    StartWork(Queue, Jobs);
}

// Each file through each chosen plug-in, a line for each, in the order given.
// "-" is standard input, hashed from a copy that is removed once it is done.
int HashFiles(const RunPlugins& P, const Options& Opts, Output& Out) {
    const std::size_t PerFile = P.Chosen.size();
    int Status = 0;
    std::size_t Delivered = 0;
    std::size_t Operand = 0; // whose items are delivered next
    bool FileFailed = false; // through any plug-in so far
    PrivateFile Copy;        // of standard input, one at a time
    WorkQueue Queue;
    Queue.Deliver = [&](const WorkItem& Item, const HashResult& Result) {
        const bool LastOfFile = ++Delivered % PerFile == 0;
        const std::string& Name = Opts.Operands[Operand];
        if (!Result.Fault.empty()) {
            SayOfFile(Out, Name, Result.Fault);
            FileFailed = true;
            Status = 1;
        } else if (!Result.Digest) {
            // Said once a file, however many plug-ins it goes through.
            if (!FileFailed) SayOfFile(Out, Name, WhyNotHashed(Item.Name).Reason);
            FileFailed = true;
            Status = 1;
        } else {
            const LineLayout Layout{Opts.Tag, Opts.Binary, Opts.Zero, P.Algorithms[Item.Plugin].Name};
            Emit(Out, FormatChecksumLine(*Result.Digest, Name, Layout),
                 Opts.Zero ? std::string_view("", 1) : std::string_view("\n"));
        }
        if (!LastOfFile) return;
        if (Name == "-") {
            RemovePrivateFile(Copy);
            InputDone(Out.Shown);
        } else {
            FileDone(Out.Shown, AsGiven(Name), !FileFailed);
        }
        FileFailed = false;
        ++Operand;
    };
    StartQueue(Queue, P, Opts.Jobs);
    AddKnown(Out.Shown, Opts.Operands.size());
    for (const std::string& Name : Opts.Operands) {
        if (Name != "-") {
            for (std::size_t Plugin : P.Chosen) GiveWork(Queue, {Name, "", 0, true, Plugin});
            continue;
        }
        // The copy before is done and removed first, and the output so far
        // shown, since standard input may keep the program waiting.
        DeliverAll(Queue);
        Flush(Out);
        if (std::string Reason; !CopyStandardInput(Copy, Out.Shown, Reason)) {
            SayOfFile(Out, Name, Reason);
            InputDone(Out.Shown);
            Status = 1;
            ++Operand;
            continue;
        }
        for (std::size_t Plugin : P.Chosen) GiveWork(Queue, {Copy.Path, "", 0, true, Plugin});
    }
    FinishWork(Queue);
    return Status;
}

void Warning(std::size_t Count, const char* One, const char* Many) {
    if (Count) std::fprintf(stderr, "korvex-host: WARNING: %zu %s\n", Count, Count == 1 ? One : Many);
}

struct CheckCounts {
    std::size_t Proper = 0, Bad = 0, Mismatches = 0, Unreadable = 0;
    std::size_t Unchecked = 0; // for want of a plug-in that answers
    std::size_t Matched = 0;
};

// Says why a list gives no lines: it did not open, or a read failed, as
// coreutils words it. A closed standard input is told once more on its own.
void ListError(const std::string& ListName, const std::string& Shown, int Error, bool Opened) {
    // A folder that does not even open reads as one that does.
    std::error_code Ignored;
    if (!Opened && std::filesystem::is_directory(ListName, Ignored)) Opened = true;
    if (!Opened) {
        std::fprintf(stderr, "korvex-host: %s: %s\n", Shown.c_str(), std::strerror(Error));
        return;
    }
    std::fprintf(stderr, "korvex-host: %s: read error\n", Shown.c_str());
    if (ListName == "-" && Error == EBADF)
        std::fprintf(stderr, "korvex-host: standard input: %s\n", std::strerror(Error));
}

// One list's check: what its lines are read by, and what they came to.
struct ListCheck {
    const RunPlugins& P;
    const Options& Opts;
    Output& Out;
    std::string Shown; // the list's name, as messages give it
    CheckCounts Counts;
};

// With --warn, a line in no layout, by its number, in its place among the verdicts.
void SayImproper(ListCheck& Check, const WorkItem& Item) {
    Flush(Check.Out);
    std::fprintf(stderr, "korvex-host: %s: %zu: improperly formatted %s checksum line\n", Check.Shown.c_str(),
                 Item.LineNumber, Check.P.Algorithms[Item.Plugin].Name.c_str());
}

// Counts what a listed file came to, and says why when it was not hashed.
// False for a missing file passed over, which has no verdict.
bool CountFile(ListCheck& Check, const WorkItem& Item, const HashResult& Result) {
    if (!Result.Fault.empty()) {
        SayOfFile(Check.Out, Item.Name, Result.Fault);
        ++Check.Counts.Unchecked;
    } else if (!Result.Digest) {
        const FileProblem Problem = WhyNotHashed(Item.Name);
        // Missing is what coreutils calls it: no such file, nothing else.
        if (Check.Opts.IgnoreMissing && Problem.Error == ENOENT) return false;
        SayOfFile(Check.Out, Item.Name, Problem.Reason);
        ++Check.Counts.Unreadable;
    } else if (*Result.Digest != Item.Expected) ++Check.Counts.Mismatches;
    else ++Check.Counts.Matched;
    return true;
}

void ShowVerdict(ListCheck& Check, const WorkItem& Item, const HashResult& Result) {
    const bool Ok = Result.Digest && *Result.Digest == Item.Expected;
    if (Check.Opts.Status || (Ok && Check.Opts.Quiet)) return;
    const bool Unread = !Result.Digest && Result.Fault.empty();
    Emit(Check.Out, VerdictName(Item.Name) + ": " + (Unread ? "FAILED open or read" : Ok ? "OK" : "FAILED"));
}

void DeliverLine(ListCheck& Check, const WorkItem& Item, const HashResult& Result) {
    if (!Item.Hash) SayImproper(Check, Item);
    else {
        FileDone(Check.Out.Shown, Item.Name, Result.Digest.has_value());
        if (CountFile(Check, Item, Result)) ShowVerdict(Check, Item, Result);
    }
}

// Gives the queue each line of the list that names a file, and with --warn
// each line in no layout, in their order.
void GiveLines(ListCheck& Check, ListInput& List, WorkQueue& Queue) {
    std::vector<ListAlgorithm> Algorithms;
    for (const AlgorithmSource& Each : Check.P.Algorithms)
        Algorithms.push_back({Each.Name, std::size_t(Each.DigestLength)});
    const std::size_t Untagged = Check.P.Chosen.front();
    // Output is buffered, and shown before the list may keep the program
    // waiting: verdicts keep up with a list that grows (tail -f), and a list
    // in a file, which never waits, costs a few writes.
    const auto BeforeWait = [&] {
        DeliverAll(Queue);
        Flush(Check.Out);
    };
    ListLayout Layout;
    std::size_t LineNumber = 0;
    for (std::string Line; ReadListLine(List, Line, BeforeWait);) {
        ++LineNumber;
        if (!Line.empty() && Line.back() == '\r') Line.pop_back();
        if (Line.empty() || Line[0] == '#') continue;
        if (auto Entry = ParseChecksumLine(Line, Algorithms, Untagged, Layout)) {
            ++Check.Counts.Proper;
            AddKnown(Check.Out.Shown, 1);
            GiveWork(Queue, {std::move(Entry->Name), std::move(Entry->Digest), LineNumber, true, Entry->Algorithm});
            continue;
        }
        ++Check.Counts.Bad;
        if (Check.Opts.Warn) GiveWork(Queue, {"", "", LineNumber, false, LineAlgorithm(Line, Algorithms, Untagged)});
    }
}

// What the list's lines came to, told as coreutils tells it: its status.
int SayCounts(const ListCheck& Check) {
    const CheckCounts& Counts = Check.Counts;
    const Options& Opts = Check.Opts;
    // A tag that no plug-in gives may be a plug-in's that was left out: why.
    if (Counts.Bad && !Opts.Status) SayAll(LeftOut(Check.P.Catalog));
    if (Counts.Proper == 0) {
        std::fprintf(stderr, "korvex-host: %s: no properly formatted checksum lines found\n", Check.Shown.c_str());
        return 1;
    }
    // Passing over missing files, a list of which no file matched fails, and
    // says so, as coreutils does.
    const bool NoneVerified = Opts.IgnoreMissing && Counts.Matched == 0;
    if (!Opts.Status) {
        Warning(Counts.Bad, "line is improperly formatted", "lines are improperly formatted");
        Warning(Counts.Unreadable, "listed file could not be read", "listed files could not be read");
        Warning(Counts.Unchecked, "listed file could not be checked by its plug-in",
                "listed files could not be checked by their plug-ins");
        Warning(Counts.Mismatches, "computed checksum did NOT match", "computed checksums did NOT match");
        if (NoneVerified) std::fprintf(stderr, "korvex-host: %s: no file was verified\n", Check.Shown.c_str());
    }
    return NoneVerified || Counts.Mismatches || Counts.Unreadable || Counts.Unchecked || (Opts.Strict && Counts.Bad)
               ? 1
               : 0;
}

// Checks one list, in the manner of sha256sum -c: read, hash and report line
// by line.
int CheckList(const RunPlugins& P, const Options& Opts, const std::string& ListName, Output& Out) {
    ListCheck Check{P, Opts, Out, QuotedName(ListName == "-" ? "standard input" : AsGiven(ListName)), {}};
    auto List = std::make_unique<ListInput>();
    if (!OpenList(ListName, *List)) {
        ListError(ListName, Check.Shown, errno, false);
        return 1;
    }
    WorkQueue Queue;
    Queue.Deliver = [&](const WorkItem& Item, const HashResult& Result) { DeliverLine(Check, Item, Result); };
    StartQueue(Queue, P, Opts.Jobs);
    GiveLines(Check, *List, Queue);
    FinishWork(Queue);
    CloseList(*List);
    Flush(Out);
    if (List->Failed) {
        ListError(ListName, Check.Shown, List->Error, true);
        return 1;
    }
    return SayCounts(Check);
}

int Run(const Options& Opts, Output& Out) {
    if (Opts.Help) {
        for (std::string_view Rest = Usage; !Rest.empty();) {
            const std::size_t End = std::min(Rest.find('\n'), Rest.size());
            Emit(Out, Rest.substr(0, End));
            Rest.remove_prefix(std::min(End + 1, Rest.size()));
        }
        return 0;
    }
    if (Opts.Version) {
        Emit(Out, "korvex-host (Korvex GOST plug-ins) " KORVEX_VERSION);
        return 0;
    }
    RunPlugins P;
    const PluginChoice Choice = ChoosePlugins(Opts, P);
    int Status = Choice.Ready ? 0 : SayRefused(P, Choice);
    if (Choice.Ready) {
        if (Opts.List) Status = ListPlugins(P, Out);
        if (Opts.Info)
            for (std::size_t i : P.Chosen) {
                if (const IdentifiedPlugin* Chosen = P.Algorithms[i].Plugin) {
                    Emit(Out, Chosen->Path + "\n" + Chosen->Name + " " + std::to_string(Chosen->DigestLength));
                    continue;
                }
                Flush(Out);
                SayAll({NoUsablePlugin(P.Algorithms[i])});
                Status = PluginStatus;
            }
        StartProgress(Out.Shown, Opts.Progress);
        if (Opts.Check)
            for (const auto& List : Opts.Operands) Status = std::max(Status, CheckList(P, Opts, List, Out));
        else if (!Opts.Operands.empty()) Status = HashFiles(P, Opts, Out);
    }
    Flush(Out);
    CloseRunPlugins(P);
    return Status;
}

} // namespace

int main(int Argc, char** Argv) {
    // Names in messages are quoted by what prints in the user's encoding.
    std::setlocale(LC_CTYPE, "");
    const std::vector<std::string> Arguments = ProgramArguments(Argc, Argv);
    if (Arguments.empty()) return UsageError("cannot read the command line");
    Options Opts;
    if (const std::optional<std::string> Reason = ParseOptions(Arguments, Opts)) return UsageError(*Reason);
    Output Out;
    StartLineOutput(Out.Lines);
    const int Status = Run(Opts, Out);
    return std::max(Status, CloseOutput(Out));
}
