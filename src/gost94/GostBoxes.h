#pragma once

// Inside the engine: the substitution boxes of the parameter sets, and the
// builders of the tables that fold them into the round function.

#include <array>
#include <cstddef>
#include <cstdint>

// The substitution boxes K1..K8 of a parameter set; box 0 acts on the lowest nibble.
using SubstitutionBoxes = std::uint8_t[8][16];

// A box a line, as the standards print them.
// clang-format off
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
// clang-format on

// Each build of the engine has one set, named by the build (Test for
// TestParamSetBoxes), and its tables are built from it. What else belongs
// to a set is named in the same way: KORVEX_OF_THE_SET(Boxes).
#define KORVEX_OF_THE_SET(What) KORVEX_OF_SET(KORVEX_GOST94_PARAMETER_SET, What)
#define KORVEX_OF_SET(Set, What) KORVEX_OF_SET_NAME(Set, What)
#define KORVEX_OF_SET_NAME(Set, What) Set##ParamSet##What
inline constexpr const SubstitutionBoxes& Boxes = KORVEX_OF_THE_SET(Boxes);

constexpr std::uint32_t RotateLeft(std::uint32_t X, int N) { return N ? (X << N | X >> (32 - N)) : X; }

// The round function is the xor of what each nibble contributes: its box
// value in place, rotated left by 11.
constexpr std::uint32_t NibbleContribution(int Nibble, std::uint32_t Value) {
    return RotateLeft(std::uint32_t(Boxes[Nibble][Value & 15]) << (4 * Nibble), 11);
}

// The round function over several consecutive nibbles, indexed by their bits.
template <std::size_t Entries> constexpr std::array<std::uint32_t, Entries> FoldedTable(int FirstNibble) {
    std::array<std::uint32_t, Entries> Table{};
    for (std::size_t i = 0; i < Entries; ++i)
        for (int n = 0; (std::size_t(1) << (4 * n)) < Entries; ++n)
            Table[i] ^= NibbleContribution(FirstNibble + n, std::uint32_t(i >> (4 * n)));
    return Table;
}
