#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// Seeded bytes, the same on every platform, so a failure can be replayed.
std::vector<std::uint8_t> PseudoRandomBytes(std::size_t Count, std::uint32_t Seed);

inline std::string_view AsText(const std::vector<std::uint8_t>& Bytes) {
    return {reinterpret_cast<const char*>(Bytes.data()), Bytes.size()};
}

// PseudoRandomBytes(Size, Size + 1), sizes around the block and read-chunk
// boundaries, and their digest from nettle in known_digests.txt by GOST R
// 34.11-94 with the test parameter set; FileVectorDigestFor gives the others.
struct FileVector {
    std::size_t Size;
    const char* Digest;
};

// The message of a file vector of Size, as known_digests.txt spells it.
std::string FileVectorMessage(std::size_t Size);

// The file vectors of known_digests.txt, in its order.
std::vector<FileVector> KnownFileVectors();
inline const std::vector<FileVector> FileVectors = KnownFileVectors();

inline std::vector<std::uint8_t> FileVectorBytes(const FileVector& Vector) {
    return PseudoRandomBytes(Vector.Size, std::uint32_t(Vector.Size) + 1);
}

// V's digest by Algorithm (engine/set), or null for one that the file lacks.
const char* FileVectorDigestFor(const FileVector& V, std::string_view Algorithm);
