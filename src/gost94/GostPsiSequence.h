#pragma once

// Inside the x86 paths: powers of psi as windows of the word sequence that
// psi's own relation generates, y(n+16) = y(n) ^ y(n+1) ^ y(n+2) ^ y(n+3) ^
// y(n+12) ^ y(n+15), which also runs backward. psi^k of a value is its
// sequence's words k to k+15, so a power is a few shifts and xors of
// sequence chunks (eight words in a vector) with palignr (SSSE3): no masks,
// no tables.

#include "GostHalves.h"
#include "GostPsi.h"

#include <tmmintrin.h>

#include <cstddef>
#include <utility>

// Words B/2 on of the pair (Low, High): one palignr.
template <int B> __attribute__((target("ssse3"))) inline __m128i Align(__m128i High, __m128i Low) {
    if constexpr (B == 0) return Low;
    else return _mm_alignr_epi8(High, Low, B);
}

// The taps of the chunk after Lower and Upper that lie outside it.
__attribute__((target("ssse3"))) inline __m128i ForwardTaps(__m128i Lower, __m128i Upper) {
    const __m128i Near = _mm_xor_si128(_mm_srli_si128(Upper, 8), _mm_srli_si128(Upper, 14));
    return _mm_xor_si128(_mm_xor_si128(Lower, Align<2>(Upper, Lower)),
                         _mm_xor_si128(_mm_xor_si128(Align<4>(Upper, Lower), Align<6>(Upper, Lower)), Near));
}

// The chunk after Lower and Upper. Its own taps, one and four words down,
// make (1 + x + x^4) of it equal the outer ones; the inverse of that modulo
// x^8 is (1 + x^2)(1 + x + x^5), shifts by whole words.
__attribute__((target("ssse3"))) inline __m128i ForwardChunk(__m128i Lower, __m128i Upper) {
    const __m128i Taps = ForwardTaps(Lower, Upper);
    const __m128i T = _mm_xor_si128(Taps, _mm_slli_si128(Taps, 4));
    return _mm_xor_si128(_mm_xor_si128(T, _mm_slli_si128(T, 2)), _mm_slli_si128(T, 10));
}

// The taps of the chunk before Lower and Upper that lie outside it.
__attribute__((target("ssse3"))) inline __m128i BackwardTaps(__m128i Lower, __m128i Upper) {
    const __m128i Near =
        _mm_xor_si128(_mm_xor_si128(_mm_slli_si128(Lower, 14), _mm_slli_si128(Lower, 12)), _mm_slli_si128(Lower, 10));
    return _mm_xor_si128(_mm_xor_si128(Upper, Align<8>(Upper, Lower)), _mm_xor_si128(Align<14>(Upper, Lower), Near));
}

// The chunk before Lower and Upper: backward, its own taps one, two and
// three words up give (1 + x + x^2 + x^3), whose inverse is (1 + x)(1 + x^4).
__attribute__((target("ssse3"))) inline __m128i BackwardChunk(__m128i Lower, __m128i Upper) {
    const __m128i Taps = BackwardTaps(Lower, Upper);
    const __m128i T = _mm_xor_si128(Taps, _mm_srli_si128(Taps, 8));
    return _mm_xor_si128(T, _mm_srli_si128(T, 2));
}

// The window at word K of a sequence whose chunks from word 8 First on are Chunks.
template <int K, int First> __attribute__((target("ssse3"))) inline Halves Window(const __m128i (&Chunks)[4]) {
    constexpr int Offset = K - 8 * First, Chunk = Offset / 8, Bytes = 2 * (Offset % 8);
    static_assert(Offset >= 0 && Chunk + (Bytes ? 2 : 1) < 4, "the window lies outside the chunks");
    if constexpr (Bytes == 0) return {Chunks[Chunk], Chunks[Chunk + 1]};
    else return {Align<Bytes>(Chunks[Chunk + 1], Chunks[Chunk]), Align<Bytes>(Chunks[Chunk + 2], Chunks[Chunk + 1])};
}

