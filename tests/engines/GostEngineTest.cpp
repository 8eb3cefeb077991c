// The GOST R 34.11-94 engine as one parameter set of the family's table
// builds it (KORVEX_TEST_ALGORITHM, engine/set; this program is built once
// for each set): its round tables against the set's boxes as RFC 4357 packs
// them, the set's published digests on every path, nettle's (or, for a set
// that nettle lacks, the reference path's) over every length and split, and
// the context's buffering.

#include "CryptoUtils.h"
#include "GostCipher.h"
#include "KnownDigests.h"
#include "NettleOracle.h"
#include "PathTest.h"
#include "TestBytes.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

namespace {

constexpr std::string_view Algorithm = KORVEX_TEST_ALGORITHM;
const nettle_hash* const Nettle = NettleHashOf(Algorithm);

std::string AsString(const DigestText& Text) { return {Text.begin(), Text.end()}; }
std::string NettleOf(std::string_view Bytes) { return NettleDigestWith(*Nettle, Bytes); }
// nettle where it has the set; otherwise the reference path, whole, which the
// known digests of such a set come from and every other path is held to.
std::string OracleOf(std::string_view Bytes) {
    return Nettle ? NettleOf(Bytes) : GostDigestWith(GostRunReference, Bytes);
}

struct TableEntry {
    int Table, Index;
    std::uint32_t Value;
};

// A parameter set's boxes as RFC 4357 packs them, box r's value for input c
// in byte 4c + r/2, in the high nibble when r is even; and check values of
// its round tables besides.
struct PackedSet {
    std::string_view Algorithm;
    std::uint8_t Boxes[64];
    std::vector<TableEntry> CheckValues;
};

// clang-format off
const PackedSet PackedSets[] = {
    {"gost94/Test", {
        0x4E, 0x57, 0x64, 0xD1, 0xAB, 0x8D, 0xCB, 0xBF, 0x94, 0x1A, 0x7A, 0x4D, 0x2C, 0xD1, 0x10, 0x10,
        0xD6, 0xA0, 0x57, 0x35, 0x8D, 0x38, 0xF2, 0xF7, 0x0F, 0x49, 0xD1, 0x5A, 0xEA, 0x2F, 0x8D, 0x94,
        0x62, 0xEE, 0x43, 0x09, 0xB3, 0xF4, 0xA6, 0xA2, 0x18, 0xC6, 0x98, 0xE3, 0xC1, 0x7C, 0xE5, 0x7E,
        0x70, 0x6B, 0x09, 0x66, 0xF7, 0x02, 0x3C, 0x8B, 0x55, 0x95, 0xBF, 0x28, 0x39, 0xB3, 0x2E, 0xCC},
     {}}, // its check values are RoundTables.MatchCheckValues', on every platform
    {"gost94/CryptoPro", {
        0xA5, 0x74, 0x77, 0xD1, 0x4F, 0xFA, 0x66, 0xE3, 0x54, 0xC7, 0x42, 0x4A, 0x60, 0xEC, 0xB4, 0x19,
        0x82, 0x90, 0x9D, 0x75, 0x1D, 0x4F, 0xC9, 0x0B, 0x3B, 0x12, 0x2F, 0x54, 0x79, 0x08, 0xA0, 0xAF,
        0xD1, 0x3E, 0x1A, 0x38, 0xC7, 0xB1, 0x81, 0xC6, 0xE6, 0x56, 0x05, 0x87, 0x03, 0x25, 0xEB, 0xFE,
        0x9C, 0x6D, 0xF8, 0x6D, 0x2E, 0xAB, 0xDE, 0x20, 0xBA, 0x89, 0x3C, 0x92, 0xF8, 0xD3, 0x53, 0xBC},
     {{0, 0, 0x0002D000},   {0, 1, 0x0002A000},   {0, 16, 0x0007D000}, {0, 255, 0x00047800},
      {1, 0, 0x02380000},   {1, 255, 0x01E80000}, {2, 0, 0xB8000003},  {2, 16, 0x38000003},
      {2, 255, 0xA8000001}, {3, 0, 0x000000E8},   {3, 1, 0x000000F0},  {3, 255, 0x00000658}}},
};
// clang-format on

std::uint32_t Rotl11(std::uint32_t X) { return X << 11 | X >> 21; }

TEST(RoundTables, FollowFromThePackedBoxes) {
    const auto Set = std::find_if(std::begin(PackedSets), std::end(PackedSets),
                                  [](const PackedSet& S) { return S.Algorithm == Algorithm; });
    if (Set == std::end(PackedSets)) GTEST_SKIP() << "no packed boxes of " << Algorithm << " in the test's table";
    const auto Box = [&](int R, std::uint32_t Input) {
        const std::uint8_t Byte = Set->Boxes[4 * Input + R / 2];
        return std::uint32_t(R % 2 == 0 ? Byte >> 4 : Byte & 15);
    };
    for (int t = 0; t < 4; ++t)
        for (std::uint32_t i = 0; i < 256; ++i) {
            const std::uint32_t Pair = Box(2 * t + 1, i >> 4) << 4 | Box(2 * t, i & 15);
            ASSERT_EQ(RoundTables[t][i], Rotl11(Pair << (8 * t))) << "T" << t << "[" << i << "]";
        }
    for (const auto& Entry : Set->CheckValues)
        EXPECT_EQ(RoundTables[Entry.Table][Entry.Index], Entry.Value)
            << "T" << Entry.Table << "[" << Entry.Index << "]";
}

class GostHash : public GostPathTest {};
KORVEX_INSTANTIATE_FOR_EVERY_PATH(GostHash, GostPaths);

TEST_P(GostHash, PublishedDigests) {
    const auto Published = PublishedDigests(Algorithm);
    ASSERT_FALSE(Published.empty()) << "no published digests of " << Algorithm;
    for (const auto& [Message, Expected] : Published)
        EXPECT_EQ(Digest(Message), Expected) << Message.size() << " bytes";
}

// Against the set's oracle, in every split.
class GostHashBesideOracle : public GostHash {};
KORVEX_INSTANTIATE_FOR_EVERY_PATH(GostHashBesideOracle, GostPaths);

TEST_P(GostHashBesideOracle, AgreesForEveryLengthAndSplit) {
    std::mt19937 Generator(20261222);
    for (std::uint32_t Length = 0; Length <= 300; ++Length) {
        const auto Bytes = PseudoRandomBytes(Length, Length);
        const std::string_view Message = AsText(Bytes);
        const std::string Expected = OracleOf(Message);
        ASSERT_EQ(Digest(Message), Expected) << "whole, length " << Length;
        ASSERT_EQ(DigestInPieces(Message, std::vector<std::uint32_t>(Length, 1)), Expected) << "bytewise " << Length;
        for (int Trial = 0; Trial < 8; ++Trial) {
            ASSERT_EQ(DigestInPieces(Message, RandomPieces(Length, 70, Generator)), Expected)
                << "length " << Length << " trial " << Trial;
        }
    }
}

// Pieces that leave a full buffer between calls, and runs of blocks in place.
TEST_P(GostHashBesideOracle, StreamedPiecesAgree) {
    const std::vector<std::vector<std::uint32_t>> Splits = {{1},       {31, 33}, {32},         {64, 1, 95},
                                                            {4096, 7}, {100000}, {32, 32, 32}, {33, 4096, 31, 1000}};
    for (const auto& Pieces : Splits) {
        std::uint32_t Total = 0;
        for (std::uint32_t Piece : Pieces) Total += Piece;
        const auto Bytes = PseudoRandomBytes(Total, Total);
        ASSERT_EQ(DigestInPieces(AsText(Bytes), Pieces), OracleOf(AsText(Bytes)))
            << Pieces.size() << " pieces, " << Total << " bytes";
    }
}

// The state that a path is checked against, before a context takes it, is
// the reference path's with this set's boxes: a wrong one would pass over
// every fast path.
TEST(PathCheck, KeepsTheReferencePathsStateOfTheSet) {
    EXPECT_EQ(GostCheckStateOf(GostRunReference), GostCheckState);
    EXPECT_FALSE(GostPathChoice().PassedOver);
}

// The plug-ins' tests, under Wine too, rely on the file's digests of the set.
TEST(FileVectors, AgreeWithNettle) {
    if (!Nettle) GTEST_SKIP() << "nettle has no hash of " << Algorithm;
    for (const auto& Vector : FileVectors)
        EXPECT_EQ(NettleOf(AsText(FileVectorBytes(Vector))), FileVectorDigestFor(Vector, Algorithm)) << Vector.Size;
}

TEST(GostUpdate, BlockBoundaryBuffering) {
    const auto Bytes = PseudoRandomBytes(64, 7);
    struct Case {
        const char* Name;
        std::vector<std::uint32_t> Pieces;
        std::uint32_t Count;
    };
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
        const std::string Final = AsString(GostFinal(Ctx));
        EXPECT_EQ(Final, OracleOf(AsText(Bytes).substr(0, At))) << C.Name;
    }
}

