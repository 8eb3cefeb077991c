#pragma once

// GOST R 34.11-94: the GOST 28147-89 cipher in the one form the hash needs,
// the step function and the streaming context. Each build has one parameter
// set: the test set, or the CryptoPro set with GOST_CRYPTOPRO_PARAMSET.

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
    GostRunFunction Run;       // the fastest path this CPU runs, chosen at the reset
};

// The eight substitution boxes folded with the rotation by 11, one table per
// input byte of the round function.
using RoundTable = std::array<std::uint32_t, 256>;
extern const std::array<RoundTable, 4> RoundTables;

inline std::uint32_t GostRound(std::uint32_t X) {
    return RoundTables[0][X & 0xFF] ^ RoundTables[1][(X >> 8) & 0xFF] ^
           RoundTables[2][(X >> 16) & 0xFF] ^ RoundTables[3][X >> 24];
}

// Two rounds: A changes first, then B with the new A.
inline void GostRoundPair(std::uint32_t& A, std::uint32_t& B, std::uint32_t Ka, std::uint32_t Kb) {
    A ^= GostRound(B + Ka);
    B ^= GostRound(A + Kb);
}

// Encrypts one 64-bit block (N2 high half, N1 low half) in place.
void GostEncrypt(std::uint32_t& N2, std::uint32_t& N1, const std::uint32_t Key[8]);

// H := step(H, M). M may alias a field of the same context and is never written.
void GostCompress(Word256& H, const Word256& M);
// The same over a run of blocks.
void GostRunReference(Word256& H, Word256* Sum, const std::uint8_t* Blocks, std::size_t Count);

void GostReset(GostContext& Ctx);
void GostUpdate(GostContext& Ctx, const void* Data, std::uint32_t Len);
// Finishes the message; the context is spent afterwards.
DigestText GostFinal(GostContext& Ctx);

// Length := Length + Bits, carried through every word; visible for tests.
void AddBits(Word256& Length, std::uint32_t Bits);
