/*
 * Generates repeatable bytes from a seed and finds the known digests of messages made that way.
 * KnownFileVectors recovers sizes from the rows' spellings, and FileVectorDigestFor turns a size
 * back into its spelling to look it up.
 */
#include "TestBytes.h"

#include "KnownDigests.h"

#include <algorithm>
#include <charconv>
#include <random>

std::vector<std::uint8_t> PseudoRandomBytes(std::size_t Count, std::uint32_t Seed) {
    // The C++ standard fixes this generator's sequence, so the seed alone decides the bytes.
    std::mt19937 Generator(Seed);
    std::vector<std::uint8_t> Bytes(Count);
    for (auto& Byte : Bytes) Byte = static_cast<std::uint8_t>(Generator());
    return Bytes;
}

std::string FileVectorMessage(std::size_t Size) {
    // The seed is Size + 1, so 64 is spelled "random(64, 65)".
    return "random(" + std::to_string(Size) + ", " + std::to_string(Size + 1) + ")";
}

std::vector<FileVector> KnownFileVectors() {
    std::vector<FileVector> Vectors;
    for (const auto& Row : KnownRows()) {
        const std::string_view Message = Row.Message;
        std::size_t Size = 0;
        if (Message.starts_with("random(")) std::from_chars(Message.data() + 7, Message.data() + Message.size(), Size);
        // Spelling the size again drops rows with another seed or a longer message; the search
        // keeps a size once when several algorithms list it.
        if (Message != FileVectorMessage(Size) ||
            std::any_of(Vectors.begin(), Vectors.end(), [&](const FileVector& V) { return V.Size == Size; }))
            continue;
        Vectors.push_back({Size, KnownDigestOf(TestSet, Message)});
    }
    return Vectors;
}

const char* FileVectorDigestFor(const FileVector& V, std::string_view Algorithm) {
    return KnownDigestOf(Algorithm, FileVectorMessage(V.Size));
}
