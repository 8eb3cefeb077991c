// The AVX-512 path: a 512-bit value in one register, LPS without lookups in
// memory. The substitution is two 128-byte permutes and a select; the linear
// map is eight GF(2) affine products, one for each input byte of a word, on
// bytes gathered by one permute each. Those products leave the words'
// bytes transposed, so the values live transposed here, where the
// transposition P of LPS then costs nothing.

#include "StreebogBlocks.h"
#include "StreebogPaths.h"

#if defined(__i386__) || defined(__x86_64__)

#include "StreebogConstants.h"

#include <immintrin.h>

#define KORVEX_AVX512_GFNI __attribute__((target("avx512f,avx512bw,avx512vbmi,gfni")))

namespace {

struct alignas(64) Bytes64 {
    std::uint8_t B[64];
};

// Every constant vector of the path, built at compile time.
struct Vectors {
    Bytes64 Pi[4];         // pi, a quarter each
    Bytes64 Transpose;     // byte 8j + k takes byte 8k + j
    Bytes64 Gathers[8];    // i: every word gets byte i of each word, byte r from word r
    Bytes64 Matrices[8];   // i: in word b, byte b of l(x << 8i) from the byte x
    Bytes64 Constants[12]; // C1 to C12, transposed
};

// Byte 7 - t of an affine instruction's word selects the bits of x whose
// parity is bit t of the result.
constexpr void SetMatrix(Bytes64& M, int i) {
    for (int s = 0; s < 8; ++s) {
        const std::uint64_t Image = StreebogL(std::uint64_t(1) << (8 * i + s));
        for (int b = 0; b < 8; ++b)
            for (int t = 0; t < 8; ++t)
                if (Image >> (8 * b + t) & 1) M.B[8 * b + 7 - t] |= std::uint8_t(1 << s);
    }
}

constexpr Vectors MakeVectors() {
    Vectors V{};
    for (int x = 0; x < 256; ++x) V.Pi[x / 64].B[x % 64] = StreebogPi[x];
    for (int j = 0; j < 8; ++j)
        for (int k = 0; k < 8; ++k) {
            V.Transpose.B[8 * j + k] = std::uint8_t(8 * k + j);
            for (int i = 0; i < 8; ++i) V.Gathers[i].B[8 * j + k] = std::uint8_t(8 * k + i);
            for (int n = 0; n < 12; ++n) V.Constants[n].B[8 * j + k] = std::uint8_t(StreebogC[n][k] >> (8 * j));
        }
    for (int i = 0; i < 8; ++i) SetMatrix(V.Matrices[i], i);
    return V;
}

constinit const Vectors TheVectors = MakeVectors();

KORVEX_AVX512_GFNI inline __m512i Load(const void* Bytes) { return _mm512_load_si512(Bytes); }

// Byte n of the result is byte Index[n] of X. (The unmasked form's header
// trips -Wuninitialized in GCC 12 for i686; with every lane masked in, it
// is the same instruction.)
KORVEX_AVX512_GFNI inline __m512i Permute(const Bytes64& Index, __m512i X) {
    return _mm512_maskz_permutexvar_epi8(~__mmask64(0), Load(&Index), X);
}

KORVEX_AVX512_GFNI inline __m512i Xor3(__m512i A, __m512i B, __m512i C) {
    return _mm512_ternarylogic_epi64(A, B, C, 0x96);
}

// Each byte's top bit in all of its bits, for a select (a mask from
// vpmovb2m takes 8 cycles to a blend), in one of two ways: an affine
// product, 3 cycles, on the pipes that the permutes and products share, or
// word shifts, 6 cycles, beside them.
enum class TopBitsBy { Product, Shifts };

template <TopBitsBy By> KORVEX_AVX512_GFNI inline __m512i TopBits(__m512i X) {
    if constexpr (By == TopBitsBy::Product)
        return _mm512_gf2p8affine_epi64_epi8(X, _mm512_set1_epi64(0x8080808080808080), 0);
    const __m512i OfHigh = _mm512_srai_epi16(X, 15);
    const __m512i OfLow = _mm512_srai_epi16(_mm512_slli_epi16(X, 8), 15);
    // The high byte of each word from OfHigh, the low one from OfLow.
    return _mm512_ternarylogic_epi64(OfHigh, OfLow, _mm512_set1_epi16(-256), 0xe4);
}

// pi on each byte: the low seven bits index one half of the table, the top bit chooses the half.
template <TopBitsBy By> KORVEX_AVX512_GFNI inline __m512i Substitute(const Vectors& V, __m512i X) {
    const __m512i Low = _mm512_permutex2var_epi8(Load(&V.Pi[0]), X, Load(&V.Pi[1]));
    const __m512i High = _mm512_permutex2var_epi8(Load(&V.Pi[2]), X, Load(&V.Pi[3]));
    return _mm512_ternarylogic_epi64(TopBits<By>(X), High, Low, 0xca);
}

// LPS(X) ^ Extra, its input and its output transposed. Extra goes into the
// sum of the products, so that the next LPS's input costs no step of its own.
template <TopBitsBy By> KORVEX_AVX512_GFNI inline __m512i LpsXor(__m512i X, __m512i Extra) {
    const Vectors* V = &TheVectors;
#if defined(__i386__)
    // With eight vector registers, constants kept from one LPS to the next
    // are only spilled to the stack: read them here from their own place.
    asm volatile("" : "+r"(V));
#endif
    const __m512i W = Substitute<By>(*V, X);
    const auto Part = [V, W](int i) KORVEX_AVX512_GFNI {
        return _mm512_gf2p8affine_epi64_epi8(Permute(V->Gathers[i], W), Load(&V->Matrices[i]), 0);
    };
#if defined(__i386__)
    // A chain of sums: with eight vector registers, a tree's products would
    // wait on the stack.
    __m512i Sum = Xor3(Part(0), Part(1), Part(2));
    Sum = Xor3(Sum, Part(3), Part(4));
    Sum = Xor3(Sum, Part(5), Part(6));
    return Xor3(Sum, Part(7), Extra);
#else
    // A tree of sums, two steps deep. The products made in this order
    // came out fastest on AMD family 26.
    const __m512i P7 = Part(7), P6 = Part(6), P5 = Part(5), P4 = Part(4);
    const __m512i P3 = Part(3), P2 = Part(2), P1 = Part(1), P0 = Part(0);
    return Xor3(Xor3(P0, P1, P2), Xor3(P3, P4, P5), Xor3(P6, P7, Extra));
#endif
}

// The counter N, a word, transposed.
KORVEX_AVX512_GFNI inline __m512i Counter(std::uint64_t Bits) {
    return Permute(TheVectors.Transpose, _mm512_set_epi64(0, 0, 0, 0, 0, 0, 0, std::int64_t(Bits)));
}

} // namespace

