#include "Gost.h"

#include "CryptoUtils.h"
#include "GostSteps.h"

#include <cstring>
#if defined(__x86_64__)
#include <x86intrin.h>
#endif
#include <utility>

namespace {

constexpr Word256 C3 = {0xFF00FF00, 0xFF00FF00, 0x00FF00FF, 0x00FF00FF,
                        0x00FFFF00, 0xFF0000FF, 0x000000FF, 0xFF00FFFF};

// A: shift down by 64 bits; the new top 64 bits are the xor of the two lowest.
Word256 ShiftA(const Word256& W) {
    return {W[2], W[3], W[4], W[5], W[6], W[7], W[0] ^ W[2], W[1] ^ W[3]};
}

Word256 Xor(const Word256& A, const Word256& B) {
    Word256 R;
    for (int i = 0; i < 8; ++i) R[i] = A[i] ^ B[i];
    return R;
}

// P: byte i of key word k is byte 8i + k of the value.
void TransposeP(const Word256& W, std::uint32_t Key[8]) {
    for (int k = 0; k < 8; ++k) {
        const int Word = k / 4, Shift = 8 * (k % 4);
        Key[k] = (W[Word] >> Shift & 0xFF) | (W[Word + 2] >> Shift & 0xFF) << 8 |
                 (W[Word + 4] >> Shift & 0xFF) << 16 | (W[Word + 6] >> Shift & 0xFF) << 24;
    }
}

// The value as sixteen 16-bit words, each in a 32-bit lane.
using HalfWords = std::array<std::uint32_t, 16>;

HalfWords Split(const Word256& W) {
    HalfWords Halves;
    for (int i = 0; i < 8; ++i) {
        Halves[2 * i] = W[i] & 0xFFFF;
        Halves[2 * i + 1] = W[i] >> 16;
    }
    return Halves;
}

Word256 Join(const HalfWords& Halves) {
    Word256 W;
    for (int i = 0; i < 8; ++i) W[i] = Halves[2 * i] | Halves[2 * i + 1] << 16;
    return W;
}

template <std::uint16_t Mask, std::size_t... J>
std::uint32_t XorOfSelected(const HalfWords& In, std::index_sequence<J...>) {
    return (((Mask >> J & 1) ? In[J] : 0u) ^ ...);
}

// A fixed xor network: each output word is the xor of its map's input words.
template <PsiMap Map, std::size_t... I>
HalfWords ApplyPsi(const HalfWords& In, std::index_sequence<I...>) {
    return {XorOfSelected<Map[I]>(In, std::make_index_sequence<16>{})...};
}

template <int N>
HalfWords Psi(const HalfWords& In) {
    return ApplyPsi<PsiPower(N)>(In, std::make_index_sequence<16>{});
}

HalfWords Xor(const HalfWords& A, const HalfWords& B) {
    HalfWords R;
    for (int i = 0; i < 16; ++i) R[i] = A[i] ^ B[i];
    return R;
}

std::uint32_t LoadLittle32(const std::uint8_t* P) {
    return std::uint32_t(P[0]) | std::uint32_t(P[1]) << 8 | std::uint32_t(P[2]) << 16 | std::uint32_t(P[3]) << 24;
}

constexpr std::array<RoundTable, 4> MakeRoundTables() {
    return {FoldedTable<256>(0), FoldedTable<256>(2), FoldedTable<256>(4), FoldedTable<256>(6)};
}

} // namespace

constinit const std::array<RoundTable, 4> RoundTables = MakeRoundTables();

void GostEncrypt(std::uint32_t& N2, std::uint32_t& N1, const std::uint32_t Key[8]) {
    const std::uint32_t K0 = Key[0], K1 = Key[1], K2 = Key[2], K3 = Key[3];
    const std::uint32_t K4 = Key[4], K5 = Key[5], K6 = Key[6], K7 = Key[7];
    std::uint32_t A = N2, B = N1;
    GostRoundPair(A, B, K0, K1); GostRoundPair(A, B, K2, K3); GostRoundPair(A, B, K4, K5); GostRoundPair(A, B, K6, K7);
    GostRoundPair(A, B, K0, K1); GostRoundPair(A, B, K2, K3); GostRoundPair(A, B, K4, K5); GostRoundPair(A, B, K6, K7);
    GostRoundPair(A, B, K0, K1); GostRoundPair(A, B, K2, K3); GostRoundPair(A, B, K4, K5); GostRoundPair(A, B, K6, K7);
    GostRoundPair(A, B, K7, K6); GostRoundPair(A, B, K5, K4); GostRoundPair(A, B, K3, K2); GostRoundPair(A, B, K1, K0);
    N2 = B;
    N1 = A;
}

