#pragma once

// Algorithm-tagged hash sessions and the driver that hashes a whole file.
// Each plug-in builds the service over its one engine: GOST R 34.11-94
// (with the build's parameter set), or GOST R 34.11-2012 of either size.

#include "FileIO.h"

#include <array>
#include <cstddef>
#include <cstdint>

// The service's algorithm identifiers, which never leave a DLL: its boundary
// passes its row's one, fixed at build time. 263 is the identifier that the
// service was first written with, for GOST R 34.11-94 of either parameter
// set; GOST R 34.11-2012's two sizes took 265 and 266 when its engine came,
// and 264 stays unused, the tests' example of an identifier that no build takes.
inline constexpr std::int32_t AlgGost = 263;        // GOST R 34.11-94
inline constexpr std::int32_t AlgStreebog256 = 265; // GOST R 34.11-2012, 256-bit digest
inline constexpr std::int32_t AlgStreebog512 = 266; // GOST R 34.11-2012, 512-bit digest

inline constexpr std::int32_t HashOk = 0;
inline constexpr std::int32_t HashBadAlgorithm = 1;
inline constexpr std::int32_t HashNoSession = 2;
inline constexpr std::int32_t HashNoContext = 3;  // also: the context could not be allocated
inline constexpr std::int32_t HashReadFailed = 4; // the file was not read through to its size
inline constexpr std::int32_t HashOpenFailed = 5; // no size was taken

// A digest text, lowercase hex: 64 characters, or 128 for the 512-bit digest.
struct HashText {
    std::array<char, 128> Chars;
    std::size_t Length;

    bool operator==(const HashText&) const = default;
};

struct HashContext; // the engine's context, of the build's engine

struct HashSession {
    HashContext* Context; // owned while the session is open
    std::int32_t AlgId;
};

std::int32_t HashStart(HashSession* Session, std::int32_t Alg);
std::int32_t HashFeed(HashSession* Session, const void* Data, std::uint32_t Len);
// Text is written only on success; the context is released then.
std::int32_t HashFinish(HashSession* Session, HashText& Text);

// Read in large pieces: one system call per 4096 bytes costs the engine a
// tenth of its speed. The buffer is taken from the heap once per file.
inline constexpr std::uint32_t ReadChunkSize = 64 * 1024;

// Text receives the digest of the file's first Size bytes, Size taken at the
// start, and is left alone on failure.
std::int32_t HashFile(std::int32_t Alg, const char* Path, HashText& Text);
