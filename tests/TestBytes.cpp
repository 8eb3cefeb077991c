/*
 * Makes repeatable test bytes from a seed and picks a file vector's stored digest by plug-in name.
 */
#include "TestBytes.h"

#include <random>

std::vector<std::uint8_t> PseudoRandomBytes(std::size_t Count, std::uint32_t Seed) {
    std::mt19937 Generator(Seed);
    std::vector<std::uint8_t> Bytes(Count);
    // Keeps the low eight bits of each output.
    for (auto& Byte : Bytes) Byte = static_cast<std::uint8_t>(Generator());
    return Bytes;
}

const char* FileVectorDigestFor(const FileVector& V, std::string_view InitName) {
    if (InitName == "GOST") return V.Digest;
    if (InitName == "GOST-CryptoPro") return V.CryptoProDigest;
    if (InitName == "GOST-2012-256") return V.Streebog256Digest;
    if (InitName == "GOST-2012-512") return V.Streebog512Digest;
    // An unknown name gives null, so callers must check.
    return nullptr;
}
