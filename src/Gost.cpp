#include "Gost.h"

#include "CryptoUtils.h"

#include <cstring>

namespace {

// id-GostR3411-94-TestParamSet, boxes K1..K8; box 0 acts on the lowest nibble.
constexpr std::uint8_t Boxes[8][16] = {
    {4, 10, 9, 2, 13, 8, 0, 14, 6, 11, 1, 12, 7, 15, 5, 3},
    {14, 11, 4, 12, 6, 13, 15, 10, 2, 3, 8, 1, 0, 7, 5, 9},
    {5, 8, 1, 13, 10, 3, 4, 2, 14, 15, 12, 7, 6, 0, 9, 11},
    {7, 13, 10, 1, 0, 8, 9, 15, 14, 4, 6, 12, 11, 2, 5, 3},
    {6, 12, 7, 1, 5, 15, 13, 8, 4, 10, 9, 14, 0, 3, 11, 2},
    {4, 11, 10, 0, 7, 2, 1, 13, 3, 6, 8, 5, 9, 12, 15, 14},
    {13, 11, 4, 1, 3, 15, 5, 9, 0, 10, 14, 7, 6, 8, 2, 12},
    {1, 15, 13, 0, 5, 7, 10, 4, 9, 2, 3, 14, 6, 11, 8, 12},
};

constexpr std::uint32_t RotateLeft(std::uint32_t X, int N) { return (X << N) | (X >> (32 - N)); }

constexpr std::array<RoundTable, 4> MakeRoundTables() {
    std::array<RoundTable, 4> Tables{};
    for (int t = 0; t < 4; ++t)
        for (std::uint32_t i = 0; i < 256; ++i) {
            const std::uint32_t Byte = std::uint32_t(Boxes[2 * t + 1][i >> 4]) << 4 | Boxes[2 * t][i & 15];
            Tables[t][i] = RotateLeft(Byte << (8 * t), 11);
        }
    return Tables;
}

constexpr Word256 C3 = {0xFF00FF00, 0xFF00FF00, 0x00FF00FF, 0x00FF00FF,
                        0x00FFFF00, 0xFF0000FF, 0x000000FF, 0xFF00FFFF};

// A: shift down by 64 bits; the new top 64 bits are the xor of the two lowest.
Word256 ShiftA(const Word256& W) {
    return {W[2], W[3], W[4], W[5], W[6], W[7], W[0] ^ W[2], W[1] ^ W[3]};
}

// P: byte i of key word k is byte 8i + k of the value.
void TransposeP(const Word256& W, std::uint32_t Key[8]) {
    for (int k = 0; k < 8; ++k) {
        const int Word = k / 4, Shift = 8 * (k % 4);
        Key[k] = (W[Word] >> Shift & 0xFF) | (W[Word + 2] >> Shift & 0xFF) << 8 |
                 (W[Word + 4] >> Shift & 0xFF) << 16 | (W[Word + 6] >> Shift & 0xFF) << 24;
    }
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

std::uint32_t HalfWord(const Word256& W, int j) { return W[j / 2] >> (16 * (j % 2)) & 0xFFFF; }

// The map is a compile-time constant, so the loops unroll into a fixed xor network.
template <int N>
Word256 Psi(const Word256& In) {
    constexpr PsiMap Map = PsiPower(N);
    Word256 Out{};
    for (int i = 0; i < 16; ++i) {
        std::uint32_t Acc = 0;
        for (int j = 0; j < 16; ++j)
            if (Map[i] >> j & 1) Acc ^= HalfWord(In, j);
        Out[i / 2] |= Acc << (16 * (i % 2));
    }
    return Out;
}

Word256 Xor(const Word256& A, const Word256& B) {
    Word256 R;
    for (int i = 0; i < 8; ++i) R[i] = A[i] ^ B[i];
    return R;
}

std::uint32_t LoadLittle32(const std::uint8_t* P) {
    return std::uint32_t(P[0]) | std::uint32_t(P[1]) << 8 | std::uint32_t(P[2]) << 16 | std::uint32_t(P[3]) << 24;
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

void GostCompress(Word256& H, const Word256& M) {
    Word256 U = H, V = M, S;
    for (int j = 0; j < 4; ++j) {
        std::uint32_t Key[8];
        TransposeP(Xor(U, V), Key);
        S[2 * j] = H[2 * j];
        S[2 * j + 1] = H[2 * j + 1];
        GostEncrypt(S[2 * j + 1], S[2 * j], Key);
        if (j == 3) break;
        U = ShiftA(U);
        if (j == 1) U = Xor(U, C3);
        V = ShiftA(ShiftA(V));
    }
    H = Psi<61>(Xor(H, Psi<1>(Xor(M, Psi<12>(S)))));
}

void GostReset(GostContext& Ctx) { std::memset(&Ctx, 0, sizeof Ctx); }

void AddBits(Word256& Length, std::uint32_t Bits) {
    std::uint32_t Carry = Bits;
    for (auto& Word : Length) {
        Word += Carry;
        Carry = Word < Carry;
    }
}

void GostBlock(GostContext& Ctx, const std::uint8_t* Block, std::uint32_t Bits) {
    Word256 M;
    std::uint32_t Carry = 0;
    for (int i = 0; i < 8; ++i) {
        M[i] = LoadLittle32(Block + 4 * i);
        const std::uint64_t Wide = std::uint64_t(Ctx.Sum[i]) + M[i] + Carry;
        Ctx.Sum[i] = std::uint32_t(Wide);
        Carry = std::uint32_t(Wide >> 32);
    }
    GostCompress(Ctx.State, M);
    AddBits(Ctx.Length, Bits);
}

void GostUpdate(GostContext& Ctx, const void* Data, std::uint32_t Len) {
    const auto* Bytes = static_cast<const std::uint8_t*>(Data);
    std::uint32_t Fill = Ctx.BufferCount, j = 0;
    while (Fill < 32 && j < Len) Ctx.Buffer[Fill++] = Bytes[j++];
    if (Fill < 32) {
        Ctx.BufferCount = Fill;
        return;
    }
    GostBlock(Ctx, Ctx.Buffer, 256);
    // The last block is held back even when whole, so it can pass through the buffer.
    for (; j + 32 < Len; j += 32) GostBlock(Ctx, Bytes + j, 256);
    Ctx.BufferCount = Len - j;
    if (Ctx.BufferCount) std::memcpy(Ctx.Buffer, Bytes + j, Ctx.BufferCount);
}

DigestText GostFinal(GostContext& Ctx) {
    if (Ctx.BufferCount > 0) {
        std::memset(Ctx.Buffer + Ctx.BufferCount, 0, 32 - Ctx.BufferCount);
        GostBlock(Ctx, Ctx.Buffer, 8 * Ctx.BufferCount);
    }
    GostCompress(Ctx.State, Ctx.Length);
    GostCompress(Ctx.State, Ctx.Sum);
    DigestText Text;
    for (int i = 0; i < 32; ++i) {
        const HexText Pair = ToHexLower(2, Ctx.State[i / 4] >> (8 * (i % 4)) & 0xFF);
        Text[2 * i] = Pair.Chars[0];
        Text[2 * i + 1] = Pair.Chars[1];
    }
    return Text;
}
