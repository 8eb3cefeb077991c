#pragma once

// What the benchmarks share: contenders timed in alternating rounds, so that
// drift in the machine's load hits all alike, best of the rounds, in MB/s,
// TSC cycles a byte and the core's cycles a block, and the bytes they hash.

#include "CodePaths.h"
#include "PluginLoader.h"

#include <fcntl.h>
#include <unistd.h>
#include <x86intrin.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

inline constexpr std::size_t MemoryBytes = 64u << 20;
inline constexpr std::size_t FileBytes = 256u << 20;
inline constexpr int Rounds = 7;

struct Contender {
    std::string Name;
    std::size_t Bytes;
    std::function<void()> Run;
    double BestSeconds = 1e300;
    double BestTicks = 1e300;

    double MegabytesPerSecond() const { return double(Bytes) / BestSeconds / 1e6; }
};

// The core's cycles a second, from a chain of dependent adds, one a cycle on
// every x86 core. The TSC ticks at a fixed rate whatever the core's clock,
// so the core's own cycles a block are what carries from one machine to
// another.
inline double CoreCyclesPerSecond() {
    constexpr unsigned Loops = 1000000, AddsALoop = 100;
    unsigned Value = 0, Left = Loops;
    const auto Start = std::chrono::steady_clock::now();
    asm volatile("1:\n\t.rept %c2\n\tadd $1, %0\n\t.endr\n\tdec %1\n\tjnz 1b"
                 : "+r"(Value), "+r"(Left)
                 : "i"(AddsALoop)
                 : "cc");
    const double Seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - Start).count();
    return double(Loops) * AddsALoop / Seconds;
}

// The microseconds of the path's choice, the first time in the process
// (which checks the path, cold) and the best of later ones (warm), with the
// path taken and whether one was passed over.
template <typename Path> struct ChoiceCost {
    double FirstMicroseconds, WarmMicroseconds;
    const Path* Taken;
    bool PassedOver;
};
template <const auto& Paths, auto Passes, typename Path = std::remove_cvref_t<decltype(Paths[0])>>
ChoiceCost<Path> MeasureTheChoice() {
    const auto Microseconds = [](auto Choose) {
        const auto Start = std::chrono::steady_clock::now();
        const PathChoice Choice = Choose();
        return std::pair(std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - Start).count(),
                         Choice);
    };
    // The CPU was read before this check; it is not the check's cost.
    ThisCpuFeatures();
    const auto [First, Kept] = Microseconds(KeptPathOf<Paths, Passes>);
    double Warm = 1e300;
    for (int Round = 0; Round < 100; ++Round) Warm = std::min(Warm, Microseconds(ChoosePathOf<Paths, Passes>).first);
    return {First, Warm, &Paths[Kept.Taken], Kept.PassedOver};
}

template <typename Path> void ReportTheChoice(const ChoiceCost<Path>& Cost) {
    std::printf("\nThe choice of path: %s, checked in %.2f us the first time in the process (the path's first "
                "touch too), %.2f us warm; %s.\n",
                Cost.Taken->Name, Cost.FirstMicroseconds, Cost.WarmMicroseconds,
                Cost.PassedOver ? "a faster path was PASSED OVER" : "none passed over");
}

inline void Measure(Contender& C) {
    const auto Start = std::chrono::steady_clock::now();
    const unsigned long long TicksStart = __rdtsc();
    C.Run();
    const double Ticks = double(__rdtsc() - TicksStart);
    const double Seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - Start).count();
    C.BestSeconds = std::min(C.BestSeconds, Seconds);
    C.BestTicks = std::min(C.BestTicks, Ticks);
}

// Each line's speed against the group's baseline, its last line, and the
// core's cycles a block of BlockBytes at CoreHz.
inline void Report(const char* Title, const std::vector<Contender>& Group, std::size_t BlockBytes, double CoreHz) {
    std::printf("\n%s\n%-44s %9s %12s %14s %14s\n", Title, "contender", "MB/s", "cycles/byte", "x baseline",
                "core cyc/block");
    for (const auto& C : Group)
        std::printf("%-44s %9.1f %12.2f %14.2f %14.0f\n", C.Name.c_str(), C.MegabytesPerSecond(), C.BestTicks / C.Bytes,
                    Group.back().BestSeconds * Group.back().Bytes / C.Bytes / C.BestSeconds,
                    C.BestSeconds * CoreHz * BlockBytes / C.Bytes);
}

// Loads each plug-in named, or says which would not load and gives false.
inline bool LoadPlugins(const std::vector<std::string>& Paths, std::vector<LoadedPlugin>& Loaded) {
    Loaded.resize(Paths.size());
    for (std::size_t i = 0; i < Paths.size(); ++i) {
        std::string Error;
        if (!LoadPlugin(Paths[i], Loaded[i], Error)) {
            std::fprintf(stderr, "bench: cannot load %s: %s\n", Paths[i].c_str(), Error.c_str());
            return false;
        }
    }
    return true;
}

// Rounds of every contender in turn and of the core's clock, then the
// plug-ins unloaded and the file gone. Gives the core's cycles a second, the
// fastest round's.
inline double RunRounds(std::vector<Contender>& Memory, std::vector<Contender>& File, std::vector<LoadedPlugin>& Loaded,
                        const char* FileName) {
    double CoreHz = 0;
    for (int Round = 0; Round < Rounds; ++Round) {
        CoreHz = std::max(CoreHz, CoreCyclesPerSecond());
        for (auto& C : Memory) Measure(C);
        for (auto& C : File) Measure(C);
    }
    unlink(FileName);
    for (LoadedPlugin& Each : Loaded) UnloadPlugin(Each);
    std::printf("Best of %d alternating rounds; TSC cycles a byte; core cycles a block, by the core's clock from a\n"
                "chain of dependent adds in the same rounds: %.3f GHz.\n",
                Rounds, CoreHz / 1e9);
    return CoreHz;
}

// FileBytes of a fixed pattern.
inline std::vector<std::uint8_t> BenchBytes() {
    std::vector<std::uint8_t> Buffer(FileBytes);
    for (std::size_t i = 0; i < Buffer.size(); ++i) Buffer[i] = std::uint8_t(i * 2654435761u >> 13);
    return Buffer;
}

// Writes Bytes to a new file named from the mkstemp template Name.
inline bool WriteBenchFile(char* Name, const std::vector<std::uint8_t>& Bytes) {
    const int Fd = mkstemp(Name);
    const bool Written = Fd >= 0 && write(Fd, Bytes.data(), Bytes.size()) == ssize_t(Bytes.size());
    if (Fd >= 0) close(Fd);
    if (!Written) std::fprintf(stderr, "bench: cannot write %s\n", Name);
    return Written;
}
