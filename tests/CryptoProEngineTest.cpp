// The engine built with the CryptoPro parameter set: its round tables
// against the boxes as RFC 4357 packs them, its published digests on every
// path, and nettle's gosthash94cp over every length.

#include "GostCipher.h"
#include "KnownDigests.h"
#include "NettleOracle.h"
#include "PathTest.h"
#include "TestBytes.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// The boxes as RFC 4357 packs them: box r's value for input c is in byte
// 4c + r/2, in the high nibble when r is even.
constexpr std::uint8_t PackedBoxes[64] = {
    0xA5, 0x74, 0x77, 0xD1, 0x4F, 0xFA, 0x66, 0xE3, 0x54, 0xC7, 0x42, 0x4A, 0x60, 0xEC, 0xB4, 0x19,
    0x82, 0x90, 0x9D, 0x75, 0x1D, 0x4F, 0xC9, 0x0B, 0x3B, 0x12, 0x2F, 0x54, 0x79, 0x08, 0xA0, 0xAF,
    0xD1, 0x3E, 0x1A, 0x38, 0xC7, 0xB1, 0x81, 0xC6, 0xE6, 0x56, 0x05, 0x87, 0x03, 0x25, 0xEB, 0xFE,
    0x9C, 0x6D, 0xF8, 0x6D, 0x2E, 0xAB, 0xDE, 0x20, 0xBA, 0x89, 0x3C, 0x92, 0xF8, 0xD3, 0x53, 0xBC,
};

std::uint32_t PackedBox(int Box, std::uint32_t Input) {
    const std::uint8_t Byte = PackedBoxes[4 * Input + Box / 2];
    return Box % 2 == 0 ? Byte >> 4 : Byte & 15;
}

std::uint32_t Rotl11(std::uint32_t X) { return X << 11 | X >> 21; }

TEST(CryptoProRoundTables, FollowFromThePackedBoxes) {
    for (int t = 0; t < 4; ++t)
        for (std::uint32_t i = 0; i < 256; ++i) {
            const std::uint32_t Pair = PackedBox(2 * t + 1, i >> 4) << 4 | PackedBox(2 * t, i & 15);
            ASSERT_EQ(RoundTables[t][i], Rotl11(Pair << (8 * t))) << "T" << t << "[" << i << "]";
        }
    const struct {
        int Table, Index;
        std::uint32_t Value;
    } CheckValues[] = {
        {0, 0, 0x0002D000},   {0, 1, 0x0002A000},   {0, 16, 0x0007D000}, {0, 255, 0x00047800},
        {1, 0, 0x02380000},   {1, 255, 0x01E80000}, {2, 0, 0xB8000003},  {2, 16, 0x38000003},
        {2, 255, 0xA8000001}, {3, 0, 0x000000E8},   {3, 1, 0x000000F0},  {3, 255, 0x00000658},
    };
    for (const auto& Entry : CheckValues)
        EXPECT_EQ(RoundTables[Entry.Table][Entry.Index], Entry.Value)
            << "T" << Entry.Table << "[" << Entry.Index << "]";
}

class CryptoProHash : public GostPathTest {};
KORVEX_INSTANTIATE_FOR_EVERY_PATH(CryptoProHash, GostPaths);

TEST_P(CryptoProHash, PublishedDigests) {
    EXPECT_EQ(Digest(""), CryptoProEmptyDigest);
    for (const auto& [Message, Expected] : CryptoProDigests)
        EXPECT_EQ(Digest(Message), Expected) << Message.size() << " bytes";
}

TEST_P(CryptoProHash, AgreesWithNettleForEveryLength) {
    for (std::uint32_t Length = 0; Length <= 300; ++Length) {
        const auto Bytes = PseudoRandomBytes(Length, Length);
        const std::string_view Message = AsText(Bytes);
        const std::string Expected = NettleCryptoProDigest(Message);
        ASSERT_EQ(Digest(Message), Expected) << "whole, length " << Length;
        ASSERT_EQ(DigestInPieces(Message, std::vector<std::uint32_t>(Length, 1)), Expected) << "bytewise " << Length;
    }
}

// The plug-in's tests, under Wine too, rely on this column.
TEST(CryptoProFileVectors, AgreeWithNettle) {
    for (const auto& Vector : FileVectors)
        EXPECT_EQ(NettleCryptoProDigest(AsText(FileVectorBytes(Vector))), Vector.CryptoProDigest) << Vector.Size;
}

} // namespace
