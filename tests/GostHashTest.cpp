#include "CryptoUtils.h"
#include "Gost.h"
#include "GostSteps.h"
#include "NettleOracle.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

// Names the path in test output instead of dumping its bytes.
void PrintTo(const CompressPath& Path, std::ostream* Out) { *Out << Path.Name; }

namespace {

std::string AsString(const DigestText& Text) { return {Text.begin(), Text.end()}; }

// Every code path of the step function runs the whole-hash tests.
class GostHash : public testing::TestWithParam<CompressPath> {
protected:
    // Feeds the message in the given piece lengths, then whatever is left.
    std::string DigestInPieces(std::string_view Message, const std::vector<std::uint32_t>& Pieces) const {
        GostContext Ctx;
        GostReset(Ctx);
        std::size_t At = 0;
        for (std::uint32_t Piece : Pieces) {
            GostUpdateUsing(Ctx, Message.data() + At, Piece, GetParam().Compress);
            At += Piece;
        }
        GostUpdateUsing(Ctx, Message.data() + At, std::uint32_t(Message.size() - At), GetParam().Compress);
        return AsString(GostFinalUsing(Ctx, GetParam().Compress));
    }

    std::string Digest(std::string_view Message) const { return DigestInPieces(Message, {}); }
};

std::vector<CompressPath> PathsOfThisCpu() {
    const CompressPaths Available = AvailableCompressPaths();
    return {Available.Paths, Available.Paths + Available.Count};
}

INSTANTIATE_TEST_SUITE_P(Paths, GostHash, testing::ValuesIn(PathsOfThisCpu()),
                         [](const auto& Info) {
                             std::string Name = Info.param.Name;
                             std::replace(Name.begin(), Name.end(), '-', '_');
                             return Name;
                         });

TEST(CompressPaths, ThisCpuRunsEveryPathItWasBuiltWith) {
    std::vector<std::string> Names;
    for (const auto& Path : PathsOfThisCpu()) Names.push_back(Path.Name);
    std::vector<std::string> Expected = {"reference", "interleaved"};
#if defined(GOST_HAVE_X86_PATHS)
    Expected.push_back("sse2");
    Expected.push_back("avx-bmi");
#endif
    EXPECT_EQ(Names, Expected);
    EXPECT_EQ(ActiveCompress(), PathsOfThisCpu().back().Compress) << "the fastest path is not the one in use";
}

TEST_P(GostHash, StepAgreesWithTheReferenceOnRandomValues) {
    std::mt19937 Generator(99);
    for (int Trial = 0; Trial < 2000; ++Trial) {
        Word256 H, M;
        for (auto& Word : H) Word = Generator();
        for (auto& Word : M) Word = Trial % 7 == 0 ? 0xFFFFFFFF : Generator();
        Word256 Expected = H, Actual = H;
        GostCompress(Expected, M);
        GetParam().Compress(Actual, M);
        ASSERT_EQ(Actual, Expected) << "trial " << Trial;
    }
}

TEST_P(GostHash, KnownDigestsOfTestParameterSet) {
    const std::pair<std::string_view, std::string_view> Vectors[] = {
        {"", "ce85b99cc46752fffee35cab9a7b0278abb4c2d2055cff685af4912c49490f8d"},
        {"This is message, length=32 bytes", "b1c466d37519b82e8319819ff32595e047a28cb6f83eff1c6916a815a637fffa"},
        {"Suppose the original message has length = 50 bytes",
         "471aba57a60a770d3a76130635c1fbea4ef14de51f78b4ae57dd893b62f55208"},
        {"abc", "f3134348c44fb1b2a277729e2285ebb5cb5e0f29c975bc753b70497c06a4d51d"},
    };
    for (const auto& [Message, Expected] : Vectors) EXPECT_EQ(Digest(Message), Expected) << '"' << Message << '"';
}

TEST_P(GostHash, AgreesWithNettleForEveryLengthAndSplit) {
    std::mt19937 Generator(20261222);
    for (std::uint32_t Length = 0; Length <= 300; ++Length) {
        const auto Bytes = PseudoRandomBytes(Length, Length);
        const std::string_view Message = AsText(Bytes);
        const std::string Expected = NettleDigest(Message);
        ASSERT_EQ(Digest(Message), Expected) << "whole, length " << Length;
        ASSERT_EQ(DigestInPieces(Message, std::vector<std::uint32_t>(Length, 1)), Expected) << "bytewise " << Length;
        for (int Trial = 0; Trial < 8; ++Trial) {
            std::vector<std::uint32_t> Pieces;
            for (std::uint32_t Left = Length; Left > 0;) {
                const std::uint32_t Piece = std::min<std::uint32_t>(Left, Generator() % 70);
                Pieces.push_back(Piece);
                Left -= Piece;
            }
            ASSERT_EQ(DigestInPieces(Message, Pieces), Expected) << "length " << Length << " trial " << Trial;
        }
    }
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
        EXPECT_EQ(AsString(GostFinal(Ctx)), NettleDigest(AsText(Bytes).substr(0, At))) << C.Name;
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

TEST(GostBlock, SumCarriesRippleThroughAllOnesWords) {
    GostContext Ctx;
    GostReset(Ctx);
    Ctx.Sum = {0xFFFFFFFF, 0xFFFFFFFF, 5, 0, 0, 0, 0, 0};
    std::uint8_t Block[32] = {1};
    GostBlock(Ctx, Block, 256);
    EXPECT_EQ(Ctx.Sum, (Word256{0, 0, 6, 0, 0, 0, 0, 0}));

    Ctx.Sum.fill(0xFFFFFFFF);
    GostBlock(Ctx, Block, 256);
    EXPECT_EQ(Ctx.Sum, Word256{}) << "the carry out of the top word is dropped";
}

TEST(AddBits, CarriesThroughAllWordsAndDropsTheLast) {
    Word256 Length = {0xFFFFFF00, 0xFFFFFFFF, 0xFFFFFFFF, 0, 0, 0, 0, 0};
    AddBits(Length, 0x100);
    EXPECT_EQ(Length, (Word256{0, 0, 0, 1, 0, 0, 0, 0}));
    Length.fill(0xFFFFFFFF);
    AddBits(Length, 1);
    EXPECT_EQ(Length, Word256{});
}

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
