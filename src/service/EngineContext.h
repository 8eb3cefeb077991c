#pragma once

// The service's side of its engine: one unit per engine defines the context
// and these, and each build of the service links the one of its engine.

#include "CryptoAPI.h"

#include <cstddef>
#include <cstdint>

std::size_t EngineContextSize();
bool EngineAccepts(std::int32_t Alg);
void EngineReset(HashContext& Ctx, std::int32_t Alg);
void EngineUpdate(HashContext& Ctx, const void* Data, std::uint32_t Len);
// Text is written in place: a copy of a whole record would be a call to the
// C runtime's memcpy, one import more.
void EngineFinal(HashContext& Ctx, HashText& Text);
