#pragma once

// Inside the engine: the block driver. A block's bytes as a value, the
// control sum, a path's run over whole blocks, and the context's operations
// with an explicit path, so that each path can be tested.

#include "Gost.h"

#include <cstddef>
#include <cstdint>
#include <cstring>
#if defined(__i386__) || defined(__x86_64__)
#include <x86intrin.h>
#endif

// A block's bytes as a value: little-endian words, as the value's own bytes on x86.
inline Word256 LoadBlock(const std::uint8_t* Bytes) {
    Word256 M;
#if defined(__i386__) || defined(__x86_64__)
    std::memcpy(M.data(), Bytes, sizeof M);
#else
    for (int i = 0; i < 8; ++i, Bytes += 4)
        M[i] = std::uint32_t(Bytes[0]) | std::uint32_t(Bytes[1]) << 8 | std::uint32_t(Bytes[2]) << 16 |
               std::uint32_t(Bytes[3]) << 24;
#endif
    return M;
}

// Sum := Sum + the block at Bytes modulo 2^256, in one carry chain of limbs
// as wide as the machine's words, each read straight from the block: a load
// of another width than the store that it reads stalls, whether that store
// is of the sum's words or of a copy of the block.
__attribute__((always_inline)) inline void AddBlock(Word256& Sum, const std::uint8_t* Bytes) {
#if defined(__x86_64__)
    unsigned char Carry = 0;
    for (int i = 0; i < 8; i += 2) {
        unsigned long long Limb, Add;
        std::memcpy(&Limb, &Sum[i], sizeof Limb);
        std::memcpy(&Add, Bytes + 4 * i, sizeof Add);
        Carry = _addcarry_u64(Carry, Limb, Add, &Limb);
        std::memcpy(&Sum[i], &Limb, sizeof Limb);
    }
#elif defined(__i386__)
    unsigned char Carry = 0;
    for (int i = 0; i < 8; ++i) {
        unsigned Word, Add;
        std::memcpy(&Add, Bytes + 4 * i, sizeof Add);
        Carry = _addcarry_u32(Carry, Sum[i], Add, &Word);
        Sum[i] = Word;
    }
#else
    const Word256 M = LoadBlock(Bytes);
    std::uint32_t Carry = 0;
    for (int i = 0; i < 8; ++i) {
        const std::uint64_t Wide = std::uint64_t(Sum[i]) + M[i] + Carry;
        Sum[i] = std::uint32_t(Wide);
        Carry = std::uint32_t(Wide >> 32);
    }
#endif
}

// A run of Step over whole blocks, the sum kept in a local copy meanwhile.
template <typename Step>
__attribute__((always_inline)) inline void RunBlocks(Word256& H, Word256* Sum, const std::uint8_t* Blocks,
                                                     std::size_t Count, Step Compress) {
    Word256 LocalSum = Sum ? *Sum : Word256{};
    for (const std::uint8_t* End = Blocks + 32 * Count; Blocks != End; Blocks += 32) {
        if (Sum) AddBlock(LocalSum, Blocks);
        Compress(H, LoadBlock(Blocks));
    }
    if (Sum) *Sum = LocalSum;
}

// Length := Length + Bits, carried through every word.
void AddBits(Word256& Length, std::uint32_t Bits);

// The context operations with an explicit path, so that each path can be tested.
void GostUpdateUsing(GostContext& Ctx, const void* Data, std::uint32_t Len, GostRunFunction Run);
DigestText GostFinalUsing(GostContext& Ctx, GostRunFunction Run);
