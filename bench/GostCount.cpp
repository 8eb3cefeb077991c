// Hashes MIB mebibytes with one path of an engine and prints the digest and
// the speed. Under callgrind it counts the path's instructions, a figure that
// does not drift with the load of the machine; in other builds (the Windows
// one under Wine) it times the path. --streebog takes the GOST R 34.11-2012
// engine (512 bits) instead of GOST R 34.11-94's.
// Usage: gost-count [--streebog] PATH MIB
//        gost-count [--streebog] --list   (the paths that this CPU runs, one a line)

#include "CountedHash.h"
#include "GostBlocks.h"
#include "GostPaths.h"
#include "StreebogBlocks.h"
#include "StreebogPaths.h"

#include <cstdlib>
#include <cstring>
#include <functional>

namespace {

// A path of either engine, as the hash of a buffer through it.
struct NamedHash {
    const char* Name;
    std::function<std::string(const Bytes&)> Hash;
};

std::string HashWith(GostRunFunction Run, const Bytes& Buffer) {
    GostContext Ctx;
    GostReset(Ctx);
    GostUpdateUsing(Ctx, Buffer.data(), std::uint32_t(Buffer.size()), Run);
    const DigestText Text = GostFinalUsing(Ctx, Run);
    return {Text.data(), Text.size()};
}

std::string HashWith(StreebogRunFunction Run, const Bytes& Buffer) {
    StreebogContext Ctx;
    StreebogReset(Ctx, 512);
    StreebogUpdateUsing(Ctx, Buffer.data(), std::uint32_t(Buffer.size()), Run);
    const StreebogText Text = StreebogFinalUsing(Ctx, Run);
    return {Text.Chars.data(), Text.Length};
}

// The paths of an engine's table that this CPU runs.
template <typename Path, std::size_t Count> std::vector<NamedHash> RunnablePaths(const Path (&Table)[Count]) {
    std::vector<NamedHash> Paths;
    for (const Path& P : Table)
        if (ThisCpuRuns(P.Needs)) Paths.push_back({P.Name, [Run = P.Run](const Bytes& B) { return HashWith(Run, B); }});
    return Paths;
}

} // namespace

int main(int Argc, char** Argv) {
    const bool Streebog = Argc > 1 && std::strcmp(Argv[1], "--streebog") == 0;
    Argc -= Streebog;
    Argv += Streebog;
    const std::vector<NamedHash> Paths = Streebog ? RunnablePaths(StreebogPaths) : RunnablePaths(GostPaths);
    if (Argc == 2 && std::strcmp(Argv[1], "--list") == 0) {
        for (const NamedHash& Path : Paths) std::printf("%s\n", Path.Name);
        return 0;
    }
    if (Argc != 3) {
        std::fprintf(stderr, "usage: gost-count [--streebog] PATH MIB | gost-count [--streebog] --list\n");
        return 2;
    }
    const NamedHash* Chosen = nullptr;
    for (const NamedHash& Path : Paths)
        if (std::strcmp(Path.Name, Argv[1]) == 0) Chosen = &Path;
    if (!Chosen) {
        std::fprintf(stderr, "gost-count: no path %s on this CPU\n", Argv[1]);
        return 2;
    }
    PrintTimedHash(std::string(Chosen->Name) + " path", PatternBytes(std::size_t(std::atoi(Argv[2]))), Chosen->Hash);
}
