/*
 * Adapts the Streebog engine to the service's engine calls, one context type serving both digest
 * sizes.
 */
#include "EngineContext.h"

#include "Streebog.h"

#include <cstring>

struct HashContext {
    StreebogContext Engine;
};

std::size_t EngineContextSize() { return sizeof(HashContext); }

bool EngineAccepts(std::int32_t Alg) { return Alg == AlgStreebog256 || Alg == AlgStreebog512; }

// Any id but AlgStreebog256 selects 512 bits here, so EngineAccepts has to rule out others
// beforehand.
void EngineReset(HashContext& Ctx, std::int32_t Alg) { StreebogReset(Ctx.Engine, Alg == AlgStreebog256 ? 256 : 512); }

void EngineUpdate(HashContext& Ctx, const void* Data, std::uint32_t Len) { StreebogUpdate(Ctx.Engine, Data, Len); }

// In pieces of a size known here.
void EngineFinal(HashContext& Ctx, HashText& Text) {
    const StreebogText Digest = StreebogFinal(Ctx.Engine);
    // Length is 64 or 128: one pass, or two at 0 and 64.
    for (std::size_t At = 0; At < Digest.Length; At += 64)
        std::memcpy(Text.Chars.data() + At, Digest.Chars.data() + At, 64);
    Text.Length = Digest.Length;
}
