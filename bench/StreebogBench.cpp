// Speed of the GOST R 34.11-2012 engine and plug-ins against nettle's
// streebog512 and streebog256 on the same bytes, in one run. It prints
// figures and judges nothing. Usage: streebog-bench PLUGIN_256 PLUGIN_512

#include "Contenders.h"
#include "NettleBaseline.h"
#include "PluginLoader.h"
#include "StreebogBlocks.h"
#include "StreebogPaths.h"

#include <nettle/streebog.h>

namespace {

// Every contender adds a byte of its digest here; the volatile write keeps the compiler from
// dropping a hash whose result is otherwise unused.
volatile unsigned Sink;

} // namespace

int main(int Argc, char** Argv) {
    // Before anything else of the engine's, so that the first choice is the process's.
    const auto Choice = MeasureTheChoice<StreebogPaths, StreebogRunPassesTheCheck>();
    if (Argc != 3) {
        std::fprintf(stderr, "usage: streebog-bench PLUGIN_256 PLUGIN_512\n");
        return 2;
    }
    std::vector<LoadedPlugin> Loaded;
    // The order fixes the index that the file contenders use: Loaded[0] is the 256-bit plug-in,
    // Loaded[1] the 512-bit one.
    if (!LoadPlugins({Argv[1], Argv[2]}, Loaded)) return 2;
    const std::vector<std::uint8_t> Buffer = BenchBytes();
    char FileName[] = "/tmp/streebog-bench-XXXXXX";
    if (!WriteBenchFile(FileName, Buffer)) return 2;

    std::vector<Contender> Memory;
    for (const StreebogPath& Path : StreebogPaths) {
        // A path whose instructions this CPU lacks would fault when run.
        if (!ThisCpuRuns(Path.Needs)) continue;
        // Path may be captured by reference although the loop variable ends with each pass: it
        // refers to an element of the table, which outlives the rounds.
        Memory.push_back({std::string("engine, 512 bits, ") + Path.Name + " path", MemoryBytes, [&] {
                              StreebogContext Ctx;
                              StreebogReset(Ctx, 512);
                              StreebogUpdateUsing(Ctx, Buffer.data(), std::uint32_t(MemoryBytes), Path.Run);
                              Sink = Sink + unsigned(StreebogFinalUsing(Ctx, Path.Run).Chars[0]);
                          }});
    }
    Memory.push_back({"nettle streebog512", MemoryBytes, [&] {
                          std::uint8_t Digest[STREEBOG512_DIGEST_SIZE];
                          NettleOverBytes(nettle_streebog512, Buffer.data(), MemoryBytes, Digest);
                          Sink = Sink + Digest[0];
                      }});

    std::vector<Contender> File;
    for (int i = 0; i < 2; ++i) {
        const unsigned Bits = i ? 512 : 256;
        // i and Bits are captured by value, since the contenders run only in RunRounds, after this
        // loop has ended.
        File.push_back({"plug-in GetHash, " + std::to_string(Bits) + " bits", FileBytes, [&, i, Bits] {
                            char Dest[129];
                            // Four bits a hex digit: 64 characters for 256 bits, 128 for 512,
                            // which with the closing zero fill Dest.
                            const int Length = int(Bits / 4);
                            if (Loaded[i].GetHash(FileName, Dest, Length) != Length) std::exit(2);
                            Sink = Sink + unsigned(Dest[0]);
                        }});
        File.push_back({"nettle streebog" + std::to_string(Bits) + ", 64 KiB reads", FileBytes, [&, Bits] {
                            // In 64 KiB reads, as the plug-in reads it.
                            std::uint8_t Digest[STREEBOG512_DIGEST_SIZE];
                            // A short read would credit the contender with bytes it never hashed,
                            // so the run ends without figures.
                            if (NettleOverFile(Bits == 256 ? nettle_streebog256 : nettle_streebog512, FileName,
                                               64 * 1024, Digest) != (long long)(FileBytes))
                                std::exit(2);
                            Sink = Sink + Digest[0];
                        }});
    }

    // This deletes the file and unloads the plug-ins, so from here on only the stored timings may
    // be used, not Run.
    const double CoreHz = RunRounds(Memory, File, Loaded, FileName);
    ReportTheChoice(Choice);
    Report("GOST R 34.11-2012 in memory, 64 MiB, one thread:", Memory, 64, CoreHz);
    // File alternates plug-in and nettle, 256 bits first; each pair ends with nettle because
    // Report takes the last line as its baseline.
    Report("256 bits, a 256 MiB file in the page cache:", {File[0], File[1]}, 64, CoreHz);
    Report("512 bits, the same file:", {File[2], File[3]}, 64, CoreHz);
}
