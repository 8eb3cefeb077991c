#pragma once

// Inside the AVX path: a run whose next keys are made straight from the
// step's result. Key j is P(A^j(H) xor A^2j(M) xor C_j), and P after A^j is
// one byte map of H: a few pshufb of its two vectors. So the next keys are
// that map of psi^74(S), the last thing the rounds give, xored with what the
// next message block and psi^61(H xor psi(M)) give, made beside the rounds.
// No A chain, no store of H and load of it again, stands between the
// rounds of one block and those of the next.

#include "GostBlocks.h"
#include "GostCipher.h"
#include "GostHalves.h"
#include "GostInterleaved.h"
#include "GostPsiSequence.h"
#include "GostSimd_x86.h"

#include <smmintrin.h>
#include <tmmintrin.h>

#include <cstddef>
#include <cstdint>

// A^N on the value's 64-bit quarters: bit q of Of[i] says that quarter i of
// A^N(X) takes quarter q of X.
struct QuarterMap {
    std::uint8_t Of[4];
};

constexpr QuarterMap PowerOfA(int N) {
    QuarterMap Map = {{1, 2, 4, 8}};
    for (int Step = 0; Step < N; ++Step) Map = {{Map.Of[1], Map.Of[2], Map.Of[3], std::uint8_t(Map.Of[0] ^ Map.Of[1])}};
    return Map;
}

// One pshufb's share of key words 4 Half to 4 Half + 3 of P(A^N(X)): from
// X's Low (quarters 0 and 1) or High vector, the Layer-th quarter of that
// vector that each key byte takes. Byte i of key word k is byte k of
// quarter i.
struct KeyShuffle {
    alignas(16) std::uint8_t Bytes[16];
    bool Any;
};

constexpr KeyShuffle KeyShuffleOf(int N, int Half, int FromHigh, int Layer) {
    const QuarterMap Map = PowerOfA(N);
    KeyShuffle Mask{};
    for (int Word = 0; Word < 4; ++Word)
        for (int Byte = 0; Byte < 4; ++Byte) {
            std::uint8_t Index = 0x80;
            for (int Local = 0, Seen = 0; Local < 2; ++Local)
                if (Map.Of[Byte] >> (2 * FromHigh + Local) & 1 && Seen++ == Layer)
                    Index = std::uint8_t(8 * Local + 4 * Half + Word);
            Mask.Bytes[4 * Word + Byte] = Index;
            Mask.Any = Mask.Any || Index != 0x80;
        }
    return Mask;
}

template <int N, int Half, int FromHigh, int Layer>
inline constexpr KeyShuffle KeyShuffles = KeyShuffleOf(N, Half, FromHigh, Layer);

template <int N, int Half, int FromHigh, int Layer>
__attribute__((target("ssse3"))) inline __m128i KeyTerm(const Halves& X) {
    constexpr const KeyShuffle& Mask = KeyShuffles<N, Half, FromHigh, Layer>;
    if constexpr (Mask.Any)
        return _mm_shuffle_epi8(FromHigh ? X.High : X.Low,
                                _mm_load_si128(reinterpret_cast<const __m128i*>(Mask.Bytes)));
    else return _mm_setzero_si128();
}

// Key words 4 Half to 4 Half + 3 of P(A^N(X)), its terms summed as a tree.
template <int N, int Half> __attribute__((target("ssse3"))) inline __m128i KeyWords(const Halves& X) {
    return _mm_xor_si128(_mm_xor_si128(KeyTerm<N, Half, 0, 0>(X), KeyTerm<N, Half, 1, 0>(X)),
                         _mm_xor_si128(KeyTerm<N, Half, 0, 1>(X), KeyTerm<N, Half, 1, 1>(X)));
}

// P(A^N(X)): the eight words of a key.
template <int N> __attribute__((target("ssse3"))) inline Halves KeyOf(const Halves& X) {
    return {KeyWords<N, 0>(X), KeyWords<N, 1>(X)};
}

// What the keys take from the step's inputs beside psi^74(S): key J takes
// P(A^J(E) xor A^2J(M) xor C_J), E being psi^61(H xor psi(M)). C3Key and
// C3NextKey are P(C3) and P(A(C3)), the constant's shares of keys 2 and 3.
template <int J>
__attribute__((target("ssse3"))) inline Halves KeyOffset(const Halves& E, const Halves& M, const Halves& C3Key,
                                                         const Halves& C3NextKey) {
    const Halves Offset = Xor(KeyOf<J>(E), KeyOf<2 * J>(M));
    if constexpr (J == 2) return Xor(Offset, C3Key);
    else if constexpr (J == 3) return Xor(Offset, C3NextKey);
    else return Offset;
}

__attribute__((target("sse2"))) inline void StoreKeyWords(__m128i Words, __m128i Offset, std::uint32_t* Key) {
    _mm_storeu_si128(reinterpret_cast<__m128i*>(Key), _mm_xor_si128(Words, Offset));
}

