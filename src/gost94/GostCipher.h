#pragma once

// Inside the engine: the GOST 28147-89 cipher in the one form the hash
// needs, and the keys that each step makes for it.

#include "Gost.h"

#include <array>
#include <cstdint>

// The eight substitution boxes folded with the rotation by 11, one table per
// input byte of the round function.
using RoundTable = std::array<std::uint32_t, 256>;
extern const std::array<RoundTable, 4> RoundTables;

inline std::uint32_t GostRound(std::uint32_t X) {
    return RoundTables[0][X & 0xFF] ^ RoundTables[1][(X >> 8) & 0xFF] ^ RoundTables[2][(X >> 16) & 0xFF] ^
           RoundTables[3][X >> 24];
}

// Two rounds: A changes first, then B with the new A.
inline void GostRoundPair(std::uint32_t& A, std::uint32_t& B, std::uint32_t Ka, std::uint32_t Kb) {
    A ^= GostRound(B + Ka);
    B ^= GostRound(A + Kb);
}

// Encrypts one 64-bit block (N2 high half, N1 low half) in place.
void GostEncrypt(std::uint32_t& N2, std::uint32_t& N1, const std::uint32_t Key[8]);

struct StepKeys {
    std::uint32_t Words[4][8]; // the key of each quarter of H
};

// The constant that the third key takes.
inline constexpr Word256 C3 = {0xFF00FF00, 0xFF00FF00, 0x00FF00FF, 0x00FF00FF,
                               0x00FFFF00, 0xFF0000FF, 0x000000FF, 0xFF00FFFF};

void GenerateKeys(const Word256& H, const Word256& M, StepKeys& Keys);
