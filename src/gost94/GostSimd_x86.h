#pragma once

// Inside the x86 paths: what the SSE2, SSSE3 and AVX steps share. The keys
// and the mixing are in vector registers, the rounds interleaved as in the
// portable path; each path's file chooses the encoding, the bit fields of
// the rounds, the form of psi's powers and when the mixing is done.

#include "GostCipher.h"
#include "GostHalves.h"
#include "GostInterleaved.h"

// A path's run is one loop of its step and the driver; GCC must not clone
// it for the step alone, which would be one more copy of the rounds. Clang
// makes no such clones, and knows no such attribute.
#if defined(__clang__)
#define KORVEX_NO_CLONE
#else
#define KORVEX_NO_CLONE __attribute__((noclone))
#endif

// A: (q0, q1, q2, q3) -> (q1, q2, q3, q0 ^ q1) on the value's 64-bit quarters.
__attribute__((target("sse2"))) inline void ShiftA(Halves& W) {
    const __m128i Top = _mm_xor_si128(W.Low, _mm_srli_si128(W.Low, 8));
    const __m128i Low = _mm_or_si128(_mm_srli_si128(W.Low, 8), _mm_slli_si128(W.High, 8));
    W.High = _mm_unpacklo_epi64(_mm_srli_si128(W.High, 8), Top);
    W.Low = Low;
}

// P: key word k gathers byte k of each 64-bit quarter.
__attribute__((target("sse2"))) inline void TransposeP(const Halves& W, std::uint32_t* Key) {
    const __m128i Quarters01 = _mm_unpacklo_epi8(W.Low, _mm_srli_si128(W.Low, 8));
    const __m128i Quarters23 = _mm_unpacklo_epi8(W.High, _mm_srli_si128(W.High, 8));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(Key), _mm_unpacklo_epi16(Quarters01, Quarters23));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(Key + 4), _mm_unpackhi_epi16(Quarters01, Quarters23));
}

__attribute__((target("sse2"), always_inline)) inline void GenerateKeysSse2(const Word256& H, const Word256& M,
                                                                            StepKeys& Keys) {
    Halves U = LoadHalves(H), V = LoadHalves(M);
    for (int j = 0; j < 4; ++j) {
        TransposeP(Xor(U, V), Keys.Words[j]);
        if (j == 3) break;
        ShiftA(U);
        if (j == 1) U = Xor(U, LoadHalves(C3));
        ShiftA(V);
        ShiftA(V);
    }
}

// When the mixing is done. psi is linear, so psi^61(H xor psi(M xor
// psi^12(S))) is psi^61(H xor psi(M) xor psi^13(S)), and also psi^61(H xor
// psi(M)) xor psi^74(S): what needs no S can go to the vector unit while the
// rounds keep the integer unit busy. Each path takes the split that leaves
// its form of the powers least to do after the rounds.
enum class MixSchedule {
    AfterRounds,  // psi^61(psi^13(S) xor H xor psi(M)) once S is known
    BesideRounds, // psi^61(H xor psi(M)) beside the rounds, psi^74(S) after
};

template <typename Fields, typename Mixing, MixSchedule Schedule>
__attribute__((target("sse2"), always_inline)) inline void CompressSimd(Word256& H, const Word256& M) {
    StepKeys Keys;
    GenerateKeysSse2(H, M, Keys);
    Halves Early = Xor(LoadHalves(H), Mixing::template Power<1>(LoadHalves(M)));
    if constexpr (Schedule == MixSchedule::BesideRounds) Early = Mixing::template Power<61>(Early);
    Word256 S;
    EncryptQuarters<Fields>(H, Keys, S);
    // Straight from the rounds' registers: a store and a wider load would stall.
    const Halves FromS = {_mm_setr_epi32(int(S[0]), int(S[1]), int(S[2]), int(S[3])),
                          _mm_setr_epi32(int(S[4]), int(S[5]), int(S[6]), int(S[7]))};
    if constexpr (Schedule == MixSchedule::BesideRounds) StoreHalves(Xor(Early, Mixing::template Power<74>(FromS)), H);
    else StoreHalves(Mixing::template Power<61>(Xor(Mixing::template Power<13>(FromS), Early)), H);
}
