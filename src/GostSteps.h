#pragma once

// Inside the engine: the pieces of the step function that every code path
// shares, and the paths themselves. All paths give the same results.

#include "Gost.h"

#include <cstddef>
#include <cstdint>
#include <cstring>
#if defined(__i386__) || defined(__x86_64__)
#include <x86intrin.h>
#endif

// The substitution boxes K1..K8 of a parameter set; box 0 acts on the lowest nibble.
using SubstitutionBoxes = std::uint8_t[8][16];

// id-GostR3411-94-TestParamSet.
inline constexpr SubstitutionBoxes TestParamSetBoxes = {
    {4, 10, 9, 2, 13, 8, 0, 14, 6, 11, 1, 12, 7, 15, 5, 3},
    {14, 11, 4, 12, 6, 13, 15, 10, 2, 3, 8, 1, 0, 7, 5, 9},
    {5, 8, 1, 13, 10, 3, 4, 2, 14, 15, 12, 7, 6, 0, 9, 11},
    {7, 13, 10, 1, 0, 8, 9, 15, 14, 4, 6, 12, 11, 2, 5, 3},
    {6, 12, 7, 1, 5, 15, 13, 8, 4, 10, 9, 14, 0, 3, 11, 2},
    {4, 11, 10, 0, 7, 2, 1, 13, 3, 6, 8, 5, 9, 12, 15, 14},
    {13, 11, 4, 1, 3, 15, 5, 9, 0, 10, 14, 7, 6, 8, 2, 12},
    {1, 15, 13, 0, 5, 7, 10, 4, 9, 2, 3, 14, 6, 11, 8, 12},
};

// id-GostR3411-94-CryptoProParamSet (RFC 4357).
inline constexpr SubstitutionBoxes CryptoProParamSetBoxes = {
    {10, 4, 5, 6, 8, 1, 3, 7, 13, 12, 14, 0, 9, 2, 11, 15},
    {5, 15, 4, 0, 2, 13, 11, 9, 1, 7, 6, 3, 12, 14, 10, 8},
    {7, 15, 12, 14, 9, 4, 1, 0, 3, 11, 5, 2, 6, 10, 8, 13},
    {4, 10, 7, 12, 0, 15, 2, 8, 14, 1, 6, 5, 13, 11, 9, 3},
    {7, 6, 4, 11, 9, 12, 2, 10, 1, 8, 0, 14, 15, 13, 3, 5},
    {7, 6, 2, 4, 13, 9, 15, 0, 10, 1, 5, 11, 8, 14, 12, 3},
    {13, 14, 4, 1, 7, 0, 5, 10, 3, 12, 8, 15, 6, 2, 9, 11},
    {1, 3, 10, 9, 5, 11, 4, 15, 8, 6, 7, 14, 13, 0, 2, 12},
};

// Each build of the engine has one set, and its tables are built from it.
#if defined(GOST_CRYPTOPRO_PARAMSET)
inline constexpr const SubstitutionBoxes& Boxes = CryptoProParamSetBoxes;
#else
inline constexpr const SubstitutionBoxes& Boxes = TestParamSetBoxes;
#endif

constexpr std::uint32_t RotateLeft(std::uint32_t X, int N) { return N ? (X << N | X >> (32 - N)) : X; }

// The round function is the xor of what each nibble contributes: its box
// value in place, rotated left by 11.
constexpr std::uint32_t NibbleContribution(int Nibble, std::uint32_t Value) {
    return RotateLeft(std::uint32_t(Boxes[Nibble][Value & 15]) << (4 * Nibble), 11);
}

// The round function over several consecutive nibbles, indexed by their bits.
template <std::size_t Entries>
constexpr std::array<std::uint32_t, Entries> FoldedTable(int FirstNibble) {
    std::array<std::uint32_t, Entries> Table{};
    for (std::size_t i = 0; i < Entries; ++i)
        for (int n = 0; (std::size_t(1) << (4 * n)) < Entries; ++n)
            Table[i] ^= NibbleContribution(FirstNibble + n, std::uint32_t(i >> (4 * n)));
    return Table;
}

// A power of psi as a linear map on the sixteen 16-bit words: bit j of
// Map[i] says that output word i takes input word j.
using PsiMap = std::array<std::uint16_t, 16>;

constexpr PsiMap PsiPower(int N) {
    PsiMap Map{};
    for (int i = 0; i < 16; ++i) Map[i] = std::uint16_t(1u << i);
    for (int Step = 0; Step < N; ++Step) {
        const std::uint16_t Top = Map[0] ^ Map[1] ^ Map[2] ^ Map[3] ^ Map[12] ^ Map[15];
        for (int i = 0; i < 15; ++i) Map[i] = Map[i + 1];
        Map[15] = Top;
    }
    return Map;
}

