#pragma once

// Algorithm-tagged hash sessions and the driver that hashes a whole file.

#include "FileIO.h"
#include "Gost.h"

#include <cstdint>

inline constexpr std::int32_t AlgGost = 263;

inline constexpr std::int32_t HashOk = 0;
inline constexpr std::int32_t HashBadAlgorithm = 1;
inline constexpr std::int32_t HashNoSession = 2;
inline constexpr std::int32_t HashNoContext = 3;  // also: the context could not be allocated
inline constexpr std::int32_t HashReadFailed = 4; // the file was not read through to its size
inline constexpr std::int32_t HashOpenFailed = 5; // no size was taken

struct HashSession {
    GostContext* Context; // owned while the session is open
    std::int32_t AlgId;
};

std::int32_t HashStart(HashSession* Session, std::int32_t Alg);
std::int32_t HashFeed(HashSession* Session, const void* Data, std::uint32_t Len);
// Text is written only on success; the context is released then.
std::int32_t HashFinish(HashSession* Session, DigestText& Text);

// Read in large pieces: one system call per 4096 bytes costs the engine a
// tenth of its speed. The buffer is taken from the heap once per file.
inline constexpr std::uint32_t ReadChunkSize = 64 * 1024;

// Text receives the digest of the file's first Size bytes, Size taken at the
// start, and is left alone on failure.
std::int32_t HashFile(std::int32_t Alg, const char* Path, DigestText& Text);
