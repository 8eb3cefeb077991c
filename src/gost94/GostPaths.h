#pragma once

// Inside the engine: its code paths, each a run over blocks with the same
// results, and the dispatcher that lists them and chooses one per process.

#include "CpuFeatures.h"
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
#define GOST_HAVE_X86_PATHS 1
// As the interleaved path, with the keys and the mixing in SSE2.
void GostRunSse2(Word256& H, Word256* Sum, const std::uint8_t* Blocks, std::size_t Count);
// The same in AVX encoding; on x86-64 also with BMI1 field extraction in the rounds.
void GostRunAvx(Word256& H, Word256* Sum, const std::uint8_t* Blocks, std::size_t Count);
#if defined(__i386__)
// The SSE2 path with the mixing as windows of psi's sequence (palignr).
void GostRunSsse3(Word256& H, Word256* Sum, const std::uint8_t* Blocks, std::size_t Count);
#endif
#endif

// A code path: its run over blocks, and the CpuFeature bits that it needs.
struct CompressPath {
    const char* Name;
    GostRunFunction Run;
    unsigned Needs;
};

inline constexpr std::size_t MostCompressPaths = 5;
struct CompressPaths {
    CompressPath Paths[MostCompressPaths];
    std::size_t Count;
};

// Every path of this build, the reference first and the fastest last.
CompressPaths BuiltCompressPaths();
// Those of them that this CPU can run; the last, the fastest, is the one
// that each context takes at its reset.
CompressPaths AvailableCompressPaths();
// That last path, chosen on the first call and kept for the process.
GostRunFunction FastestRun();
