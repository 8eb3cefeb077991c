// korvex-host: a stand-in for the Korvex host. It loads a hash plug-in by
// path, asks Init for the digest length and hashes files through GetHash.

#include "ChecksumLines.h"
#include "PluginLoader.h"

#include <algorithm>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <iostream>
#include <fstream>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace {

constexpr int UsageStatus = 2;

const char Usage[] =
    "Usage: korvex-host [OPTION]... FILE...\n"
    "       korvex-host [OPTION]... -c LIST...\n"
    "Print the digest of each FILE, computed by a Korvex hash plug-in, as\n"
    "\"<digest>  <file>\"; or check the digests listed in each LIST (- reads\n"
    "standard input).\n"
    "\n"
    "  --plugin PATH  load the plug-in at PATH (default: Korvex_GOST beside this program)\n"
    "  -c, --check    read digests from the LISTs and check them\n"
    "  -j N           hash with N threads; output stays in the order given\n"
    "  -w, --warn     with --check, warn about each badly formatted line\n"
    "      --strict   with --check, fail on badly formatted lines\n"
    "      --info     print the plug-in's path and what its Init reports\n"
    "      --help     print this help\n"
    "\n"
    "Exit status: 0 when all went well, 1 when a file could not be hashed or a\n"
    "digest did not match, 2 on a usage error or a plug-in that cannot be loaded.\n";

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

std::optional<Options> ParseOptions(int Argc, char** Argv) {
    Options Parsed;
    bool OptionsEnded = false;
    for (int i = 1; i < Argc; ++i) {
        const std::string Arg = Argv[i];
        const bool HasValue = i + 1 < Argc;
        if (OptionsEnded || Arg == "-" || Arg.empty() || Arg[0] != '-') Parsed.Operands.push_back(Arg);
        else if (Arg == "--") OptionsEnded = true;
        else if (Arg == "--plugin" && HasValue) Parsed.PluginPath = Argv[++i];
        else if (Arg.rfind("--plugin=", 0) == 0) Parsed.PluginPath = Arg.substr(9);
        else if (Arg == "-c" || Arg == "--check") Parsed.Check = true;
        else if (Arg == "-w" || Arg == "--warn") Parsed.Warn = true;
        else if (Arg == "--strict") Parsed.Strict = true;
        else if (Arg == "--info") Parsed.Info = true;
        else if (Arg == "--help") Parsed.Help = true;
        else if ((Arg == "-j" && HasValue) || (Arg.size() > 2 && Arg.rfind("-j", 0) == 0)) {
            const std::string Count = Arg == "-j" ? Argv[++i] : Arg.substr(2);
            char* End = nullptr;
            const unsigned long Jobs = std::strtoul(Count.c_str(), &End, 10);
            if (Count.empty() || *End || Jobs < 1 || Jobs > 1024) return std::nullopt;
            Parsed.Jobs = unsigned(Jobs);
        } else
            return std::nullopt;
    }
    return Parsed;
}

struct Hasher {
    Plugin Loaded;
    int DigestLength;

    std::optional<std::string> Hash(const std::string& Name) const {
        std::vector<char> Dest(std::size_t(DigestLength) + 1, '\0');
        const int Written = Loaded.GetHash(Name.c_str(), Dest.data(), DigestLength);
        if (Written <= 0 || Written > DigestLength) return std::nullopt;
        return std::string(Dest.data(), std::size_t(Written));
    }
};

using HashResult = std::optional<std::string>;

// Hashes Names on Jobs threads and hands each result to Deliver in the order
// of Names, as soon as it and all before it are done.
void HashInOrder(const Hasher& H, const std::vector<std::string>& Names, unsigned Jobs,
                 const std::function<void(std::size_t, const HashResult&)>& Deliver) {
    if (Jobs <= 1 || Names.size() <= 1) {
        for (std::size_t Index = 0; Index < Names.size(); ++Index) Deliver(Index, H.Hash(Names[Index]));
        return;
    }
    std::vector<HashResult> Results(Names.size());
    std::vector<bool> Done(Names.size(), false);
    std::mutex Lock;
    std::condition_variable Finished;
    std::size_t Next = 0;
    auto Work = [&] {
        for (;;) {
            std::size_t Index;
            {
                std::lock_guard Guard(Lock);
                if (Next == Names.size()) return;
                Index = Next++;
            }
            HashResult Result = H.Hash(Names[Index]);
            std::lock_guard Guard(Lock);
            Results[Index] = std::move(Result);
            Done[Index] = true;
            Finished.notify_all();
        }
    };
    std::vector<std::thread> Workers;
    for (std::size_t i = 0; i < std::min<std::size_t>(Jobs, Names.size()); ++i) Workers.emplace_back(Work);
    for (std::size_t Index = 0; Index < Names.size(); ++Index) {
        std::unique_lock Guard(Lock);
        Finished.wait(Guard, [&] { return bool(Done[Index]); });
        Guard.unlock();
        Deliver(Index, Results[Index]);
    }
    for (auto& Worker : Workers) Worker.join();
}