TEST(GostUpdate, BytewiseNeverRestsOnAFullBuffer) {
    const auto Bytes = PseudoRandomBytes(100, 3);
    GostContext Ctx;
    GostReset(Ctx);
    for (std::uint8_t Byte : Bytes) {
        GostUpdate(Ctx, &Byte, 1);
        ASSERT_LT(Ctx.BufferCount, 32u);
    }
}

// A run over a block adds it to the sum, carried through every word.
TEST_P(GostHash, SumCarriesRippleThroughAllOnesWords) {
    Word256 H{}, Sum = {0xFFFFFFFF, 0xFFFFFFFF, 5, 0, 0, 0, 0, 0};
    const std::uint8_t Block[32] = {1};
    GetParam().Run(H, &Sum, Block, 1);
    EXPECT_EQ(Sum, (Word256{0, 0, 6, 0, 0, 0, 0, 0}));

    Sum.fill(0xFFFFFFFF);
    GetParam().Run(H, &Sum, Block, 1);
    EXPECT_EQ(Sum, Word256{}) << "the carry out of the top word is dropped";
}

TEST(AddBits, CarriesThroughAllWordsAndDropsTheLast) {
    Word256 Length = {0xFFFFFF00, 0xFFFFFFFF, 0xFFFFFFFF, 0, 0, 0, 0, 0};
    AddBits(Length, 0x100);
    EXPECT_EQ(Length, (Word256{0, 0, 0, 1, 0, 0, 0, 0}));
    Length.fill(0xFFFFFFFF);
    AddBits(Length, 1);
    EXPECT_EQ(Length, Word256{});
}

std::string_view View(const HexText& Text) { return {Text.Chars, Text.Length}; }

TEST(ToHexLower, FixedWidthLowercaseWithLeadingZeros) {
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
    EXPECT_EQ(View(ToHexLower(255, 1)), std::string(254, '0') + "1");
}

} // namespace
