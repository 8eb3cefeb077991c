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

// P(A^N(X)) of a value known at compile time, by the same shuffles.
constexpr Word256 KeyOfConstant(int N, const Word256& X) {
    Word256 Key{};
    for (int Half = 0; Half < 2; ++Half)
        for (int FromHigh = 0; FromHigh < 2; ++FromHigh)
            for (int Layer = 0; Layer < 2; ++Layer) {
                const KeyShuffle Mask = KeyShuffleOf(N, Half, FromHigh, Layer);
                for (int Byte = 0; Byte < 16; ++Byte)
                    if (Mask.Bytes[Byte] != 0x80) {
                        const int Source = 16 * FromHigh + Mask.Bytes[Byte];
                        Key[4 * Half + Byte / 4] ^= (X[Source / 4] >> (8 * (Source % 4)) & 0xFF) << (8 * (Byte % 4));
                    }
            }
    return Key;
}

// The constant's shares of keys 2 and 3, P(C3) and P(A(C3)).
inline constexpr Word256 C3Keys[2] = {KeyOfConstant(0, C3), KeyOfConstant(1, C3)};

// What the keys take from the step's inputs beside psi^74(S): key J takes
// P(A^J(E) xor A^2J(M) xor C_J), E being psi^61(H xor psi(M)).
template <int J> __attribute__((target("ssse3"))) inline Halves KeyOffset(const Halves& E, const Halves& M) {
    const Halves Offset = Xor(KeyOf<J>(E), KeyOf<2 * J>(M));
    if constexpr (J >= 2) return Xor(Offset, LoadHalves(C3Keys[J - 2]));
    else return Offset;
}

__attribute__((target("sse2"))) inline void StoreKeyWords(__m128i Words, __m128i Offset, std::uint32_t* Key) {
    _mm_storeu_si128(reinterpret_cast<__m128i*>(Key), _mm_xor_si128(Words, Offset));
}

// The first words of the four keys, words 0 to 3 of each.
struct FirstWords {
    __m128i Key0, Key1, Key2, Key3;
};

// The keys P(A^J(Y)) xor their offsets, the first words of every key first:
// the first rounds take those, and the later words have rounds to arrive in.
// The offsets are values of their own, not an aggregate, which the compiler
// would keep in memory. The first words are also given back, for the first
// round pair to take from the vectors rather than from the stores.
__attribute__((target("ssse3"), always_inline)) inline FirstWords StoreKeys(const Halves& Y, const Halves& Offset0,
                                                                            const Halves& Offset1,
                                                                            const Halves& Offset2,
                                                                            const Halves& Offset3, StepKeys& Keys) {
    const FirstWords First = {
        _mm_xor_si128(KeyWords<0, 0>(Y), Offset0.Low), _mm_xor_si128(KeyWords<1, 0>(Y), Offset1.Low),
        _mm_xor_si128(KeyWords<2, 0>(Y), Offset2.Low), _mm_xor_si128(KeyWords<3, 0>(Y), Offset3.Low)};
    _mm_storeu_si128(reinterpret_cast<__m128i*>(Keys.Words[0]), First.Key0);
    _mm_storeu_si128(reinterpret_cast<__m128i*>(Keys.Words[1]), First.Key1);
    _mm_storeu_si128(reinterpret_cast<__m128i*>(Keys.Words[2]), First.Key2);
    _mm_storeu_si128(reinterpret_cast<__m128i*>(Keys.Words[3]), First.Key3);
    StoreKeyWords(KeyWords<0, 1>(Y), Offset0.High, Keys.Words[0] + 4);
    StoreKeyWords(KeyWords<1, 1>(Y), Offset1.High, Keys.Words[1] + 4);
    StoreKeyWords(KeyWords<2, 1>(Y), Offset2.High, Keys.Words[2] + 4);
    StoreKeyWords(KeyWords<3, 1>(Y), Offset3.High, Keys.Words[3] + 4);
    return First;
}

template <int Index> __attribute__((target("avx"), always_inline)) inline std::uint32_t WordOf(__m128i Words) {
    return std::uint32_t(_mm_extract_epi32(Words, Index));
}

