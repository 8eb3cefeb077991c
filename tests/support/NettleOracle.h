#pragma once

// Digest texts from Debian's nettle, the independent oracle, through its
// public hash descriptions: the one place where the tests, the fuzzers, the
// generator of the known digests and the bench turn nettle's digests into text.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

struct nettle_hash;

// nettle's hash of Algorithm (engine/set, as the family's table makes it), or null.
const nettle_hash* NettleHashOf(std::string_view Algorithm);

// Lowercase hex, two characters a byte.
std::string HexOf(const std::uint8_t* Bytes, std::size_t Count);

// The digest text of Bytes by Hash.
std::string NettleDigestWith(const nettle_hash& Hash, std::string_view Bytes);

// The same by the hash of Algorithm.
inline std::string NettleDigestOf(std::string_view Algorithm, std::string_view Bytes) {
    return NettleDigestWith(*NettleHashOf(Algorithm), Bytes);
}
// With the test parameter set, and GOST R 34.11-2012 with a digest of Bits,
// 256 or 512.
inline std::string NettleDigest(std::string_view Bytes) { return NettleDigestOf("gost94/Test", Bytes); }
inline std::string NettleStreebogDigest(std::string_view Bytes, unsigned Bits) {
    return NettleDigestOf("streebog/" + std::to_string(Bits), Bytes);
}
