#pragma once

// Inside the x86 paths: powers of psi as matrix products over 16-bit lanes
// in SSE2, with masks that the compiler makes from the power's map.

#include "GostHalves.h"
#include "GostPsi.h"

// The masks of a psi power's matrix, by input dword: pshufd of dword j puts
// words 2j and 2j+1 into alternate lanes ("straight"), and of the
// word-swapped input puts them the other way round ("crossed"). Lane l of
// output half h takes them where the map says so.
struct PsiMasks {
    alignas(16) std::uint16_t Lanes[8][2][2][8]; // [dword][straight, crossed][output half][lane]
};

constexpr PsiMasks MasksOf(const PsiMap& Map) {
    PsiMasks Masks{};
    for (int j = 0; j < 8; ++j)
        for (int Crossed = 0; Crossed < 2; ++Crossed)
            for (int Half = 0; Half < 2; ++Half)
                for (int l = 0; l < 8; ++l) {
                    const int Input = 2 * j + ((l & 1) ^ Crossed);
                    Masks.Lanes[j][Crossed][Half][l] = (Map[8 * Half + l] >> Input & 1) ? 0xFFFF : 0;
                }
    return Masks;
}

constexpr bool AnySet(const std::uint16_t (&Lanes)[8]) {
    for (std::uint16_t Lane : Lanes)
        if (Lane) return true;
    return false;
}

template <int N> inline constexpr PsiMasks PsiPowerMasks = MasksOf(PsiPower(N));

// The lanes of Broadcast that the matrix takes, or nothing.
template <const PsiMasks& Masks, int J, int Crossed, int Half>
__attribute__((target("sse2"))) inline __m128i Term(__m128i Broadcast) {
    if constexpr (AnySet(Masks.Lanes[J][Crossed][Half]))
        return _mm_and_si128(Broadcast,
                             _mm_load_si128(reinterpret_cast<const __m128i*>(Masks.Lanes[J][Crossed][Half])));
    else return _mm_setzero_si128();
}

// What input dword J adds to each output half.
template <const PsiMasks& Masks, int J>
__attribute__((target("sse2"))) inline Halves DwordTerms(const Halves& In, const Halves& Swapped) {
    const __m128i Straight = _mm_shuffle_epi32(J < 4 ? In.Low : In.High, (J % 4) * 0x55);
    const __m128i Crossed = _mm_shuffle_epi32(J < 4 ? Swapped.Low : Swapped.High, (J % 4) * 0x55);
    return {_mm_xor_si128(Term<Masks, J, 0, 0>(Straight), Term<Masks, J, 1, 0>(Crossed)),
            _mm_xor_si128(Term<Masks, J, 0, 1>(Straight), Term<Masks, J, 1, 1>(Crossed))};
}

__attribute__((target("sse2"))) inline __m128i SwapWords(__m128i X) {
    return _mm_or_si128(_mm_slli_epi32(X, 16), _mm_srli_epi32(X, 16));
}

// psi^N as a matrix product over 16-bit lanes, summed as a tree to keep the
// latency short.
template <int N> __attribute__((target("sse2"), always_inline)) inline Halves PsiPowerSse2(const Halves& In) {
    constexpr const PsiMasks& Masks = PsiPowerMasks<N>;
    const Halves Swapped = {SwapWords(In.Low), SwapWords(In.High)};
    const Halves D0 = DwordTerms<Masks, 0>(In, Swapped), D1 = DwordTerms<Masks, 1>(In, Swapped);
    const Halves D2 = DwordTerms<Masks, 2>(In, Swapped), D3 = DwordTerms<Masks, 3>(In, Swapped);
    const Halves D4 = DwordTerms<Masks, 4>(In, Swapped), D5 = DwordTerms<Masks, 5>(In, Swapped);
    const Halves D6 = DwordTerms<Masks, 6>(In, Swapped), D7 = DwordTerms<Masks, 7>(In, Swapped);
    return Xor(Xor(Xor(D0, D1), Xor(D2, D3)), Xor(Xor(D4, D5), Xor(D6, D7)));
}

struct MaskedProducts {
    template <int N> __attribute__((target("sse2"), always_inline)) static Halves Power(const Halves& In) {
        return PsiPowerSse2<N>(In);
    }
};
