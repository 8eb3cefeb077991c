#pragma once

// Inside the Streebog engine: its code paths, each a run over blocks with the
// same results, and the table of them that a context chooses from.

#include "CodePaths.h"
#include "Streebog.h"

#include <cstddef>
#include <cstdint>

// The table form in portable C++, 64-bit words.
void StreebogRunPortable(Word512& H, StreebogTotals* Totals, const std::uint8_t* Blocks, std::size_t Count);
#if defined(__i386__)
#include "StreebogConstants.h"
// i686: the 64-bit words in MMX registers, each lookup one pxor from memory.
void StreebogRunMmx(Word512& H, StreebogTotals* Totals, const std::uint8_t* Blocks, std::size_t Count);
// Its compression, written by hand: H := g_N(H, M), with the LPS tables and
// C1 to C12 passed in.
extern "C" void StreebogMmxCompress(std::uint64_t* H, const std::uint8_t* M, const std::uint64_t* N,
                                    const StreebogLpsTables* Tables, const Word512* C);
#endif
#if defined(__i386__) || defined(__x86_64__)
// AVX-512 VBMI and GFNI: the value in one register, LPS without lookups.
void StreebogRunAvx512(Word512& H, StreebogTotals* Totals, const std::uint8_t* Blocks, std::size_t Count);
#endif

using StreebogPath = CodePath<StreebogRunFunction>;

// Every path of the build, in order of speed.
inline constexpr StreebogPath StreebogPaths[] = {
    {"portable", StreebogRunPortable, 0},
#if defined(__i386__)
    {"mmx", StreebogRunMmx, CpuMmx},
#endif
#if defined(__i386__) || defined(__x86_64__)
    {"avx512-gfni", StreebogRunAvx512, CpuAvx512Vbmi | CpuGfni},
#endif
};

// The 512-bit state that Run leaves after a check message that takes every
// kind of run: several blocks, a partial one, and the closing steps.
Word512 StreebogCheckStateOf(StreebogRunFunction Run);
// That state as the portable path leaves it.
extern const Word512 StreebogCheckState;
// Whether Run leaves it.
bool StreebogRunPassesTheCheck(StreebogRunFunction Run);

// The path that each context takes at its reset: the fastest this CPU runs
// that passes the check.
inline PathChoice StreebogPathChoice() { return KeptPathOf<StreebogPaths, StreebogRunPassesTheCheck>(); }
inline StreebogRunFunction StreebogFastestRun() { return FastestRunOf<StreebogPaths, StreebogRunPassesTheCheck>(); }
