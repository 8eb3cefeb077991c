// korvex-host: a stand-in for the Korvex host. It loads hash plug-ins, from
// its plug-in folder by the names that their Init gives or one by path, and
// hashes files through GetHash.

#include "ChecksumLines.h"
#include "FileProblem.h"
#include "HostOptions.h"
#include "HostSystem.h"
#include "ListInput.h"
#include "OrderedWork.h"
#include "PluginCatalog.h"
#include "Progress.h"

#include <algorithm>
#include <cerrno>
#include <clocale>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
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
    int Error = 0;
    bool Failed = false;
    bool ReaderGone = false;
    Progress Shown;
};

void NoteFailure(Output& Out) {
    if (!Out.Failed) {
        Out.Error = errno;
        Out.ReaderGone = ReaderWentAway(Out.Error);
    }
    Out.Failed = true;
}

void Emit(Output& Out, const std::string& Line, char End = '\n') {
    if (Out.Shown.SharesScreen) ClearProgress(Out.Shown);
    if (std::fwrite(Line.data(), 1, Line.size(), stdout) != Line.size() || std::fputc(End, stdout) == EOF)
        NoteFailure(Out);
}

// Before anything goes to standard error, so that the two stay in order.
void Flush(Output& Out) {
    ClearProgress(Out.Shown);
    if (std::fflush(stdout) != 0) NoteFailure(Out);
}

// Flushes, and says what went wrong if anything did: status 1, or 0.
int CloseOutput(Output& Out) {
    Flush(Out);
    if (!Out.Failed && !std::ferror(stdout)) return 0;
    if (Out.ReaderGone) return 1;
    if (Out.Error) std::fprintf(stderr, "korvex-host: write error: %s\n", std::strerror(Out.Error));
    else std::fputs("korvex-host: write error\n", stderr);
    return 1;
}

// The plug-ins of a run: those that it may use, and those that it was asked for.
struct Plugins {
    std::vector<NamedPlugin> Known;  // the one named by --plugin first, then the plug-in folder's
    std::size_t FolderStart = 0;     // where the folder's begin
    std::vector<std::size_t> Chosen; // in Known: --plugin's, each -a's, or the default
};

constexpr const char* DefaultAlgorithm = "GOST";

HashResult HashWith(const NamedPlugin& With, const std::string& Name) {
    std::vector<char> Dest(std::size_t(With.DigestLength) + 1, '\0');
    const int Written = With.Loaded.GetHash(Name.c_str(), Dest.data(), With.DigestLength);
    if (Written <= 0 || Written > With.DigestLength) return std::nullopt;
    return std::string(Dest.data(), std::size_t(Written));
}

// As cksum words an unknown --algorithm: the names there are, one a line.
int UnknownAlgorithm(const Plugins& P, const std::string& Name) {
    std::string Reason = "invalid argument '" + Name + "' for '--algorithm'\nValid arguments are:";
    for (std::size_t i = P.FolderStart; i < P.Known.size(); ++i) Reason += "\n  - '" + P.Known[i].Name + "'";
    return UsageError(Reason);
}

// Loads what the options ask for: the plug-in named by --plugin, and the
// plug-in folder's where names are to be looked up (-a, the default, the
// tags of a check list, --list). 0, or the status of the failure told.
int LoadPlugins(const Options& Opts, Plugins& P) {
    std::string Error;
    if (!Opts.PluginPath.empty()) {
        P.Known.emplace_back();
        if (!OpenNamedPlugin(Opts.PluginPath, P.Known.back(), Error)) {
            P.Known.clear();
            std::fprintf(stderr, "korvex-host: %s\n", Error.c_str());
            return UsageStatus;
        }
        P.Chosen.push_back(0);
        P.FolderStart = 1;
        if (!Opts.Check && !Opts.List) return 0;
    }
    // Only ever the plug-in folder, never the current one.
    const std::string Folder = PluginFolder();
    if (Folder.empty()) {
        if (!Opts.PluginPath.empty()) return 0;
        std::fputs("korvex-host: cannot tell where this program is, so cannot find its plug-in; "
                   "name one with --plugin\n",
                   stderr);
        return UsageStatus;
    }
    // Hashing needs only the names asked for; a check list's tags and the
    // list need them all.
    std::vector<std::string> Wanted;
    if (!Opts.Check && !Opts.List)
        Wanted = Opts.Algorithms.empty() ? std::vector<std::string>{DefaultAlgorithm} : Opts.Algorithms;
    std::vector<std::string> Skipped;
    AddPluginsIn(Folder, P.Known, Skipped, Wanted);
    if (Opts.List) {
        for (const std::string& Reason : Skipped) std::fprintf(stderr, "korvex-host: %s\n", Reason.c_str());
        // Names given with it are still looked up, for --info and to be refused when unknown.
        if (Opts.Algorithms.empty() && !Opts.Info) return 0;
    }
    if (!Opts.PluginPath.empty()) return 0;
    if (Opts.Algorithms.empty()) {
        const std::optional<std::size_t> Default = FindPlugin(P.Known, DefaultAlgorithm);
        if (Default) P.Chosen.push_back(*Default);
        else std::fprintf(stderr, "korvex-host: no plug-in named %s in %s\n", DefaultAlgorithm, Folder.c_str());
        return Default ? 0 : UsageStatus;
    }
    for (const std::string& Name : Opts.Algorithms) {
        const std::optional<std::size_t> Found = FindPlugin(P.Known, Name);
        if (!Found) return UnknownAlgorithm(P, Name);
        P.Chosen.push_back(*Found);
    }
    return 0;
}

