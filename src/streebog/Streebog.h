#pragma once

// GOST R 34.11-2012 ("Streebog"), the streaming form, both digest sizes: a
// context that takes a message in pieces of any size and gives its digest
// text, 64 hex characters for the 256-bit digest and 128 for the 512-bit one.

#include <array>
#include <cstddef>
#include <cstdint>

// A 512-bit value as eight 64-bit words, word 0 the low one: the
// little-endian loads of its 64 bytes.
using Word512 = std::array<std::uint64_t, 8>;

// What the blocks add up to: the counter N, in bits (no message of under
// 2^61 bytes sets more than its low word), and the sum of the blocks.
struct StreebogTotals {
    std::uint64_t Bits;
    Word512 Sum; // mod 2^512
};

// The compression over a run of Count whole 64-byte blocks, read in place at
// any alignment: each goes into H with the counter that Totals holds, which
// then count it. With Totals null (the closing steps) the counter is 0 and
// nothing is counted.
using StreebogRunFunction = void (*)(Word512& H, StreebogTotals* Totals, const std::uint8_t* Blocks, std::size_t Count);

inline constexpr std::size_t StreebogMostTextLength = 128;

struct StreebogText {
    std::array<char, StreebogMostTextLength> Chars;
    std::size_t Length; // 64 or 128
};

struct StreebogContext {
    Word512 State;             // the chaining value h
    StreebogTotals Totals;     // of the absorbed blocks
    std::uint8_t Buffer[64];   // bytes not yet absorbed
    std::uint32_t BufferCount; // 0 to 63: a full block goes in at once
    bool Short;                // the 256-bit digest
    StreebogRunFunction Run;   // the path this CPU runs
};

// DigestBits is 256 or 512; anything else gives the 512-bit digest.
void StreebogReset(StreebogContext& Ctx, unsigned DigestBits);
void StreebogUpdate(StreebogContext& Ctx, const void* Data, std::uint32_t Len);
// Finishes the message; the context is spent afterwards.
StreebogText StreebogFinal(StreebogContext& Ctx);