// psi^61 and psi^74 as sums of powers of psi with small exponents, negative
// ones included: x^61 (x^74) is the sum of x^i over these i, modulo psi's
// polynomial x^16 + x^15 + x^12 + x^3 + x^2 + x + 1.
inline constexpr int Psi61Windows[] = {-16, -15, -11, -8, -7, -6, -3};
inline constexpr int Psi74Windows[] = {-7, -2, 2, 7, 8};

struct StepKeys {
    std::uint32_t Words[4][8]; // the key of each quarter of H
};

void GenerateKeys(const Word256& H, const Word256& M, StepKeys& Keys);
// The mixing of the step: psi^61(H xor psi(M xor psi^12(S))).
Word256 MixPsi(const Word256& H, const Word256& M, const Word256& S);

// A block's bytes as a value: little-endian words, as the value's own bytes on x86.
inline Word256 LoadBlock(const std::uint8_t* Bytes) {
    Word256 M;
#if defined(__i386__) || defined(__x86_64__)
    std::memcpy(M.data(), Bytes, sizeof M);
#else
    for (int i = 0; i < 8; ++i, Bytes += 4)
        M[i] = std::uint32_t(Bytes[0]) | std::uint32_t(Bytes[1]) << 8 | std::uint32_t(Bytes[2]) << 16 |
               std::uint32_t(Bytes[3]) << 24;
#endif
    return M;
}

// Sum := Sum + M modulo 2^256, in one carry chain of limbs as wide as the
// machine's words: a narrower store read back by a wider load stalls.
__attribute__((always_inline)) inline void AddBlock(Word256& Sum, const Word256& M) {
#if defined(__x86_64__)
    unsigned char Carry = 0;
    for (int i = 0; i < 8; i += 2) {
        unsigned long long Limb, Add;
        std::memcpy(&Limb, &Sum[i], sizeof Limb);
        std::memcpy(&Add, &M[i], sizeof Add);
        Carry = _addcarry_u64(Carry, Limb, Add, &Limb);
        std::memcpy(&Sum[i], &Limb, sizeof Limb);
    }
#elif defined(__i386__)
    unsigned char Carry = 0;
    for (int i = 0; i < 8; ++i) {
        unsigned Word;
        Carry = _addcarry_u32(Carry, Sum[i], M[i], &Word);
        Sum[i] = Word;
    }
#else
    std::uint32_t Carry = 0;
    for (int i = 0; i < 8; ++i) {
        const std::uint64_t Wide = std::uint64_t(Sum[i]) + M[i] + Carry;
        Sum[i] = std::uint32_t(Wide);
        Carry = std::uint32_t(Wide >> 32);
    }
#endif
}

// A run of Step over whole blocks, the sum kept in a local copy meanwhile.
template <typename Step>
__attribute__((always_inline)) inline void RunBlocks(Word256& H, Word256* Sum, const std::uint8_t* Blocks,
                                                     std::size_t Count, Step Compress) {
    Word256 LocalSum = Sum ? *Sum : Word256{};
    for (const std::uint8_t* End = Blocks + 32 * Count; Blocks != End; Blocks += 32) {
        const Word256 M = LoadBlock(Blocks);
        if (Sum) AddBlock(LocalSum, M);
        Compress(H, M);
    }
    if (Sum) *Sum = LocalSum;
}

// The four quarter encryptions in flight at once, with wider round tables.
void GostRunInterleaved(Word256& H, Word256* Sum, const std::uint8_t* Blocks, std::size_t Count);

// What a path needs of the CPU, and what a CPU has: sets of these bits.
enum CpuFeature : unsigned { CpuSse2 = 1, CpuSsse3 = 2, CpuAvx = 4, CpuBmi1 = 8 };

#if defined(__i386__) || defined(__x86_64__)
#define GOST_HAVE_X86_PATHS 1
// Asks the CPU each time it is called.
unsigned ReadCpuFeatures();
// As the interleaved path, with the keys and the mixing in SSE2.
void GostRunSse2(Word256& H, Word256* Sum, const std::uint8_t* Blocks, std::size_t Count);
// The same in AVX encoding; on x86-64 also with BMI1 field extraction in the rounds.
void GostRunAvx(Word256& H, Word256* Sum, const std::uint8_t* Blocks, std::size_t Count);
#if defined(__i386__)
// The SSE2 path with the mixing as windows of psi's sequence (palignr).
void GostRunSsse3(Word256& H, Word256* Sum, const std::uint8_t* Blocks, std::size_t Count);
#endif
#endif

// A code path: its run over blocks, and the CPU features that it needs.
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

// The context operations with an explicit path, so that each path can be tested.
void GostBlockUsing(GostContext& Ctx, const std::uint8_t* Block, std::uint32_t Bits, GostRunFunction Run);
void GostUpdateUsing(GostContext& Ctx, const void* Data, std::uint32_t Len, GostRunFunction Run);
DigestText GostFinalUsing(GostContext& Ctx, GostRunFunction Run);