// Says why the file was not hashed, before what standard output says of it.
void SayWhyNotHashed(Output& Out, const std::string& Name, const FileProblem& Problem) {
    Flush(Out);
    std::fprintf(stderr, "korvex-host: %s: %s\n", QuotedName(Name).c_str(), Problem.Reason.c_str());
}

void StartQueue(WorkQueue& Queue, const Plugins& P, unsigned Jobs) {
    Queue.HashFile = [&P](const WorkItem& Item) { return HashWith(P.Known[Item.Plugin], Item.Name); };
    StartWork(Queue, Jobs);
}

// Each file through each chosen plug-in, a line for each, in the order given.
int HashFiles(const Plugins& P, const Options& Opts, Output& Out) {
    const std::size_t PerFile = P.Chosen.size();
    int Status = 0;
    std::size_t Delivered = 0;
    bool FileFailed = false; // through any plug-in so far
    WorkQueue Queue;
    Queue.Deliver = [&](const WorkItem& Item, const HashResult& Digest) {
        const bool LastOfFile = ++Delivered % PerFile == 0;
        if (!Digest) {
            // Said once a file, however many plug-ins it goes through.
            if (!FileFailed) SayWhyNotHashed(Out, Item.Name, WhyNotHashed(Item.Name));
            FileFailed = true;
            Status = 1;
        } else {
            const LineLayout Layout{Opts.Tag, Opts.Binary, Opts.Zero, P.Known[Item.Plugin].Name};
            Emit(Out, FormatChecksumLine(*Digest, Item.Name, Layout), Opts.Zero ? '\0' : '\n');
        }
        if (!LastOfFile) return;
        FileDone(Out.Shown, Item.Name, !FileFailed);
        FileFailed = false;
    };
    StartQueue(Queue, P, Opts.Jobs);
    AddKnown(Out.Shown, Opts.Operands.size());
    for (const std::string& Name : Opts.Operands)
        for (std::size_t Plugin : P.Chosen) GiveWork(Queue, {Name, "", 0, true, Plugin});
    FinishWork(Queue);
    return Status;
}

void Warning(std::size_t Count, const char* One, const char* Many) {
    if (Count) std::fprintf(stderr, "korvex-host: WARNING: %zu %s\n", Count, Count == 1 ? One : Many);
}

