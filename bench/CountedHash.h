#pragma once

// What gost-count and nettle-count share: the bytes they hash, and one timed
// hash of them, printed as scripts/bench reads it.

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <string>
#include <utility>
#include <vector>

using Bytes = std::vector<std::uint8_t>;

// Mib mebibytes of a fixed pattern.
inline Bytes PatternBytes(std::size_t Mib) {
    Bytes Buffer(Mib << 20);
    for (std::size_t i = 0; i < Buffer.size(); ++i) Buffer[i] = std::uint8_t(i * 2654435761u >> 13);
    return Buffer;
}

// Prints "<digest>  <What>, <speed> MB/s" for Run, which gives the digest
// text and the bytes that it hashed.
template <class Work> void PrintTimed(const std::string& What, Work Run) {
    const auto Start = std::chrono::steady_clock::now();
    const auto [Text, Count] = Run();
    const double Seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - Start).count();
    std::printf("%s  %s, %.1f MB/s\n", Text.c_str(), What.c_str(), Seconds > 0 ? double(Count) / Seconds / 1e6 : 0.0);
}

// The same for Hash over Buffer.
template <class HashFunction> void PrintTimedHash(const std::string& What, const Bytes& Buffer, HashFunction Hash) {
    PrintTimed(What, [&] { return std::pair(Hash(Buffer), Buffer.size()); });
}
