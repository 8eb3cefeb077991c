#pragma once

// An engine's code paths, in one shape for both engines: each path a run
// over blocks with the same results, its name, and the CpuFeature bits that
// it needs. Each engine lists its paths in a table, slowest first; a
// context takes the last one that this CPU runs and that gives the known
// digest of a check message.

#include "CpuFeatures.h"

#include <array>
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <iterator>

template <typename RunFunction> struct CodePath {
    const char* Name;
    RunFunction Run;
    unsigned Needs;
};

// The CPU's features, read on the first call and kept for the process.
unsigned ThisCpuFeatures();

inline bool ThisCpuRuns(unsigned Needs) { return (Needs & ~ThisCpuFeatures()) == 0; }

// The message that a path is checked on: 64 bytes of ones (a block of one
// engine, two of the other), whose sum with what follows carries through
// every word, then bytes of every value. Aligned, so that a check that
// starts one byte in reads the blocks misaligned.
inline constexpr std::size_t CheckMessageBytes = 5 * 64;
alignas(64) inline constexpr std::array<std::uint8_t, CheckMessageBytes> CheckMessage = [] {
    std::array<std::uint8_t, CheckMessageBytes> Bytes{};
    for (std::size_t i = 0; i < Bytes.size(); ++i) Bytes[i] = i < 64 ? 0xFF : std::uint8_t(i * 157 + 1);
    return Bytes;
}();

// Which path of its table a context takes, and whether a faster one that
// this CPU runs was passed over because its answer was wrong.
struct PathChoice {
    unsigned Taken;
    bool PassedOver;
};

// The last path of the table Paths that this CPU runs and that Passes (Run):
// gives the known digest of a check message. A fast path may be wrong on a
// CPU, compiler or emulator that no test ran it on, and a wrong digest is
// the one fault that a user cannot see. The digest is kept rather than made
// by the first path each time, which would cost more than hashing a small
// file. The first path is what every CPU falls back to, and so needs nothing.
template <const auto& Paths, auto Passes> __attribute__((noinline)) PathChoice ChoosePathOf() {
    static_assert(Paths[0].Needs == 0, "the first path of a table must run on every CPU");
    PathChoice Choice{0, false};
    for (unsigned i = unsigned(std::size(Paths)) - 1; i > 0 && Choice.Taken == 0; --i) {
        if (!ThisCpuRuns(Paths[i].Needs)) continue;
        if (Passes(Paths[i].Run)) Choice.Taken = i;
        else Choice.PassedOver = true;
    }
    return Choice;
}

// That choice, made on the first call in a process and kept as the CPU's
// features are (see ThisCpuFeatures): every thread would make the same.
template <const auto& Paths, auto Passes> PathChoice KeptPathOf() {
    // Twice the path's index, plus one if a path was passed over, plus one
    // more; 0 while unmade.
    static constinit std::atomic<unsigned> Kept{0};
    unsigned Code = Kept.load(std::memory_order_relaxed);
    if (!Code) {
        const PathChoice Choice = ChoosePathOf<Paths, Passes>();
        Code = 2 * Choice.Taken + unsigned(Choice.PassedOver) + 1;
        Kept.store(Code, std::memory_order_relaxed);
    }
    return {(Code - 1) / 2, ((Code - 1) & 1) != 0};
}

// The run of the path that a context takes.
template <const auto& Paths, auto Passes> auto FastestRunOf() { return Paths[KeptPathOf<Paths, Passes>().Taken].Run; }
