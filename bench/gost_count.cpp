// Hashes MIB mebibytes with one path of the engine and prints the digest and
// the speed. Under callgrind it counts the path's instructions, a figure that
// does not drift with the load of the machine; in other builds (the Windows
// one under Wine) it times the path. Usage: gost-count PATH MIB
// gost-count --list names the paths that this CPU runs, one a line.

#include "GostBlocks.h"
#include "GostPaths.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

int main(int Argc, char** Argv) {
    const CompressPaths Available = AvailableCompressPaths();
    if (Argc == 2 && std::strcmp(Argv[1], "--list") == 0) {
        for (std::size_t i = 0; i < Available.Count; ++i) std::printf("%s\n", Available.Paths[i].Name);
        return 0;
    }
    if (Argc != 3) {
        std::fprintf(stderr, "usage: gost-count PATH MIB | gost-count --list\n");
        return 2;
    }
    const CompressPath* Chosen = nullptr;
    for (std::size_t i = 0; i < Available.Count; ++i)
        if (std::strcmp(Available.Paths[i].Name, Argv[1]) == 0) Chosen = &Available.Paths[i];
    if (!Chosen) {
        std::fprintf(stderr, "gost-count: no path %s on this CPU\n", Argv[1]);
        return 2;
    }
    std::vector<std::uint8_t> Buffer(std::size_t(std::atoi(Argv[2])) << 20);
    for (std::size_t i = 0; i < Buffer.size(); ++i) Buffer[i] = std::uint8_t(i * 2654435761u >> 13);
    const auto Start = std::chrono::steady_clock::now();
    GostContext Ctx;
    GostReset(Ctx);
    GostUpdateUsing(Ctx, Buffer.data(), std::uint32_t(Buffer.size()), Chosen->Run);
    const DigestText Text = GostFinalUsing(Ctx, Chosen->Run);
    const double Seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - Start).count();
    std::printf("%.*s  %s path, %.1f MB/s\n", int(Text.size()), Text.data(), Chosen->Name,
                Seconds > 0 ? double(Buffer.size()) / Seconds / 1e6 : 0.0);
}
