#pragma once

// Inside the AVX path: a run whose next keys are made straight from the
// step's result. Key j is P(A^j(H xor A^j(M) xor D_j)), D_j a constant, and
// P after A^j is one byte map: a few pshufb of the value's two vectors. H is
// psi^61(H xor psi(M)) xor psi^74(S), the last thing the rounds give; so all
// but the later part of psi^74(S) is xored together beside the rounds, with
// A^j of the next message block, and the keys are that map of one xor more.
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

// A^-1: (q0, q1, q2, q3) -> (q0 ^ q3, q0, q1, q2) on the value's 64-bit quarters.
constexpr Word256 UnshiftA(const Word256& X) { return {X[0] ^ X[6], X[1] ^ X[7], X[0], X[1], X[2], X[3], X[4], X[5]}; }

// Keys 2 and 3 take C3 as A^J of this: key J is P(A^J(H xor A^J(M) xor
// this)), with this term from J = 2 on.
inline constexpr Word256 C3BeforeA2 = UnshiftA(UnshiftA(C3));

// The first words of the four keys, words 0 to 3 of each.
struct FirstWords {
    __m128i Key0, Key1, Key2, Key3;
};

// The keys P(A^J(psi^74(S) xor Mixed_J)), the first words of every key
// first: the first rounds take those, and the later words have rounds to
// arrive in. Mixed_J joins the sooner part of psi^74(S), so that the keys
// wait for no more xors than H does. The Mixed_J are values of their own,
// not an aggregate, which the compiler would keep in memory. The first words are also given back, for the first
// round pair to take from the vectors rather than from the stores.
__attribute__((target("ssse3"), always_inline)) inline FirstWords StoreKeys(const SequenceWindows::SplitPower& Y,
                                                                            const Halves& Mixed0, const Halves& Mixed1,
                                                                            const Halves& Mixed2, const Halves& Mixed3,
                                                                            StepKeys& Keys) {
    const Halves W0 = Xor(Xor(Y.Soon, Mixed0), Y.Late), W1 = Xor(Xor(Y.Soon, Mixed1), Y.Late),
                 W2 = Xor(Xor(Y.Soon, Mixed2), Y.Late), W3 = Xor(Xor(Y.Soon, Mixed3), Y.Late);
    const FirstWords First = {KeyWords<0, 0>(W0), KeyWords<1, 0>(W1), KeyWords<2, 0>(W2), KeyWords<3, 0>(W3)};
    _mm_storeu_si128(reinterpret_cast<__m128i*>(Keys.Words[0]), First.Key0);
    _mm_storeu_si128(reinterpret_cast<__m128i*>(Keys.Words[1]), First.Key1);
    _mm_storeu_si128(reinterpret_cast<__m128i*>(Keys.Words[2]), First.Key2);
    _mm_storeu_si128(reinterpret_cast<__m128i*>(Keys.Words[3]), First.Key3);
    _mm_storeu_si128(reinterpret_cast<__m128i*>(Keys.Words[0] + 4), KeyWords<0, 1>(W0));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(Keys.Words[1] + 4), KeyWords<1, 1>(W1));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(Keys.Words[2] + 4), KeyWords<2, 1>(W2));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(Keys.Words[3] + 4), KeyWords<3, 1>(W3));
    return First;
}

// The same keys for rounds that take their subkeys from memory, a vector at
// a time from one sum of psi^74(S)'s parts, the first words of every key
// first: with eight vector registers, the four keys' terms made at once
// spill.
template <int J, int Half>
__attribute__((target("ssse3"), always_inline)) inline void StoreKeyWords(const Halves& Sum, const Halves& Mixed,
                                                                          StepKeys& Keys) {
    _mm_storeu_si128(reinterpret_cast<__m128i*>(Keys.Words[J] + 4 * Half), KeyWords<J, Half>(Xor(Sum, Mixed)));
}

