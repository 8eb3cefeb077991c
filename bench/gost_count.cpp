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
#include "StreebogPaths.h"

#include <cstdlib>
#include <cstring>

namespace {

// A path of either engine: one of its runs is set.
struct NamedRun {
    const char* Name;
    GostRunFunction Gost;
    StreebogRunFunction Streebog;
};

std::string HashWith(const NamedRun& Path, const Bytes& Buffer) {
    const auto Length = std::uint32_t(Buffer.size());
    if (Path.Streebog) {
        StreebogContext Ctx;
        StreebogReset(Ctx, 512);
        StreebogUpdateUsing(Ctx, Buffer.data(), Length, Path.Streebog);
        const StreebogText Text = StreebogFinalUsing(Ctx, Path.Streebog);
        return {Text.Chars.data(), Text.Length};
    }
    GostContext Ctx;
    GostReset(Ctx);
    GostUpdateUsing(Ctx, Buffer.data(), Length, Path.Gost);
    const DigestText Text = GostFinalUsing(Ctx, Path.Gost);
    return {Text.data(), Text.size()};
}

// The paths of the engine that this CPU runs.
std::vector<NamedRun> AvailablePaths(bool Streebog) {
    std::vector<NamedRun> Paths;
    if (Streebog) {
        const unsigned Have = ReadCpuFeatures();
        for (const StreebogPath& Path : StreebogPaths)
            if ((Path.Needs & ~Have) == 0) Paths.push_back({Path.Name, nullptr, Path.Run});
        return Paths;
    }
    const CompressPaths Available = AvailableCompressPaths();
    for (std::size_t i = 0; i < Available.Count; ++i)
        Paths.push_back({Available.Paths[i].Name, Available.Paths[i].Run, nullptr});
    return Paths;
}

} // namespace

int main(int Argc, char** Argv) {
    const bool Streebog = Argc > 1 && std::strcmp(Argv[1], "--streebog") == 0;
    Argc -= Streebog;
    Argv += Streebog;
    const std::vector<NamedRun> Paths = AvailablePaths(Streebog);
    if (Argc == 2 && std::strcmp(Argv[1], "--list") == 0) {
        for (const NamedRun& Path : Paths) std::printf("%s\n", Path.Name);
        return 0;
    }
    if (Argc != 3) {
        std::fprintf(stderr, "usage: gost-count [--streebog] PATH MIB | gost-count [--streebog] --list\n");
        return 2;
    }
    const NamedRun* Chosen = nullptr;
    for (const NamedRun& Path : Paths)
        if (std::strcmp(Path.Name, Argv[1]) == 0) Chosen = &Path;
    if (!Chosen) {
        std::fprintf(stderr, "gost-count: no path %s on this CPU\n", Argv[1]);
        return 2;
    }
    PrintTimedHash(std::string(Chosen->Name) + " path", PatternBytes(std::size_t(std::atoi(Argv[2]))),
                   [Chosen](const Bytes& Buffer) { return HashWith(*Chosen, Buffer); });
}
