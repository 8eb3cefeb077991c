/*
 * Adapts the GOST R 34.11-94 engine to the service's engine calls, for one algorithm id.
 */
#include "EngineContext.h"

#include "Gost.h"

#include <cstring>

struct HashContext {
    GostContext Engine;
};

// The shared header only declares HashContext, so code outside this unit must ask for its size.
std::size_t EngineContextSize() { return sizeof(HashContext); }

bool EngineAccepts(std::int32_t Alg) { return Alg == AlgGost; }

void EngineReset(HashContext& Ctx, std::int32_t) { GostReset(Ctx.Engine); }

void EngineUpdate(HashContext& Ctx, const void* Data, std::uint32_t Len) { GostUpdate(Ctx.Engine, Data, Len); }

void EngineFinal(HashContext& Ctx, HashText& Text) {
    const DigestText Digest = GostFinal(Ctx.Engine);
    std::memcpy(Text.Chars.data(), Digest.data(), Digest.size());
    Text.Length = Digest.size();
}