KORVEX_AVX512_GFNI __attribute__((flatten)) void StreebogRunAvx512(Word512& H, StreebogTotals* Totals,
                                                                   const std::uint8_t* Blocks, std::size_t Count) {
    const Bytes64* C = TheVectors.Constants;
    std::uint64_t Bits = Totals ? Totals->Bits : 0;
    const std::uint64_t Step = Totals ? 512 : 0;
    __m512i State = Permute(TheVectors.Transpose, _mm512_loadu_si512(H.data()));
    // h ^ N, ready when the block starts: each block's last LPS adds the next
    // block's N, made early, out of the way of the chains.
    __m512i StateN = _mm512_xor_si512(State, Counter(Bits));
    for (const std::uint8_t* End = Blocks + 64 * Count; Blocks != End; Blocks += 64) {
        const __m512i M = Permute(TheVectors.Transpose, _mm512_loadu_si512(Blocks));
        Bits += Step;
        const __m512i NextN = Counter(Bits);
        // g_N. Round i takes K_i, and K_(i+1) = LPS(K_i ^ C_i): the key chain
        // runs as K_i ^ C_i, and round i's LPS beside the key's, from the
        // same step's values. The key chain, which all else waits on, takes
        // the top bits by the shorter wait; the data chain, and K_13, which
        // only the block's last sum takes, by the pipes that are free.
        __m512i KeyC = LpsXor<TopBitsBy::Product>(StateN, Load(&C[0]));
        __m512i Data = Xor3(M, KeyC, Load(&C[0]));
        for (int i = 1; i < 12; ++i) {
            KeyC = LpsXor<TopBitsBy::Product>(KeyC, Load(&C[i]));
            Data = LpsXor<TopBitsBy::Shifts>(Data, _mm512_xor_si512(KeyC, Load(&C[i])));
        }
        // K_13 ^ h ^ m, and the next block's N.
        const __m512i Last = LpsXor<TopBitsBy::Shifts>(KeyC, Xor3(State, M, NextN));
        StateN = LpsXor<TopBitsBy::Shifts>(Data, Last);
        State = _mm512_xor_si512(StateN, NextN);
        if (Totals) StreebogAddBlock(Totals->Sum, StreebogLoad(Blocks));
    }
    if (Totals) Totals->Bits = Bits;
    _mm512_storeu_si512(H.data(), Permute(TheVectors.Transpose, State));
}

#endif
