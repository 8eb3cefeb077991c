// Speed of the engine and of the plug-in against nettle on the same bytes, in
// one run, with the contenders alternating so that drift in the machine's
// load hits all alike. It prints figures and judges nothing.

#include "Contenders.h"
#include "GostBlocks.h"
#include "GostPaths.h"
#include "NettleBaseline.h"
#include "PluginLoader.h"

#include <nettle/gosthash94.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

volatile unsigned Sink;

// A figure over fewer bytes than claimed would mean nothing.
void Incomplete(const char* What) {
    std::fprintf(stderr, "gost-bench: %s did not take the whole input\n", What);
    std::exit(2);
}

} // namespace

int main(int Argc, char** Argv) {
    // Before anything else of the engine's, so that the first choice is the process's.
    const auto Choice = MeasureTheChoice<GostPaths, GostRunPassesTheCheck>();
    // The plug-in beside the benchmark, as korvex-host finds it, or each one named, side by side.
    std::vector<std::string> PluginPaths(Argv + 1, Argv + Argc);
    if (PluginPaths.empty()) PluginPaths.push_back(DefaultPluginPath());
    std::vector<LoadedPlugin> Loaded;
    if (!LoadPlugins(PluginPaths, Loaded)) return 2;

    const std::vector<std::uint8_t> Buffer = BenchBytes();
    char FileName[] = "/tmp/gost-bench-XXXXXX";
    if (!WriteBenchFile(FileName, Buffer)) return 2;

    std::vector<Contender> Memory;
    for (const GostPath& Path : GostPaths) {
        if (!ThisCpuRuns(Path.Needs)) continue;
        Memory.push_back({std::string("engine, ") + Path.Name + " path", MemoryBytes, [&] {
                              GostContext Ctx;
                              GostReset(Ctx);
                              GostUpdateUsing(Ctx, Buffer.data(), std::uint32_t(MemoryBytes), Path.Run);
                              Sink = Sink + GostFinalUsing(Ctx, Path.Run)[0];
                          }});
    }
    Memory.push_back({"nettle gosthash94", MemoryBytes, [&] {
                          std::uint8_t Digest[GOSTHASH94_DIGEST_SIZE];
                          NettleOverBytes(nettle_gosthash94, Buffer.data(), MemoryBytes, Digest);
                          Sink = Sink + Digest[0];
                      }});

    std::vector<Contender> File;
    for (std::size_t i = 0; i < Loaded.size(); ++i) {
        // Named by file when there are several.
        std::string Label = "plug-in GetHash";
        if (PluginPaths.size() > 1) Label.append(" ").append(PluginPaths[i], PluginPaths[i].rfind('/') + 1);
        File.push_back({Label, FileBytes, [&, i] {
                            char Dest[65];
                            if (Loaded[i].GetHash(FileName, Dest, 64) != 64) Incomplete("GetHash");
                            Sink = Sink + unsigned(Dest[0]);
                        }});
    }
    File.push_back({"nettle gosthash94, 4096-byte reads", FileBytes, [&] {
                        std::uint8_t Digest[GOSTHASH94_DIGEST_SIZE];
                        if (NettleOverFile(nettle_gosthash94, FileName, 4096, Digest) != (long long)(FileBytes))
                            Incomplete("nettle");
                        Sink = Sink + Digest[0];
                    }});

    const double CoreHz = RunRounds(Memory, File, Loaded, FileName);
    ReportTheChoice(Choice);
    Report("In memory, 64 MiB, one thread:", Memory, 32, CoreHz);
    Report("A 256 MiB file in the page cache, through the plug-in:", File, 32, CoreHz);
    // The engine's paths come first, the fastest last; nettle after them.
    const Contender& Fastest = Memory[Memory.size() - 2];
    std::printf("\n");
    for (std::size_t i = 0; i < Loaded.size(); ++i)
        std::printf("%s on a file against the engine in memory: %.2f\n", File[i].Name.c_str(),
                    File[i].MegabytesPerSecond() / Fastest.MegabytesPerSecond());
    for (std::size_t i = 1; i < Loaded.size(); ++i)
        std::printf("%s on a file against %s: %.2f\n", File[i].Name.c_str(), File[0].Name.c_str(),
                    File[i].MegabytesPerSecond() / File[0].MegabytesPerSecond());
}