// The xor of the windows at Exponents, of a sequence whose chunks from word 8 First on are Chunks.
template <const auto& Exponents, int First, std::size_t... I>
__attribute__((target("ssse3"))) inline Halves WindowSum(const __m128i (&Chunks)[4], std::index_sequence<I...>) {
    Halves Sum = {_mm_setzero_si128(), _mm_setzero_si128()};
    ((Sum = Xor(Sum, Window<Exponents[I], First>(Chunks))), ...);
    return Sum;
}

struct SequenceWindows {
    template <int N> __attribute__((target("ssse3"))) static Halves Power(const Halves& In) {
        static_assert(N == 1 || N == 13 || N == 61 || N == 74, "the mixing takes psi, psi^13, psi^61 and psi^74");
        if constexpr (N == 1) {
            // Words 1 to 16: the new top word is the first of the next chunk, whose own taps do not reach it.
            return {Align<2>(In.High, In.Low), Align<2>(ForwardTaps(In.Low, In.High), In.High)};
        } else if constexpr (N == 13) {
            const __m128i Next = ForwardChunk(In.Low, In.High);
            const __m128i Chunks[4] = {In.Low, In.High, Next, ForwardChunk(In.High, Next)};
            return Window<13, 0>(Chunks);
        } else if constexpr (N == 61) {
            const __m128i Before = BackwardChunk(In.Low, In.High);
            const __m128i Chunks[4] = {BackwardChunk(Before, In.Low), Before, In.Low, In.High};
            return WindowSum<Psi61Windows, -2>(Chunks, std::make_index_sequence<std::size(Psi61Windows)>{});
        } else {
            const __m128i Chunks[4] = {BackwardChunk(In.Low, In.High), In.Low, In.High, ForwardChunk(In.Low, In.High)};
            return WindowSum<Psi74Windows, -1>(Chunks, std::make_index_sequence<std::size(Psi74Windows)>{});
        }
    }

    // psi^74 is last in a step, and the next step waits for it. Its windows
    // at -7, -2, 2, 7 and 8 take the chunk after In through 1 + x + x^6 (x a
    // word up) and the chunk before through y + y^6 (y a word down); times
    // the chunks' own inverses, that is their taps through 1 + x^4 + x^5 and
    // y + y^2 + y^5 + y^7, three xors nearer to In than the chunks and their
    // windows. What In's own words give comes soon, what the taps give later:
    // a value to be xored into psi^74(In) can join the first part. This form
    // keeps more vectors live at once than the windows' sum: where there are
    // only eight vector registers (i686), Power<74> measures faster.
    struct SplitPower {
        Halves Soon, Late;
    };

    __attribute__((target("ssse3"))) static SplitPower Power74Parts(const Halves& In) {
        static_assert(std::size(Psi74Windows) == 5 && Psi74Windows[0] == -7 && Psi74Windows[1] == -2 &&
                      Psi74Windows[2] == 2 && Psi74Windows[3] == 7 && Psi74Windows[4] == 8);
        const __m128i Down = BackwardTaps(In.Low, In.High), Up = ForwardTaps(In.Low, In.High);
        const __m128i LowOfIn =
            _mm_xor_si128(_mm_xor_si128(_mm_slli_si128(In.Low, 14), _mm_slli_si128(In.Low, 4)),
                          _mm_xor_si128(_mm_xor_si128(Align<4>(In.High, In.Low), Align<14>(In.High, In.Low)), In.High));
        const __m128i LowOfDown = _mm_xor_si128(_mm_xor_si128(_mm_srli_si128(Down, 2), _mm_srli_si128(Down, 4)),
                                                _mm_xor_si128(_mm_srli_si128(Down, 10), _mm_srli_si128(Down, 14)));
        const __m128i HighOfIn = _mm_xor_si128(_mm_xor_si128(Align<2>(In.High, In.Low), Align<12>(In.High, In.Low)),
                                               _mm_xor_si128(_mm_srli_si128(In.High, 4), _mm_srli_si128(In.High, 14)));
        const __m128i HighOfUp = _mm_xor_si128(_mm_xor_si128(Up, _mm_slli_si128(Up, 8)), _mm_slli_si128(Up, 10));
        return {{LowOfIn, HighOfIn}, {LowOfDown, HighOfUp}};
    }
};
