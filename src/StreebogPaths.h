#pragma once

// Inside the Streebog engine: its code paths, each a run over blocks with
// the same results, the bytes of a block as words, and the context's
// operations with an explicit path, so that each path can be tested.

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

// The table form in portable C++, 64-bit words.
void StreebogRunPortable(Word512& H, StreebogTotals* Totals, const std::uint8_t* Blocks, std::size_t Count);

struct StreebogPath {
    const char* Name;
    StreebogRunFunction Run;
};

inline constexpr StreebogPath StreebogPaths[] = {{"portable", StreebogRunPortable}};

void StreebogUpdateUsing(StreebogContext& Ctx, const void* Data, std::uint32_t Len, StreebogRunFunction Run);
StreebogText StreebogFinalUsing(StreebogContext& Ctx, StreebogRunFunction Run);
