// The AVX-512 path: a 512-bit value in one register, LPS without lookups in
// memory. The substitution is two 128-byte permutes and a blend; the linear
// map is eight GF(2) affine products, one for each input byte of a word, on
// bytes gathered by one permute each. Those products leave the words'
// bytes transposed, so the values live transposed here, where the
// transposition P of LPS then costs nothing.

#include "StreebogPaths.h"

#if defined(__i386__) || defined(__x86_64__)

#include "StreebogConstants.h"

#include <immintrin.h>

#define STREEBOG_AVX512 __attribute__((target("avx512f,avx512bw,avx512vbmi,gfni")))

namespace {

struct alignas(64) Bytes64 {
    std::uint8_t B[64];
};
struct alignas(64) Words64 {
    std::uint64_t W[8];
};

// Byte 8j + k of the result is byte 8k + j of the source.
constexpr Bytes64 MakeTranspose() {
    Bytes64 T{};
    for (int j = 0; j < 8; ++j)
        for (int k = 0; k < 8; ++k) T.B[8 * j + k] = std::uint8_t(8 * k + j);
    return T;
}

// Gather[i]: every word gets byte i of each word, byte r from word r.
constexpr std::array<Bytes64, 8> MakeGathers() {
    std::array<Bytes64, 8> G{};
    for (int i = 0; i < 8; ++i)
        for (int b = 0; b < 8; ++b)
            for (int r = 0; r < 8; ++r) G[i].B[8 * b + r] = std::uint8_t(8 * r + i);
    return G;
}

// Matrix[i], word b: byte b of l(x << 8i) as a function of the byte x, in
// the affine instruction's form, where byte 7 - t of the word selects the
// bits of x whose parity is bit t of the result.
constexpr std::array<Words64, 8> MakeMatrices() {
    std::array<Words64, 8> M{};
    for (int i = 0; i < 8; ++i)
        for (int s = 0; s < 8; ++s) {
            const std::uint64_t Image = StreebogL(std::uint64_t(1) << (8 * i + s));
            for (int b = 0; b < 8; ++b)
                for (int t = 0; t < 8; ++t)
                    if (Image >> (8 * b + t) & 1) M[i].W[b] |= std::uint64_t(1) << (8 * (7 - t) + s);
        }
    return M;
}

constexpr std::array<Bytes64, 12> MakeTransposedConstants() {
    std::array<Bytes64, 12> C{};
    for (int n = 0; n < 12; ++n)
        for (int j = 0; j < 8; ++j)
            for (int k = 0; k < 8; ++k) C[n].B[8 * j + k] = std::uint8_t(StreebogC[n][k] >> (8 * j));
    return C;
}

constexpr Bytes64 MakePiQuarter(int Quarter) {
    Bytes64 Q{};
    for (int x = 0; x < 64; ++x) Q.B[x] = StreebogPi[64 * Quarter + x];
    return Q;
}

constinit const Bytes64 Transpose = MakeTranspose();
constinit const std::array<Bytes64, 8> Gathers = MakeGathers();
constinit const std::array<Words64, 8> Matrices = MakeMatrices();
constinit const std::array<Bytes64, 12> TransposedC = MakeTransposedConstants();
constinit const Bytes64 Pi[4] = {MakePiQuarter(0), MakePiQuarter(1), MakePiQuarter(2), MakePiQuarter(3)};

STREEBOG_AVX512 inline __m512i Load(const void* Bytes) { return _mm512_load_si512(Bytes); }

STREEBOG_AVX512 inline __m512i Transposed(__m512i X) { return _mm512_permutexvar_epi8(Load(&Transpose), X); }

STREEBOG_AVX512 inline __m512i Xor3(__m512i A, __m512i B, __m512i C) {
    return _mm512_ternarylogic_epi64(A, B, C, 0x96);
}

// pi on each byte: the low seven bits index one half of the table, the top bit chooses the half.
STREEBOG_AVX512 inline __m512i Substitute(__m512i X) {
    const __m512i Low = _mm512_permutex2var_epi8(Load(&Pi[0]), X, Load(&Pi[1]));
    const __m512i High = _mm512_permutex2var_epi8(Load(&Pi[2]), X, Load(&Pi[3]));
    return _mm512_mask_blend_epi8(_mm512_movepi8_mask(X), Low, High);
}

// LPS(A ^ B), its input and its output transposed.
STREEBOG_AVX512 inline __m512i XorLps(__m512i A, __m512i B) {
    const __m512i W = Substitute(_mm512_xor_si512(A, B));
    __m512i Part[8];
    for (int i = 0; i < 8; ++i)
        Part[i] = _mm512_gf2p8affine_epi64_epi8(_mm512_permutexvar_epi8(Load(&Gathers[i]), W), Load(&Matrices[i]), 0);
    return Xor3(Xor3(Part[0], Part[1], Part[2]), Xor3(Part[3], Part[4], Part[5]), _mm512_xor_si512(Part[6], Part[7]));
}

} // namespace

STREEBOG_AVX512 __attribute__((flatten)) void StreebogRunAvx512(Word512& H, StreebogTotals* Totals,
                                                                const std::uint8_t* Blocks, std::size_t Count) {
    __m512i State = Transposed(_mm512_loadu_si512(H.data()));
    for (const std::uint8_t* End = Blocks + 64 * Count; Blocks != End; Blocks += 64) {
        const __m512i M = Transposed(_mm512_loadu_si512(Blocks));
        const __m512i N = Transposed(_mm512_set_epi64(0, 0, 0, 0, 0, 0, 0, Totals ? Totals->Bits : 0));
        // g_N: K_1 = LPS(h ^ N); round i takes K_i, and K_(i+1) = LPS(K_i ^ C_i).
        __m512i Key = XorLps(State, N);
        __m512i Data = XorLps(M, Key);
        for (int i = 0; i < 12; ++i) {
            Key = XorLps(Key, Load(&TransposedC[i]));
            if (i < 11) Data = XorLps(Data, Key);
        }
        State = _mm512_xor_si512(State, Xor3(Data, Key, M));
        if (Totals) {
            Totals->Bits += 512;
            StreebogAddBlock(Totals->Sum, StreebogLoad(Blocks));
        }
    }
    _mm512_storeu_si512(H.data(), Transposed(State));
    // The upper halves of the vector registers left dirty would slow later SSE code.
    _mm256_zeroupper();
}

#endif
