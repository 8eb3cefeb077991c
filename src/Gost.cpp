#include "Gost.h"

#include "CryptoUtils.h"
#include "GostSteps.h"

#include <algorithm>
#include <cstring>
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

// The value's bytes, little-endian, word 0 first.
void StoreBlock(const Word256& W, std::uint8_t Bytes[32]) {
    for (int i = 0; i < 32; ++i) Bytes[i] = std::uint8_t(W[i / 4] >> (8 * (i % 4)));
}

// Length := Length + 256 Count, in pieces that AddBits can take.
void AddBlockBits(Word256& Length, std::size_t Count) {
    constexpr std::size_t MostAtOnce = std::size_t(1) << 23; // 2^31 bits
    for (; Count > 0; Count -= std::min(Count, MostAtOnce))
        AddBits(Length, std::uint32_t(256 * std::min(Count, MostAtOnce)));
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

void GostRunReference(Word256& H, Word256* Sum, const std::uint8_t* Blocks, std::size_t Count) {
    RunBlocks(H, Sum, Blocks, Count, GostCompress);
}

void AddBits(Word256& Length, std::uint32_t Bits) {
    Length[0] += Bits;
    if (Length[0] >= Bits) return;
    // The carry moves on while it turns words over to zero.
    for (std::size_t i = 1; i < Length.size() && ++Length[i] == 0; ++i) {
    }
}

void GostBlockUsing(GostContext& Ctx, const std::uint8_t* Block, std::uint32_t Bits, GostRunFunction Run) {
    Run(Ctx.State, &Ctx.Sum, Block, 1);
    AddBits(Ctx.Length, Bits);
}

void GostUpdateUsing(GostContext& Ctx, const void* Data, std::uint32_t Len, GostRunFunction Run) {
    const auto* Bytes = static_cast<const std::uint8_t*>(Data);
    std::uint32_t Fill = Ctx.BufferCount, j = 0;
    while (Fill < 32 && j < Len) Ctx.Buffer[Fill++] = Bytes[j++];
    if (Fill < 32) {
        Ctx.BufferCount = Fill;
        return;
    }
    GostBlockUsing(Ctx, Ctx.Buffer, 256, Run);
    // The blocks in between go in one run, in place. The last block is held
    // back even when whole, so it can pass through the buffer.
    const std::uint32_t Left = Len - j;
    const std::size_t Blocks = Left ? (Left - 1) / 32 : 0;
    Run(Ctx.State, &Ctx.Sum, Bytes + j, Blocks);
    AddBlockBits(Ctx.Length, Blocks);
    // Written so that the compiler sees at most 32 bytes copied, and copies
    // them in place rather than call the C runtime.
    Ctx.BufferCount = Left ? (Left - 1) % 32 + 1 : 0;
    std::memcpy(Ctx.Buffer, Bytes + j + 32 * Blocks, Ctx.BufferCount);
}

DigestText GostFinalUsing(GostContext& Ctx, GostRunFunction Run) {
    if (Ctx.BufferCount > 0) {
        std::memset(Ctx.Buffer + Ctx.BufferCount, 0, 32 - Ctx.BufferCount);
        GostBlockUsing(Ctx, Ctx.Buffer, 8 * Ctx.BufferCount, Run);
    }
    std::uint8_t Closing[2][32];
    StoreBlock(Ctx.Length, Closing[0]);
    StoreBlock(Ctx.Sum, Closing[1]);
    Run(Ctx.State, nullptr, Closing[0], 2);
    // The digest's bytes in order, two hex digits each, eight bytes at a
    // time: the value whose most significant byte is the first of them.
    DigestText Text;
    for (int i = 0; i < 4; ++i) {
        const std::uint64_t Bytes = std::uint64_t(Ctx.State[2 * i + 1]) << 32 | Ctx.State[2 * i];
        const HexText Digits = ToHexLower(16, __builtin_bswap64(Bytes));
        std::memcpy(Text.data() + 16 * i, Digits.Chars, 16);
    }
    return Text;
}

void GostUpdate(GostContext& Ctx, const void* Data, std::uint32_t Len) { GostUpdateUsing(Ctx, Data, Len, Ctx.Run); }

DigestText GostFinal(GostContext& Ctx) { return GostFinalUsing(Ctx, Ctx.Run); }
