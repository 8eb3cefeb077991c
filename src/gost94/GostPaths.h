#pragma once

// Inside the engine: its code paths, each a run over blocks with the same
// results, and the table of them that a context chooses from.

#include "CodePaths.h"
#include "Gost.h"

#include <cstddef>
#include <cstdint>

// The step as the standard writes it, one quarter encryption after another:
// H := step(H, M). M may alias a field of the same context and is never written.
void GostCompress(Word256& H, const Word256& M);
// The reference path: that step over a run of blocks.
void GostRunReference(Word256& H, Word256* Sum, const std::uint8_t* Blocks, std::size_t Count);
// The four quarter encryptions in flight at once, with wider round tables.
void GostRunInterleaved(Word256& H, Word256* Sum, const std::uint8_t* Blocks, std::size_t Count);

#if defined(__i386__) || defined(__x86_64__)
#define KORVEX_HAVE_X86_PATHS 1
// As the interleaved path, with the keys and the mixing in SSE2.
void GostRunSse2(Word256& H, Word256* Sum, const std::uint8_t* Blocks, std::size_t Count);
// The same in AVX encoding with BMI1 field extraction in the rounds.
void GostRunAvxBmi(Word256& H, Word256* Sum, const std::uint8_t* Blocks, std::size_t Count);
#if defined(__i386__)
// The same without BMI1.
void GostRunAvx(Word256& H, Word256* Sum, const std::uint8_t* Blocks, std::size_t Count);
// The SSE2 path with the mixing as windows of psi's sequence (palignr).
void GostRunSsse3(Word256& H, Word256* Sum, const std::uint8_t* Blocks, std::size_t Count);
#endif
#endif

using GostPath = CodePath<GostRunFunction>;

// Every path of the build, in order of speed.
inline constexpr GostPath GostPaths[] = {
    {"reference", GostRunReference, 0},
    {"interleaved", GostRunInterleaved, 0},
#if defined(KORVEX_HAVE_X86_PATHS)
    {"sse2", GostRunSse2, CpuSse2},
#if defined(__x86_64__)
    {"avx-bmi", GostRunAvxBmi, CpuAvx | CpuBmi1},
#else
    {"ssse3", GostRunSsse3, CpuSse2 | CpuSsse3},
    {"avx", GostRunAvx, CpuAvx},
    {"avx-bmi", GostRunAvxBmi, CpuAvx | CpuBmi1},
#endif
#endif
};

// The state that Run leaves after a check message that takes every kind of
// run: several blocks, one, a partial one, and the closing steps.
Word256 GostCheckStateOf(GostRunFunction Run);
// That state as the reference path leaves it with this build's boxes.
extern const Word256 GostCheckState;
// Whether Run leaves it.
bool GostRunPassesTheCheck(GostRunFunction Run);

// The path that each context takes at its reset: the fastest this CPU runs
// that passes the check.
inline PathChoice GostPathChoice() { return KeptPathOf<GostPaths, GostRunPassesTheCheck>(); }
inline GostRunFunction GostFastestRun() { return FastestRunOf<GostPaths, GostRunPassesTheCheck>(); }
