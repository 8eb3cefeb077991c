#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// Digest text of the same hash from Debian's nettle, the independent oracle.
std::string NettleDigest(std::string_view Bytes);

// Seeded bytes, so a failure can be replayed.
std::vector<std::uint8_t> PseudoRandomBytes(std::size_t Count, std::uint32_t Seed);

inline std::string_view AsText(const std::vector<std::uint8_t>& Bytes) {
    return {reinterpret_cast<const char*>(Bytes.data()), Bytes.size()};
}