__attribute__((target("ssse3"), always_inline)) inline void StoreKeysInTurn(const SequenceWindows::SplitPower& Y,
                                                                            const Halves& Mixed0, const Halves& Mixed1,
                                                                            const Halves& Mixed2, const Halves& Mixed3,
                                                                            StepKeys& Keys) {
    const Halves Sum = Xor(Y.Soon, Y.Late);
    StoreKeyWords<0, 0>(Sum, Mixed0, Keys);
    StoreKeyWords<1, 0>(Sum, Mixed1, Keys);
    StoreKeyWords<2, 0>(Sum, Mixed2, Keys);
    StoreKeyWords<3, 0>(Sum, Mixed3, Keys);
    StoreKeyWords<0, 1>(Sum, Mixed0, Keys);
    StoreKeyWords<1, 1>(Sum, Mixed1, Keys);
    StoreKeyWords<2, 1>(Sum, Mixed2, Keys);
    StoreKeyWords<3, 1>(Sum, Mixed3, Keys);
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
// ends, psi^61(H xor psi(M)) and the keys' terms of it and of the next block
// among the rounds, psi^74(S) after them.
template <typename Fields>
__attribute__((target("avx"), always_inline)) inline void RunKeysAhead(Word256& State, Word256* Sum,
                                                                       const std::uint8_t* Blocks, std::size_t Count) {
    if (Count == 0) return;
    // Rounds written out take their subkeys from memory.
    constexpr bool SubkeysFromMemory = requires { Fields::RoundPair; };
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
        if (Sum) AddBlock(LocalSum, Blocks);
        Blocks += 32;
        const bool More = Blocks != End;
        // Past the last block the keys' terms are made of its own bytes again, and never used.
        Halves Next = LoadHalves(LoadBlock(More ? Blocks : Blocks - 32));
        // Rounds add their subkeys straight from memory; without this the
        // compiler may keep them in vector registers and move each one out.
        asm("" : "+m"(Keys));
        Chains C = ChainsOf(H);
        // Those take the first ones from the stores, rather than from words
        // of the vectors stored once more.
        if constexpr (SubkeysFromMemory) ForwardPasses<Fields, 0>(C, Keys);
        else FirstRoundPair<Fields>(C, First);
        // The vector work, psi^61(H xor psi(M)) and then the next block's key
        // terms, in shares after each of the first round pairs. In one
        // piece, before the rounds or among them, it would hold the rounds
        // behind it back from the processor's schedulers.
        Halves Early = Xor(H, SequenceWindows::Power<1>(LoadHalves(M)));
        ForwardPasses<Fields, 1>(C, Keys);
        Early = SequenceWindows::Power<61>(Early);
        ForwardPasses<Fields, 2>(C, Keys);
        const Halves Mixed0 = Xor(Early, Next);
        ForwardPasses<Fields, 3>(C, Keys);
        ShiftA(Next);
        const Halves Mixed1 = Xor(Early, Next);
        ForwardPasses<Fields, 0>(C, Keys);
        ShiftA(Next);
        const Halves Mixed2 = Xor(Xor(Early, Next), LoadHalves(C3BeforeA2));
        ForwardPasses<Fields, 1>(C, Keys);
        ShiftA(Next);
        const Halves Mixed3 = Xor(Xor(Early, Next), LoadHalves(C3BeforeA2));
#if defined(__i386__)
        // From here on in memory: in two of the eight vector registers,
        // where GCC would keep it, psi^74 after the rounds spills more.
        asm("" : "+m"(Early));
#endif
        ForwardPasses<Fields, 2, 3, 0, 1, 2, 3>(C, Keys);
        ReversePass<Fields>(C, Keys);
        const SequenceWindows::SplitPower Y = SequenceWindows::Power74Parts(ResultOf(C));
        H = Xor(Xor(Early, Y.Soon), Y.Late);
        if (!More) break;
        if constexpr (SubkeysFromMemory) StoreKeysInTurn(Y, Mixed0, Mixed1, Mixed2, Mixed3, Keys);
        else First = StoreKeys(Y, Mixed0, Mixed1, Mixed2, Mixed3, Keys);
    }
    StoreHalves(H, State);
    if (Sum) *Sum = LocalSum;
}