void CannotHash(const std::string& Name) {
    std::fflush(stdout);
    std::fprintf(stderr, "korvex-host: %s: cannot hash\n", PrintedName(Name).c_str());
}

int HashFiles(const Hasher& H, const Options& Opts) {
    int Status = 0;
    HashInOrder(H, Opts.Operands, Opts.Jobs, [&](std::size_t Index, const HashResult& Digest) {
        const std::string& Name = Opts.Operands[Index];
        if (!Digest) {
            CannotHash(Name);
            Status = 1;
            return;
        }
        std::printf("%s\n", FormatChecksumLine(*Digest, Name).c_str());
    });
    return Status;
}

void Warning(std::size_t Count, const char* One, const char* Many) {
    if (Count) std::fprintf(stderr, "korvex-host: WARNING: %zu %s\n", Count, Count == 1 ? One : Many);
}

// Checks one list, in the manner of sha256sum -c.
int CheckList(const Hasher& H, const Options& Opts, const std::string& ListName) {
    const bool FromStdin = ListName == "-";
    const std::string Shown = FromStdin ? "standard input" : PrintedName(ListName);
    std::ifstream File;
    if (!FromStdin) {
        File.open(ListName, std::ios::binary);
        if (!File) {
            std::fprintf(stderr, "korvex-host: %s: cannot read\n", Shown.c_str());
            return 1;
        }
    }
    std::istream& List = FromStdin ? std::cin : File;

    std::vector<ChecksumLine> Entries;
    std::size_t BadLines = 0, LineNumber = 0;
    for (std::string Line; std::getline(List, Line);) {
        ++LineNumber;
        if (!Line.empty() && Line.back() == '\r') Line.pop_back();
        if (Line.empty() || Line[0] == '#') continue;
        if (auto Entry = ParseChecksumLine(Line, std::size_t(H.DigestLength))) {
            Entries.push_back(std::move(*Entry));
            continue;
        }
        ++BadLines;
        if (Opts.Warn)
            std::fprintf(stderr, "korvex-host: %s: %zu: improperly formatted checksum line\n", Shown.c_str(),
                         LineNumber);
    }
    if (Entries.empty()) {
        std::fprintf(stderr, "korvex-host: %s: no properly formatted checksum lines found\n", Shown.c_str());
        return 1;
    }

    std::vector<std::string> Names;
    for (const auto& Entry : Entries) Names.push_back(Entry.Name);
    std::size_t Mismatches = 0, Unreadable = 0;
    HashInOrder(H, Names, Opts.Jobs, [&](std::size_t Index, const HashResult& Digest) {
        const ChecksumLine& Entry = Entries[Index];
        if (!Digest) {
            CannotHash(Entry.Name);
            ++Unreadable;
        } else if (*Digest != Entry.Digest)
            ++Mismatches;
        const char* Verdict = !Digest ? "FAILED open or read" : *Digest == Entry.Digest ? "OK" : "FAILED";
        std::printf("%s: %s\n", PrintedName(Entry.Name).c_str(), Verdict);
    });
    std::fflush(stdout);
    Warning(BadLines, "line is improperly formatted", "lines are improperly formatted");
    Warning(Unreadable, "listed file could not be read", "listed files could not be read");
    Warning(Mismatches, "computed checksum did NOT match", "computed checksums did NOT match");
    return Mismatches || Unreadable || (Opts.Strict && BadLines) ? 1 : 0;
}

} // namespace

int main(int Argc, char** Argv) {
    const std::optional<Options> Opts = ParseOptions(Argc, Argv);
    if (Opts && Opts->Help) {
        std::fputs(Usage, stdout);
        return 0;
    }
    if (!Opts || (Opts->Operands.empty() && !Opts->Info)) {
        std::fputs(Usage, stderr);
        return UsageStatus;
    }

    const std::string Path = Opts->PluginPath.empty() ? DefaultPluginPath() : Opts->PluginPath;
    Hasher H{};
    std::string Error;
    if (!LoadPlugin(Path, H.Loaded, Error)) {
        std::fprintf(stderr, "korvex-host: cannot load plug-in %s: %s\n", Path.c_str(), Error.c_str());
        return UsageStatus;
    }
    char Name[256] = {};
    H.DigestLength = H.Loaded.Init(Name, sizeof Name - 1);
    if (H.DigestLength < 1 || H.DigestLength > 4096) {
        std::fprintf(stderr, "korvex-host: plug-in %s reports an unusable digest length %d\n", Path.c_str(),
                     H.DigestLength);
        return UsageStatus;
    }

    int Status = 0;
    if (Opts->Info) std::printf("%s\n%s %d\n", Path.c_str(), Name, H.DigestLength);
    if (Opts->Check)
        for (const auto& List : Opts->Operands) Status = std::max(Status, CheckList(H, *Opts, List));
    else if (!Opts->Operands.empty())
        Status = HashFiles(H, *Opts);
    std::fflush(stdout);
    UnloadPlugin(H.Loaded);
    return Status;
}