// The keys P(A^J(Y)) xor their offsets, the first words of every key first:
// the first rounds take those, and the later words have rounds to arrive in.
// The offsets are values of their own, not an aggregate, which the compiler
// would keep in memory.
__attribute__((target("ssse3"), always_inline)) inline void StoreKeys(const Halves& Y, const Halves& Offset0,
                                                                      const Halves& Offset1, const Halves& Offset2,
                                                                      const Halves& Offset3, StepKeys& Keys) {
    StoreKeyWords(KeyWords<0, 0>(Y), Offset0.Low, Keys.Words[0]);
    StoreKeyWords(KeyWords<1, 0>(Y), Offset1.Low, Keys.Words[1]);
    StoreKeyWords(KeyWords<2, 0>(Y), Offset2.Low, Keys.Words[2]);
    StoreKeyWords(KeyWords<3, 0>(Y), Offset3.Low, Keys.Words[3]);
    StoreKeyWords(KeyWords<0, 1>(Y), Offset0.High, Keys.Words[0] + 4);
    StoreKeyWords(KeyWords<1, 1>(Y), Offset1.High, Keys.Words[1] + 4);
    StoreKeyWords(KeyWords<2, 1>(Y), Offset2.High, Keys.Words[2] + 4);
    StoreKeyWords(KeyWords<3, 1>(Y), Offset3.High, Keys.Words[3] + 4);
}

// The value's words, for the rounds' registers.
__attribute__((target("avx"))) inline Word256 WordsOf(const Halves& X) {
    return {std::uint32_t(_mm_cvtsi128_si32(X.Low)),     std::uint32_t(_mm_extract_epi32(X.Low, 1)),
            std::uint32_t(_mm_extract_epi32(X.Low, 2)),  std::uint32_t(_mm_extract_epi32(X.Low, 3)),
            std::uint32_t(_mm_cvtsi128_si32(X.High)),    std::uint32_t(_mm_extract_epi32(X.High, 1)),
            std::uint32_t(_mm_extract_epi32(X.High, 2)), std::uint32_t(_mm_extract_epi32(X.High, 3))};
}

// The run: the keys of each block but the first made as the block before
// ends, psi^61(H xor psi(M)) and the next keys' offsets among the rounds,
// psi^74(S) after them.
template <typename Fields>
__attribute__((target("avx"), always_inline)) inline void RunKeysAhead(Word256& State, Word256* Sum,
                                                                       const std::uint8_t* Blocks, std::size_t Count) {
    if (Count == 0) return;
    const std::uint8_t* const End = Blocks + 32 * Count;
    Word256 LocalSum = Sum ? *Sum : Word256{};
    const Halves C3Halves = LoadHalves(C3);
    const Halves C3Key = KeyOf<0>(C3Halves), C3NextKey = KeyOf<1>(C3Halves);
    Halves H = LoadHalves(State);
    // The first block's keys as the standard makes them.
    StepKeys Keys;
    GenerateKeysSse2(State, LoadBlock(Blocks), Keys);
    for (;;) {
        const Word256 M = LoadBlock(Blocks);
        if (Sum) AddBlock(LocalSum, M);
        Blocks += 32;
        const bool More = Blocks != End;
        // Past the last block the offsets are made of its own bytes again, and never used.
        const Halves Next = LoadHalves(LoadBlock(More ? Blocks : Blocks - 32));
        // Rounds add their subkeys straight from memory; without this the
        // compiler may keep them in vector registers and move each one out.
        asm("" : : "r"(&Keys) : "memory");
        Chains C = ChainsOf(WordsOf(H));
        // The vector work, psi^61(H xor psi(M)) and then the next block's key
        // offsets, in shares after each of the first round pairs. In one
        // piece, before the rounds or among them, it would hold the rounds
        // behind it back from the processor's schedulers.
        ForwardPasses<Fields, 0>(C, Keys);
        Halves Early = Xor(H, SequenceWindows::Power<1>(LoadHalves(M)));
        ForwardPasses<Fields, 1>(C, Keys);
        Early = SequenceWindows::Power<61>(Early);
        ForwardPasses<Fields, 2>(C, Keys);
        const Halves Offset0 = KeyOffset<0>(Early, Next, C3Key, C3NextKey);
        ForwardPasses<Fields, 3>(C, Keys);
        const Halves Offset1 = KeyOffset<1>(Early, Next, C3Key, C3NextKey);
        ForwardPasses<Fields, 0>(C, Keys);
        const Halves Offset2 = KeyOffset<2>(Early, Next, C3Key, C3NextKey);
        ForwardPasses<Fields, 1>(C, Keys);
        const Halves Offset3 = KeyOffset<3>(Early, Next, C3Key, C3NextKey);
        ForwardPasses<Fields, 2, 3, 0, 1, 2, 3>(C, Keys);
        ReversePass<Fields>(C, Keys);
        const Word256 S = ResultOf(C);
        // Straight from the rounds' registers: a store and a wider load would stall.
        const Halves Y = SequenceWindows::Power<74>({_mm_setr_epi32(int(S[0]), int(S[1]), int(S[2]), int(S[3])),
                                                     _mm_setr_epi32(int(S[4]), int(S[5]), int(S[6]), int(S[7]))});
        H = Xor(Early, Y);
        if (!More) break;
        StoreKeys(Y, Offset0, Offset1, Offset2, Offset3, Keys);
    }
    StoreHalves(H, State);
    if (Sum) *Sum = LocalSum;
}
