// korvex-host: a stand-in for the Korvex host. It loads a hash plug-in by
// path, asks Init for the digest length and hashes files through GetHash.

#include "ChecksumLines.h"
#include "FileProblem.h"
#include "HostOptions.h"
#include "ListInput.h"
#include "OrderedWork.h"
#include "OutputErrors.h"
#include "PluginLoader.h"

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

void Emit(Output& Out, const std::string& Line, char End = '\n') {
    if (std::fwrite(Line.data(), 1, Line.size(), stdout) != Line.size() || std::fputc(End, stdout) == EOF)
        NoteFailure(Out);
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
    if (Out.Error) std::fprintf(stderr, "korvex-host: write error: %s\n", std::strerror(Out.Error));
    else std::fputs("korvex-host: write error\n", stderr);
    return 1;
}

struct Hasher {
    Plugin Loaded;
    int DigestLength;
    std::string Algorithm; // the name that Init gives

    HashResult Hash(const std::string& Name) const {
        std::vector<char> Dest(std::size_t(DigestLength) + 1, '\0');
        const int Written = Loaded.GetHash(Name.c_str(), Dest.data(), DigestLength);
        if (Written <= 0 || Written > DigestLength) return std::nullopt;
        return std::string(Dest.data(), std::size_t(Written));
    }
};

// Says why the file was not hashed, before what standard output says of it.
void SayWhyNotHashed(Output& Out, const std::string& Name, const FileProblem& Problem) {
    Flush(Out);
    std::fprintf(stderr, "korvex-host: %s: %s\n", QuotedName(Name).c_str(), Problem.Reason.c_str());
}

void StartQueue(WorkQueue& Queue, const Hasher& H, unsigned Jobs) {
    Queue.HashFile = [&H](const std::string& Name) { return H.Hash(Name); };
    StartWork(Queue, Jobs);
}

int HashFiles(const Hasher& H, const Options& Opts, Output& Out) {
    const LineLayout Layout{Opts.Tag, Opts.Binary, Opts.Zero, H.Algorithm};
    int Status = 0;
    WorkQueue Queue;
    Queue.Deliver = [&](const WorkItem& Item, const HashResult& Digest) {
        if (!Digest) {
            SayWhyNotHashed(Out, Item.Name, WhyNotHashed(Item.Name));
            Status = 1;
            return;
        }
        Emit(Out, FormatChecksumLine(*Digest, Item.Name, Layout), Opts.Zero ? '\0' : '\n');
    };
    StartQueue(Queue, H, Opts.Jobs);
    for (const std::string& Name : Opts.Operands) GiveWork(Queue, {Name, "", 0});
    FinishWork(Queue);
    return Status;
}

void Warning(std::size_t Count, const char* One, const char* Many) {
    if (Count) std::fprintf(stderr, "korvex-host: WARNING: %zu %s\n", Count, Count == 1 ? One : Many);
}

struct CheckCounts {
    std::size_t Proper = 0, Bad = 0, Mismatches = 0, Unreadable = 0;
    std::size_t Verified = 0; // read and compared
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
int CheckList(const Hasher& H, const Options& Opts, const std::string& ListName, Output& Out) {
    const std::string Shown = QuotedName(ListName == "-" ? "standard input" : ListName);
    auto List = std::make_unique<ListInput>();
    if (!OpenList(ListName, *List)) {
        ListError(ListName, Shown, errno, false);
        return 1;
    }

    CheckCounts Counts;
    WorkQueue Queue;
    Queue.Deliver = [&](const WorkItem& Item, const HashResult& Digest) {
        if (!Item.Hash) {
            Flush(Out);
            std::fprintf(stderr, "korvex-host: %s: %zu: improperly formatted %s checksum line\n", Shown.c_str(),
                         Item.LineNumber, H.Algorithm.c_str());
            return;
        }
        if (!Digest) {
            const FileProblem Problem = WhyNotHashed(Item.Name);
            // Missing is what coreutils calls it: no such file, nothing else.
            if (Opts.IgnoreMissing && Problem.Error == ENOENT) return;
            SayWhyNotHashed(Out, Item.Name, Problem);
            ++Counts.Unreadable;
        } else {
            ++Counts.Verified;
            if (*Digest != Item.Expected) ++Counts.Mismatches;
        }
        const bool Ok = Digest && *Digest == Item.Expected;
        if (Opts.Status || (Ok && Opts.Quiet)) return;
        Emit(Out, VerdictName(Item.Name) + ": " + (!Digest ? "FAILED open or read" : Ok ? "OK" : "FAILED"));
    };
    StartQueue(Queue, H, Opts.Jobs);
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
        if (auto Entry = ParseChecksumLine(Line, std::size_t(H.DigestLength), H.Algorithm, Layout)) {
            ++Counts.Proper;
            GiveWork(Queue, {std::move(Entry->Name), std::move(Entry->Digest), LineNumber});
            continue;
        }
        ++Counts.Bad;
        if (Opts.Warn) GiveWork(Queue, {"", "", LineNumber, false});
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
    // Passing over missing files, a list of which none was read fails.
    const bool NoneVerified = Opts.IgnoreMissing && Counts.Verified == 0;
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
    H.Algorithm = Name;
    int Status = 0;
    if (H.DigestLength < 1 || H.DigestLength > 4096) {
        std::fprintf(stderr, "korvex-host: plug-in %s reports an unusable digest length %d\n", Path.c_str(),
                     H.DigestLength);
        Status = UsageStatus;
    } else {
        if (Opts.Info) Emit(Out, Path + "\n" + Name + " " + std::to_string(H.DigestLength));
        if (Opts.Check)
            for (const auto& List : Opts.Operands) Status = std::max(Status, CheckList(H, Opts, List, Out));
        else if (!Opts.Operands.empty()) Status = HashFiles(H, Opts, Out);
    }
    Flush(Out);
    UnloadPlugin(H.Loaded);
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