// The first round pair with its subkeys straight from the key vectors: the
// stores, read back, would add their latency to the block's first round.
template <typename Fields>
__attribute__((target("avx"), always_inline)) inline void FirstRoundPair(Chains& C, const FirstWords& First) {
    RoundPairsWith<Fields>(C, WordOf<0>(First.Key0), WordOf<0>(First.Key1), WordOf<0>(First.Key2),
                           WordOf<0>(First.Key3), WordOf<1>(First.Key0), WordOf<1>(First.Key1), WordOf<1>(First.Key2),
                           WordOf<1>(First.Key3));
}

// The rounds' registers straight from the value's vectors and back, each
// chain its quarter's high word first: a store and a load of another width
// would stall.
__attribute__((target("avx"), always_inline)) inline Chains ChainsOf(const Halves& H) {
    return {std::uint32_t(_mm_extract_epi32(H.Low, 1)),  std::uint32_t(_mm_cvtsi128_si32(H.Low)),
            std::uint32_t(_mm_extract_epi32(H.Low, 3)),  std::uint32_t(_mm_extract_epi32(H.Low, 2)),
            std::uint32_t(_mm_extract_epi32(H.High, 1)), std::uint32_t(_mm_cvtsi128_si32(H.High)),
            std::uint32_t(_mm_extract_epi32(H.High, 3)), std::uint32_t(_mm_extract_epi32(H.High, 2))};
}

// The closing exchange of the halves.
__attribute__((target("sse2"), always_inline)) inline __m128i PairOf(std::uint32_t Low, std::uint32_t High) {
    return _mm_unpacklo_epi32(_mm_cvtsi32_si128(int(Low)), _mm_cvtsi32_si128(int(High)));
}

__attribute__((target("sse2"), always_inline)) inline Halves ResultOf(const Chains& C) {
    return {_mm_unpacklo_epi64(PairOf(C.A0, C.B0), PairOf(C.A1, C.B1)),
            _mm_unpacklo_epi64(PairOf(C.A2, C.B2), PairOf(C.A3, C.B3))};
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
    Halves H = LoadHalves(State);
    // The first block's keys as the standard makes them.
    StepKeys Keys;
    GenerateKeysSse2(State, LoadBlock(Blocks), Keys);
    FirstWords First = {_mm_loadu_si128(reinterpret_cast<const __m128i*>(Keys.Words[0])),
                        _mm_loadu_si128(reinterpret_cast<const __m128i*>(Keys.Words[1])),
                        _mm_loadu_si128(reinterpret_cast<const __m128i*>(Keys.Words[2])),
                        _mm_loadu_si128(reinterpret_cast<const __m128i*>(Keys.Words[3]))};
    for (;;) {
        const Word256 M = LoadBlock(Blocks);
        if (Sum) AddBlock(LocalSum, M);
        Blocks += 32;
        const bool More = Blocks != End;
        // Past the last block the offsets are made of its own bytes again, and never used.
        const Halves Next = LoadHalves(LoadBlock(More ? Blocks : Blocks - 32));
        // Rounds add their subkeys straight from memory; without this the
        // compiler may keep them in vector registers and move each one out.
        asm("" : "+m"(Keys));
        Chains C = ChainsOf(H);
        // The vector work, psi^61(H xor psi(M)) and then the next block's key
        // offsets, in shares after each of the first round pairs. In one
        // piece, before the rounds or among them, it would hold the rounds
        // behind it back from the processor's schedulers.
        FirstRoundPair<Fields>(C, First);
        Halves Early = Xor(H, SequenceWindows::Power<1>(LoadHalves(M)));
        ForwardPasses<Fields, 1>(C, Keys);
        Early = SequenceWindows::Power<61>(Early);
        ForwardPasses<Fields, 2>(C, Keys);
        const Halves Offset0 = KeyOffset<0>(Early, Next);
        ForwardPasses<Fields, 3>(C, Keys);
        const Halves Offset1 = KeyOffset<1>(Early, Next);
        ForwardPasses<Fields, 0>(C, Keys);
        const Halves Offset2 = KeyOffset<2>(Early, Next);
        ForwardPasses<Fields, 1>(C, Keys);
        const Halves Offset3 = KeyOffset<3>(Early, Next);
        ForwardPasses<Fields, 2, 3, 0, 1, 2, 3>(C, Keys);
        ReversePass<Fields>(C, Keys);
        const Halves Y = SequenceWindows::Power<74>(ResultOf(C));
        H = Xor(Early, Y);
        if (!More) break;
        First = StoreKeys(Y, Offset0, Offset1, Offset2, Offset3, Keys);
    }
    StoreHalves(H, State);
    if (Sum) *Sum = LocalSum;
}