void GenerateKeys(const Word256& H, const Word256& M, StepKeys& Keys) {
    Word256 U = H, V = M;
    for (int j = 0; j < 4; ++j) {
        TransposeP(Xor(U, V), Keys.Words[j]);
        if (j == 3) break;
        U = ShiftA(U);
        if (j == 1) U = Xor(U, C3);
        V = ShiftA(ShiftA(V));
    }
}

Word256 MixPsi(const Word256& H, const Word256& M, const Word256& S) {
    return Join(Psi<61>(Xor(Split(H), Psi<1>(Xor(Split(M), Psi<12>(Split(S)))))));
}

// The reference path: one quarter of H after another, each with GostEncrypt.
void GostCompress(Word256& H, const Word256& M) {
    StepKeys Keys;
    GenerateKeys(H, M, Keys);
    Word256 S = H;
    for (int j = 0; j < 4; ++j) GostEncrypt(S[2 * j + 1], S[2 * j], Keys.Words[j]);
    H = MixPsi(H, M, S);
}

void GostReset(GostContext& Ctx) {
    std::memset(&Ctx, 0, sizeof Ctx);
    Ctx.Step = ActiveCompress();
}

void AddBits(Word256& Length, std::uint32_t Bits) {
    Length[0] += Bits;
    if (Length[0] >= Bits) return;
    // The carry moves on while it turns words over to zero.
    for (std::size_t i = 1; i < Length.size() && ++Length[i] == 0; ++i) {
    }
}

// Sum := Sum + M modulo 2^256.
void AddBlock(Word256& Sum, const Word256& M) {
#if defined(__x86_64__)
    // Four carrying 64-bit additions instead of eight 32-bit ones; the
    // words are little-endian, so two of them make one limb in memory.
    unsigned char Carry = 0;
    for (int i = 0; i < 8; i += 2) {
        unsigned long long Limb, Add;
        std::memcpy(&Limb, &Sum[i], sizeof Limb);
        std::memcpy(&Add, &M[i], sizeof Add);
        Carry = _addcarry_u64(Carry, Limb, Add, &Limb);
        std::memcpy(&Sum[i], &Limb, sizeof Limb);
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

void GostBlockUsing(GostContext& Ctx, const std::uint8_t* Block, std::uint32_t Bits, CompressFunction Compress) {
    Word256 M;
    for (int i = 0; i < 8; ++i) M[i] = LoadLittle32(Block + 4 * i);
    AddBlock(Ctx.Sum, M);
    Compress(Ctx.State, M);
    AddBits(Ctx.Length, Bits);
}

void GostUpdateUsing(GostContext& Ctx, const void* Data, std::uint32_t Len, CompressFunction Compress) {
    const auto* Bytes = static_cast<const std::uint8_t*>(Data);
    std::uint32_t Fill = Ctx.BufferCount, j = 0;
    while (Fill < 32 && j < Len) Ctx.Buffer[Fill++] = Bytes[j++];
    if (Fill < 32) {
        Ctx.BufferCount = Fill;
        return;
    }
    GostBlockUsing(Ctx, Ctx.Buffer, 256, Compress);
    // The last block is held back even when whole, so it can pass through the
    // buffer. Len - j cannot wrap, as j + 32 could for a Len near 2^32.
    for (; Len - j > 32; j += 32) GostBlockUsing(Ctx, Bytes + j, 256, Compress);
    Ctx.BufferCount = Len - j;
    if (Ctx.BufferCount) std::memcpy(Ctx.Buffer, Bytes + j, Ctx.BufferCount);
}

DigestText GostFinalUsing(GostContext& Ctx, CompressFunction Compress) {
    if (Ctx.BufferCount > 0) {
        std::memset(Ctx.Buffer + Ctx.BufferCount, 0, 32 - Ctx.BufferCount);
        GostBlockUsing(Ctx, Ctx.Buffer, 8 * Ctx.BufferCount, Compress);
    }
    Compress(Ctx.State, Ctx.Length);
    Compress(Ctx.State, Ctx.Sum);
    DigestText Text;
    for (int i = 0; i < 32; ++i) {
        const HexText Pair = ToHexLower(2, Ctx.State[i / 4] >> (8 * (i % 4)) & 0xFF);
        Text[2 * i] = Pair.Chars[0];
        Text[2 * i + 1] = Pair.Chars[1];
    }
    return Text;
}

void GostBlock(GostContext& Ctx, const std::uint8_t* Block, std::uint32_t Bits) {
    GostBlockUsing(Ctx, Block, Bits, Ctx.Step);
}

void GostUpdate(GostContext& Ctx, const void* Data, std::uint32_t Len) {
    GostUpdateUsing(Ctx, Data, Len, Ctx.Step);
}

DigestText GostFinal(GostContext& Ctx) { return GostFinalUsing(Ctx, Ctx.Step); }
