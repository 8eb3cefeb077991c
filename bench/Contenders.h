#pragma once

// What the benchmarks share: contenders timed in alternating rounds, so that
// drift in the machine's load hits all alike, best of the rounds, in MB/s and
// TSC cycles a byte, and the bytes they hash.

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

inline void Measure(Contender& C) {
    const auto Start = std::chrono::steady_clock::now();
    const unsigned long long TicksStart = __rdtsc();
    C.Run();
    const double Ticks = double(__rdtsc() - TicksStart);
    const double Seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - Start).count();
    C.BestSeconds = std::min(C.BestSeconds, Seconds);
    C.BestTicks = std::min(C.BestTicks, Ticks);
}

// Each line's speed against the group's baseline, its last line.
inline void Report(const char* Title, const std::vector<Contender>& Group) {
    std::printf("\n%s\n%-44s %9s %12s %14s\n", Title, "contender", "MB/s", "cycles/byte", "x baseline");
    for (const auto& C : Group)
        std::printf("%-44s %9.1f %12.2f %14.2f\n", C.Name.c_str(), C.MegabytesPerSecond(), C.BestTicks / C.Bytes,
                    Group.back().BestSeconds * Group.back().Bytes / C.Bytes / C.BestSeconds);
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

// Rounds of every contender in turn, then the plug-ins unloaded and the file gone.
inline void RunRounds(std::vector<Contender>& Memory, std::vector<Contender>& File, std::vector<LoadedPlugin>& Loaded,
                      const char* FileName) {
    for (int Round = 0; Round < Rounds; ++Round) {
        for (auto& C : Memory) Measure(C);
        for (auto& C : File) Measure(C);
    }
    unlink(FileName);
    for (LoadedPlugin& Each : Loaded) UnloadPlugin(Each);
    std::printf("Best of %d alternating rounds; TSC cycles.\n", Rounds);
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
