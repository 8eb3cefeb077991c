#pragma once

// GOST R 34.11-94, the streaming form: a context that takes a message in
// pieces of any size and gives its digest text. Each build has one parameter
// set, which KORVEX_GOST94_PARAMETER_SET names (see GostBoxes.h).

#include <array>
#include <cstddef>
#include <cstdint>

// 256-bit value: word 0 least significant, bytes little-endian, word 0 first.
using Word256 = std::array<std::uint32_t, 8>;

inline constexpr std::size_t DigestTextLength = 64;
using DigestText = std::array<char, DigestTextLength>;

// The step over a run of Count whole 32-byte blocks, read in place at any
// alignment: each block is added to *Sum, unless Sum is null (the closing
// steps), and then goes into H.
using GostRunFunction = void (*)(Word256& H, Word256* Sum, const std::uint8_t* Blocks, std::size_t Count);

struct GostContext {
    Word256 Sum;               // control sum of the absorbed blocks, mod 2^256
    Word256 State;             // chaining value
    Word256 Length;            // message bits absorbed so far
    std::uint8_t Buffer[32];   // bytes not yet absorbed
    std::uint32_t BufferCount; // 0 to 32: a full buffer may wait for the next call
    GostRunFunction Run;       // the fastest path this CPU runs
};

void GostReset(GostContext& Ctx);
void GostUpdate(GostContext& Ctx, const void* Data, std::uint32_t Len);
// Finishes the message; the context is spent afterwards.
DigestText GostFinal(GostContext& Ctx);
