// The cipher, its round tables and the key generation, as the standard
// writes them: the reference path's, and what the others check against.

#include "GostCipher.h"
#include "GostBoxes.h"
#include "WordArrays.h"

namespace {

// A: shift down by 64 bits; the new top 64 bits are the xor of the two lowest.
Word256 ShiftA(const Word256& W) { return {W[2], W[3], W[4], W[5], W[6], W[7], W[0] ^ W[2], W[1] ^ W[3]}; }

// P: byte i of key word k is byte 8i + k of the value.
void TransposeP(const Word256& W, std::uint32_t Key[8]) {
    for (int k = 0; k < 8; ++k) {
        const int Word = k / 4, Shift = 8 * (k % 4);
        Key[k] = (W[Word] >> Shift & 0xFF) | (W[Word + 2] >> Shift & 0xFF) << 8 | (W[Word + 4] >> Shift & 0xFF) << 16 |
                 (W[Word + 6] >> Shift & 0xFF) << 24;
    }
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
    // A pass of four round pairs a line.
    // clang-format off
    GostRoundPair(A, B, K0, K1); GostRoundPair(A, B, K2, K3); GostRoundPair(A, B, K4, K5); GostRoundPair(A, B, K6, K7);
    GostRoundPair(A, B, K0, K1); GostRoundPair(A, B, K2, K3); GostRoundPair(A, B, K4, K5); GostRoundPair(A, B, K6, K7);
    GostRoundPair(A, B, K0, K1); GostRoundPair(A, B, K2, K3); GostRoundPair(A, B, K4, K5); GostRoundPair(A, B, K6, K7);
    GostRoundPair(A, B, K7, K6); GostRoundPair(A, B, K5, K4); GostRoundPair(A, B, K3, K2); GostRoundPair(A, B, K1, K0);
    // clang-format on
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
