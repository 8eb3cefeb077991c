/*
 * Compares streamed digests with Nettle's over many lengths and splits, then pins down what a
 * wrong digest alone would not locate: how many bytes stay buffered between calls, the carries of
 * the block sum and of the bit length, and the hex text. The TEST_P cases run on a path of
 * GostPaths that the fixture supplies, while the plain TEST cases call the functions directly.
 */
#include "CryptoUtils.h"
#include "NettleOracle.h"
#include "PathTest.h"
#include "TestBytes.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

namespace {

std::string AsString(const DigestText& Text) { return {Text.begin(), Text.end()}; }

class GostHash : public GostPathTest {};
KORVEX_INSTANTIATE_FOR_EVERY_PATH(GostHash, GostPaths);

TEST_P(GostHash, AgreesWithNettleForEveryLengthAndSplit) {
    std::mt19937 Generator(20261222);
    for (std::uint32_t Length = 0; Length <= 300; ++Length) {
        const auto Bytes = PseudoRandomBytes(Length, Length);
        const std::string_view Message = AsText(Bytes);
        const std::string Expected = NettleDigest(Message);
        ASSERT_EQ(Digest(Message), Expected) << "whole, length " << Length;
        ASSERT_EQ(DigestInPieces(Message, std::vector<std::uint32_t>(Length, 1)), Expected) << "bytewise " << Length;
        for (int Trial = 0; Trial < 8; ++Trial) {
            // Pieces are 0 to 69 bytes, so a call may be empty, stay inside a block or span more
            // than two.
            ASSERT_EQ(DigestInPieces(Message, RandomPieces(Length, 70, Generator)), Expected)
                << "length " << Length << " trial " << Trial;
        }
    }
}

// Pieces that leave a full buffer between calls, and runs of blocks in place.
TEST_P(GostHash, StreamedPiecesAgreeWithNettle) {
    const std::vector<std::vector<std::uint32_t>> Splits = {{1},       {31, 33}, {32},         {64, 1, 95},
                                                            {4096, 7}, {100000}, {32, 32, 32}, {33, 4096, 31, 1000}};
    for (const auto& Pieces : Splits) {
        std::uint32_t Total = 0;
        for (std::uint32_t Piece : Pieces) Total += Piece;
        const auto Bytes = PseudoRandomBytes(Total, Total);
        ASSERT_EQ(DigestInPieces(AsText(Bytes), Pieces), NettleDigest(AsText(Bytes)))
            << Pieces.size() << " pieces, " << Total << " bytes";
    }
}

TEST(GostUpdate, BlockBoundaryBuffering) {
    const auto Bytes = PseudoRandomBytes(64, 7);
    struct Case {
        const char* Name;
        std::vector<std::uint32_t> Pieces;
        std::uint32_t Count;
    };
    // BufferCount may rest at 32, not just below it: 64 bytes in one call absorb one block and
    // keep the other. An empty call therefore does have an effect, as it absorbs the block held
    // back.
    const Case Cases[] = {
        {"32 in one call are absorbed at once", {32}, 0},
        {"32 in pieces likewise", {5, 27}, 0},
        {"64 in one call hold the second block back", {64}, 32},
        {"held-back block absorbed by an empty call", {64, 0}, 0},
        {"33 leave one byte", {33}, 1},
    };
    for (const auto& C : Cases) {
        GostContext Ctx;
        GostReset(Ctx);
        std::uint32_t At = 0;
        for (std::uint32_t Piece : C.Pieces) {
            GostUpdate(Ctx, Bytes.data() + At, Piece);
            At += Piece;
        }
        EXPECT_EQ(Ctx.BufferCount, C.Count) << C.Name;
        EXPECT_EQ(AsString(GostFinal(Ctx)), NettleDigest(AsText(Bytes).substr(0, At))) << C.Name;
    }
}

TEST(GostUpdate, BytewiseNeverRestsOnAFullBuffer) {
    const auto Bytes = PseudoRandomBytes(100, 3);
    GostContext Ctx;
    GostReset(Ctx);
    for (std::uint8_t Byte : Bytes) {
        GostUpdate(Ctx, &Byte, 1);
        // Bytes 32, 64 and 96 each complete a block, which has to be absorbed in that same call.
        ASSERT_LT(Ctx.BufferCount, 32u);
    }
}

// A run over a block adds it to the sum, carried through every word.
TEST_P(GostHash, SumCarriesRippleThroughAllOnesWords) {
    // The block is the number 1, low byte first: words 0 and 1 wrap to 0 and pass the carry on,
    // and 5 becomes 6.
    Word256 H{}, Sum = {0xFFFFFFFF, 0xFFFFFFFF, 5, 0, 0, 0, 0, 0};
    const std::uint8_t Block[32] = {1};
    GetParam().Run(H, &Sum, Block, 1);
    EXPECT_EQ(Sum, (Word256{0, 0, 6, 0, 0, 0, 0, 0}));

    Sum.fill(0xFFFFFFFF);
    GetParam().Run(H, &Sum, Block, 1);
    EXPECT_EQ(Sum, Word256{}) << "the carry out of the top word is dropped";
}

TEST(AddBits, CarriesThroughAllWordsAndDropsTheLast) {
    // 0xFFFFFF00 + 0x100 is 2^32, so word 0 becomes 0, the carry clears words 1 and 2, and word 3
    // ends as 1.
    Word256 Length = {0xFFFFFF00, 0xFFFFFFFF, 0xFFFFFFFF, 0, 0, 0, 0, 0};
    AddBits(Length, 0x100);
    EXPECT_EQ(Length, (Word256{0, 0, 0, 1, 0, 0, 0, 0}));
    Length.fill(0xFFFFFFFF);
    AddBits(Length, 1);
    EXPECT_EQ(Length, Word256{});
}

std::string_view View(const HexText& Text) { return {Text.Chars, Text.Length}; }

TEST(ToHexLower, FixedWidthLowercaseWithLeadingZeros) {
    // Digits fixes the width both ways: 0x1F in one digit loses its upper digit, and 18 digits are
    // more than 64 bits fill, so the extra ones must be zeros.
    const struct {
        std::uint8_t Digits;
        std::uint64_t Value;
        std::string_view Expected;
    } Cases[] = {
        {2, 10, "0a"},
        {2, 0xAB, "ab"},
        {1, 0x1F, "f"},
        {16, 0xFEDCBA9876543210, "fedcba9876543210"},
        {18, 0xFF, "0000000000000000ff"},
    };
    for (const auto& C : Cases) EXPECT_EQ(View(ToHexLower(C.Digits, C.Value)), C.Expected);
    // 255 is the largest value Digits can take, so HexText has to hold that many characters.
    EXPECT_EQ(View(ToHexLower(255, 1)), std::string(254, '0') + "1");
}

} // namespace
