#pragma once

// Inside the engine: the interleaved encryption that the fast paths share.
// The four quarter encryptions of a step are independent once their keys
// exist, so they run side by side, and each round looks up three wider
// tables instead of four byte tables.

#include "GostCipher.h"

#include <array>

#include <cstdint>

// The round function by bits 0-7, 8-19 and 20-31 of its input (33 KB).
struct WideRoundTables {
    std::array<std::uint32_t, 256> Low;
    std::array<std::uint32_t, 4096> Middle;
    std::array<std::uint32_t, 4096> High;
};

extern const WideRoundTables WideTables;

// Bits 8-19 of a round's input.
struct ShiftAndMask {
    static std::uint32_t Middle(std::uint32_t X) { return (X >> 8) & 0xFFF; }
};

// A ^= F(B + Key). The rounds are what a step waits for, each on the one
// before: A with the low term, and the two other terms, are xored apart and
// then together, one xor after the last load rather than a chain of three.
template <typename Fields>
__attribute__((always_inline)) inline void WideRound(std::uint32_t& A, std::uint32_t B, const std::uint32_t& Key) {
    const std::uint32_t X = B + Key;
    std::uint32_t Near = A ^ WideTables.Low[std::uint8_t(X)];
    std::uint32_t Far = WideTables.High[X >> 20] ^ WideTables.Middle[Fields::Middle(X)];
    // Left to itself, the compiler makes the three xors a chain again.
    asm("" : "+r"(Near), "+r"(Far));
    A = Near ^ Far;
}

// The registers of the four chains, named rather than indexed so that the
// compiler keeps each in a register of its own.
struct Chains {
    std::uint32_t A0, B0, A1, B1, A2, B2, A3, B3;
};

// Two rounds of all four chains, chain j's subkeys Ka[j] and then Kb[j].
template <typename Fields>
__attribute__((always_inline)) inline void RoundPairsWith(Chains& C, const std::uint32_t& Ka0, const std::uint32_t& Ka1,
                                                          const std::uint32_t& Ka2, const std::uint32_t& Ka3,
                                                          const std::uint32_t& Kb0, const std::uint32_t& Kb1,
                                                          const std::uint32_t& Kb2, const std::uint32_t& Kb3) {
    if constexpr (requires { Fields::RoundPair(C, Ka0, Ka1, Ka2, Ka3, Kb0, Kb1, Kb2, Kb3); }) {
        // A path that writes the whole round pair itself.
        Fields::RoundPair(C, Ka0, Ka1, Ka2, Ka3, Kb0, Kb1, Kb2, Kb3);
    } else {
        WideRound<Fields>(C.A0, C.B0, Ka0);
        WideRound<Fields>(C.A1, C.B1, Ka1);
        WideRound<Fields>(C.A2, C.B2, Ka2);
        WideRound<Fields>(C.A3, C.B3, Ka3);
        WideRound<Fields>(C.B0, C.A0, Kb0);
        WideRound<Fields>(C.B1, C.A1, Kb1);
        WideRound<Fields>(C.B2, C.A2, Kb2);
        WideRound<Fields>(C.B3, C.A3, Kb3);
    }
}

// Rounds 2i+1 and 2i+2 of all four chains, with subkeys Ka and Kb.
template <typename Fields, int Ka, int Kb>
__attribute__((always_inline)) inline void RoundPairs(Chains& C, const StepKeys& Keys) {
    RoundPairsWith<Fields>(C, Keys.Words[0][Ka], Keys.Words[1][Ka], Keys.Words[2][Ka], Keys.Words[3][Ka],
                           Keys.Words[0][Kb], Keys.Words[1][Kb], Keys.Words[2][Kb], Keys.Words[3][Kb]);
}

template <typename Fields, int... K>
__attribute__((always_inline)) inline void ForwardPasses(Chains& C, const StepKeys& Keys) {
    (RoundPairs<Fields, 2 * K, 2 * K + 1>(C, Keys), ...);
}

// The last pass, its keys in reverse.
template <typename Fields> __attribute__((always_inline)) inline void ReversePass(Chains& C, const StepKeys& Keys) {
    RoundPairs<Fields, 7, 6>(C, Keys);
    RoundPairs<Fields, 5, 4>(C, Keys);
    RoundPairs<Fields, 3, 2>(C, Keys);
    RoundPairs<Fields, 1, 0>(C, Keys);
}

// Encrypts the four quarters of H, each under its own key, into S.
template <typename Fields>
__attribute__((always_inline)) inline void EncryptQuarters(const Word256& H, const StepKeys& Keys, Word256& S) {
    // Rounds add their subkeys straight from memory; without this the
    // compiler may keep them in vector registers and move each one out.
    asm("" : : "r"(&Keys) : "memory");
    Chains C = {H[1], H[0], H[3], H[2], H[5], H[4], H[7], H[6]};
    ForwardPasses<Fields, 0, 1, 2, 3, 0, 1, 2, 3, 0, 1, 2, 3>(C, Keys);
    ReversePass<Fields>(C, Keys);
    // The closing exchange of the halves.
    S = {C.A0, C.B0, C.A1, C.B1, C.A2, C.B2, C.A3, C.B3};
}
