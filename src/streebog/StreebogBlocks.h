#pragma once

// Inside the Streebog engine: what its paths share over blocks (loads,
// stores, the sum), and the context's operations with an explicit path, so
// that each path can be tested.

#include "Streebog.h"

#include <cstddef>
#include <cstdint>
#include <cstring>

// The words of 64 bytes: little-endian loads, the bytes themselves on x86.
inline Word512 StreebogLoad(const std::uint8_t* Bytes) {
    Word512 W;
#if defined(__i386__) || defined(__x86_64__)
    std::memcpy(W.data(), Bytes, sizeof W);
#else
    for (auto& Word : W) {
        Word = 0;
        for (int i = 7; i >= 0; --i) Word = Word << 8 | Bytes[i];
        Bytes += 8;
    }
#endif
    return W;
}

inline void StreebogStore(const Word512& W, std::uint8_t* Bytes) {
    for (std::uint64_t Word : W)
        for (int i = 0; i < 8; ++i, Word >>= 8) *Bytes++ = std::uint8_t(Word);
}

// Sum := Sum + M mod 2^512, the carry through every word.
inline void StreebogAddBlock(Word512& Sum, const Word512& M) {
    std::uint64_t Carry = 0;
    for (int i = 0; i < 8; ++i) {
        const std::uint64_t Part = Sum[i] + Carry;
        const std::uint64_t Total = Part + M[i];
        Carry = std::uint64_t(Part < Carry) + std::uint64_t(Total < Part);
        Sum[i] = Total;
    }
}

void StreebogUpdateUsing(StreebogContext& Ctx, const void* Data, std::uint32_t Len, StreebogRunFunction Run);
StreebogText StreebogFinalUsing(StreebogContext& Ctx, StreebogRunFunction Run);
