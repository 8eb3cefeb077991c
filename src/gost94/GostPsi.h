#pragma once

// Inside the engine: the mixing psi, its powers as linear maps on sixteen
// 16-bit words, and the window sets of psi^61 and psi^74.

#include "Gost.h"

#include <array>
#include <cstdint>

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

// The mixing of the step: psi^61(H xor psi(M xor psi^12(S))).
Word256 MixPsi(const Word256& H, const Word256& M, const Word256& S);