struct CheckCounts {
    std::size_t Proper = 0, Bad = 0, Mismatches = 0, Unreadable = 0;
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

// Checks one list, in the manner of sha256sum -c: read, hash and report line
// by line.
int CheckList(const Plugins& P, const Options& Opts, const std::string& ListName, Output& Out) {
    const std::string Shown = QuotedName(ListName == "-" ? "standard input" : ListName);
    auto List = std::make_unique<ListInput>();
    if (!OpenList(ListName, *List)) {
        ListError(ListName, Shown, errno, false);
        return 1;
    }

    std::vector<ListAlgorithm> Algorithms;
    for (const NamedPlugin& Each : P.Known) Algorithms.push_back({Each.Name, std::size_t(Each.DigestLength)});
    const std::size_t Untagged = P.Chosen.front();

    CheckCounts Counts;
    WorkQueue Queue;
    Queue.Deliver = [&](const WorkItem& Item, const HashResult& Digest) {
        if (!Item.Hash) {
            Flush(Out);
            std::fprintf(stderr, "korvex-host: %s: %zu: improperly formatted %s checksum line\n", Shown.c_str(),
                         Item.LineNumber, P.Known[Item.Plugin].Name.c_str());
            return;
        }
        FileDone(Out.Shown, Item.Name, Digest.has_value());
        if (!Digest) {
            const FileProblem Problem = WhyNotHashed(Item.Name);
            // Missing is what coreutils calls it: no such file, nothing else.
            if (Opts.IgnoreMissing && Problem.Error == ENOENT) return;
            SayWhyNotHashed(Out, Item.Name, Problem);
            ++Counts.Unreadable;
        } else {
            if (*Digest != Item.Expected) ++Counts.Mismatches;
            else ++Counts.Matched;
        }
        const bool Ok = Digest && *Digest == Item.Expected;
        if (Opts.Status || (Ok && Opts.Quiet)) return;
        Emit(Out, VerdictName(Item.Name) + ": " + (!Digest ? "FAILED open or read" : Ok ? "OK" : "FAILED"));
    };
    StartQueue(Queue, P, Opts.Jobs);
    // Output is buffered, and shown before the list may keep the program
    // waiting: verdicts keep up with a list that grows (tail -f), and a list
    // in a file, which never waits, costs a few writes.
    const auto BeforeWait = [&] {
        DeliverAll(Queue);
        Flush(Out);
    };
    ListLayout Layout;
    std::size_t LineNumber = 0;
    for (std::string Line; ReadListLine(*List, Line, BeforeWait);) {
        ++LineNumber;
        if (!Line.empty() && Line.back() == '\r') Line.pop_back();
        if (Line.empty() || Line[0] == '#') continue;
        if (auto Entry = ParseChecksumLine(Line, Algorithms, Untagged, Layout)) {
            ++Counts.Proper;
            AddKnown(Out.Shown, 1);
            GiveWork(Queue, {std::move(Entry->Name), std::move(Entry->Digest), LineNumber, true, Entry->Algorithm});
            continue;
        }
        ++Counts.Bad;
        if (Opts.Warn) GiveWork(Queue, {"", "", LineNumber, false, LineAlgorithm(Line, Algorithms, Untagged)});
    }
    FinishWork(Queue);
    CloseList(*List);

    Flush(Out);
    if (List->Failed) {
        ListError(ListName, Shown, List->Error, true);
        return 1;
    }
    if (Counts.Proper == 0) {
        std::fprintf(stderr, "korvex-host: %s: no properly formatted checksum lines found\n", Shown.c_str());
        return 1;
    }
    // Passing over missing files, a list of which no file matched fails, and
    // says so, as coreutils does.
    const bool NoneVerified = Opts.IgnoreMissing && Counts.Matched == 0;
    if (!Opts.Status) {
        Warning(Counts.Bad, "line is improperly formatted", "lines are improperly formatted");
        Warning(Counts.Unreadable, "listed file could not be read", "listed files could not be read");
        Warning(Counts.Mismatches, "computed checksum did NOT match", "computed checksums did NOT match");
        if (NoneVerified) std::fprintf(stderr, "korvex-host: %s: no file was verified\n", Shown.c_str());
    }
    return NoneVerified || Counts.Mismatches || Counts.Unreadable || (Opts.Strict && Counts.Bad) ? 1 : 0;
}

int Run(const Options& Opts, Output& Out) {
    if (Opts.Help) {
        std::fputs(Usage, stdout);
        return 0;
    }
    if (Opts.Version) {
        Emit(Out, "korvex-host (Korvex GOST plug-ins) " KORVEX_VERSION);
        return 0;
    }
    Plugins P;
    int Status = LoadPlugins(Opts, P);
    if (Status == 0) {
        if (Opts.List)
            for (std::size_t i = P.FolderStart; i < P.Known.size(); ++i)
                Emit(Out, P.Known[i].Name + " " + std::to_string(P.Known[i].DigestLength) + " " + P.Known[i].Path);
        if (Opts.Info)
            for (std::size_t i : P.Chosen)
                Emit(Out, P.Known[i].Path + "\n" + P.Known[i].Name + " " + std::to_string(P.Known[i].DigestLength));
        StartProgress(Out.Shown, Opts.Progress);
        if (Opts.Check)
            for (const auto& List : Opts.Operands) Status = std::max(Status, CheckList(P, Opts, List, Out));
        else if (!Opts.Operands.empty()) Status = HashFiles(P, Opts, Out);
    }
    Flush(Out);
    CloseAll(P.Known);
    return Status;
}

} // namespace

int main(int Argc, char** Argv) {
    // Names in messages are quoted by what prints in the user's encoding.
    std::setlocale(LC_CTYPE, "");
    Options Opts;
    if (const std::optional<std::string> Reason = ParseOptions(Argc, Argv, Opts)) return UsageError(*Reason);
    Output Out;
    const int Status = Run(Opts, Out);
    return std::max(Status, CloseOutput(Out));
}
