// The Streebog engine on every path, on every platform: its tables against
// the standard's check values, the published digests, nettle's file
// vectors, each path against the portable one, and the dispatcher's choice
// against the CPU's features.

#include "FloatingPoint.h"
#include "KnownDigests.h"
#include "PathModel.h"
#include "PathTest.h"
#include "StreebogConstants.h"
#include "TestBytes.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <random>
#include <string>
#include <vector>

namespace {

TEST(StreebogTables, MatchCheckValues) {
    EXPECT_EQ(StreebogL(0x8000000000000000u), StreebogA[0]);
    EXPECT_EQ(StreebogL(1), StreebogA[63]);
    EXPECT_EQ(StreebogL(0xff), 0x7c3b228621f1c57eu);
    EXPECT_EQ(StreebogL(~0ull), 0xab8eff9ec7466498u);
    const struct {
        int Table;
        std::uint64_t At00, At01, At80, AtFF;
    } Entries[] = {
        {0, 0xd01f715b5c7ef8e6, 0x16fa240980778325, 0x609c4c1328e194d3, 0x27945a985d5bd4d6},
        {1, 0xde553f8c05a811c8, 0x1906b59631b4f565, 0x1665fe489061eac7, 0xb00fa37af42f0376},
        {2, 0xcce4cd3aa968b245, 0x089d5484e80b7faf, 0x8c78576eba306d54, 0x14e78257b99d4f9a},
        {3, 0x20329b2cc87bba05, 0x4f5eb6f86546a531, 0x62f842bfc771fb90, 0x37932a9176af8bf4},
        {4, 0x190a2c9b249df23e, 0x2f62f8b62263e1e9, 0x7c3dbf4229a2a925, 0xc7f5912a55792135},
        {5, 0x6d6ae04668a9b08a, 0x3ab3f04b0be8c743, 0xa09b332430bac6a8, 0x69ac853d9db97e29},
        {6, 0xc3407dfc2de6377e, 0x5b9e93eea4256f77, 0x21c491df64d368e1, 0x156efcb607d6675b},
        {7, 0xe63f55ce97c331d0, 0x25b506b0015bba16, 0xd3fe65279f218860, 0xd6a30f258c153427},
    };
    for (const auto& E : Entries) {
        const auto& T = StreebogTables[E.Table];
        EXPECT_EQ(T[0x00], E.At00) << "T" << E.Table;
        EXPECT_EQ(T[0x01], E.At01) << "T" << E.Table;
        EXPECT_EQ(T[0x80], E.At80) << "T" << E.Table;
        EXPECT_EQ(T[0xff], E.AtFF) << "T" << E.Table;
    }
}

class StreebogOnEveryPath : public StreebogPathTest {};
KORVEX_INSTANTIATE_FOR_EVERY_PATH(StreebogOnEveryPath, StreebogPaths);

// Published digests: RFC 6986's two examples and the common vectors, as
// nettle, libgcrypt and rhash print them.
TEST_P(StreebogOnEveryPath, PublishedDigests) {
    for (const auto& V : StreebogDigests) {
        EXPECT_EQ(Digest(V.Message, 512), V.Of512) << V.Message.size() << " bytes";
        EXPECT_EQ(Digest(V.Message, 256), V.Of256) << V.Message.size() << " bytes";
    }
}

// nettle's digests, from the table, where nettle itself is not at hand
// (under Wine and on the CPU models): sizes across blocks and reads.
TEST_P(StreebogOnEveryPath, FileVectorsFromNettle) {
    for (const FileVector& V : FileVectors) {
        const auto Bytes = FileVectorBytes(V);
        for (unsigned Bits : {256u, 512u})
            EXPECT_EQ(Digest(AsText(Bytes), Bits), FileVectorDigestFor(V, StreebogAlgorithm(Bits)))
                << V.Size << " bytes, " << Bits << " bits";
    }
}

// Each path against the portable one, whose source is checked against
// nettle natively: every length to 300, in random pieces.
TEST_P(StreebogOnEveryPath, AgreesWithThePortablePathForEveryLengthInPieces) {
    const auto Bytes = PseudoRandomBytes(300, 34112012);
    std::mt19937 Generator(2012);
    for (std::size_t Length = 0; Length <= 300; ++Length) {
        const std::string_view Message(AsText(Bytes).data(), Length);
        const std::vector<std::uint32_t> Pieces = RandomPieces(Length, 100, Generator);
        for (const unsigned Bits : {256u, 512u})
            ASSERT_EQ(Digest(Message, Bits, Pieces), StreebogDigestWith(StreebogRunPortable, Message, Bits))
                << Length << " bytes in " << Pieces.size() << " pieces, " << Bits << " bits";
    }
}

// Past 2^32 bytes the bit counter and the sum carry across 32-bit words,
// which an i686 path keeps apart: a context that has taken 4 GiB and more
// (its totals set, which a test cannot take the time to reach) against the
// portable path, through the run of whole blocks and the closing steps.
TEST_P(StreebogOnEveryPath, CountsPastFourGibibytesAsThePortablePathDoes) {
    const auto Bytes = PseudoRandomBytes(200, 42949672);
    const std::string_view Message(AsText(Bytes).data(), Bytes.size());
    const std::uint64_t Ones = ~std::uint64_t(0);
    const struct {
        std::uint64_t Bits;
        std::uint64_t SumWord; // every word of the sum
    } Starts[] = {
        {(std::uint64_t(1) << 32) - 512, 0xFFFFFFFF},   // the counter's low 32 bits carry
        {(std::uint64_t(1) << 35) - 1024, Ones},        // 4 GiB less two blocks, the sum's every carry
        {(std::uint64_t(1) << 35) + 512, Ones - 0x3FF}, // past 4 GiB
        {std::uint64_t(1) << 63, 0x8000000080000000},   // the counter's top bit
    };
    for (const auto& Start : Starts)
        for (const unsigned Bits : {256u, 512u}) {
            StreebogContext Ours, Portable;
            StreebogReset(Ours, Bits);
            Ours.Totals.Bits = Start.Bits;
            Ours.Totals.Sum.fill(Start.SumWord);
            Portable = Ours;
            StreebogUpdateUsing(Ours, Message.data(), std::uint32_t(Message.size()), GetParam().Run);
            StreebogUpdateUsing(Portable, Message.data(), std::uint32_t(Message.size()), StreebogRunPortable);
            ASSERT_EQ(Ours.State, Portable.State) << std::hex << Start.Bits << " bits before";
            ASSERT_EQ(Ours.Totals.Sum, Portable.Totals.Sum) << std::hex << Start.Bits << " bits before";
            const StreebogText A = StreebogFinalUsing(Ours, GetParam().Run);
            const StreebogText B = StreebogFinalUsing(Portable, StreebogRunPortable);
            EXPECT_EQ(std::string(A.Chars.data(), A.Length), std::string(B.Chars.data(), B.Length))
                << std::hex << Start.Bits << " bits before, " << std::dec << Bits << " bits";
        }
}

// The MMX registers are the x87 unit's: after a path, floating point as a
// 32-bit caller does it (in x87) must still work.
TEST_P(StreebogOnEveryPath, LeavesFloatingPointWorking) {
    ASSERT_EQ(Digest(std::string(1000, 'x'), 512).size(), 128u);
    EXPECT_TRUE(X87ArithmeticWorks());
}

// Faults that a fast path could have where no test ran it, each in one kind
// of run only, after the portable path's run.
void WrongInLongerRuns(Word512& H, StreebogTotals* Totals, const std::uint8_t* Blocks, std::size_t Count) {
    StreebogRunPortable(H, Totals, Blocks, Count);
    if (Count > 2) H[7] ^= 0x8000000000000000;
}
void WrongInThePaddedBlock(Word512& H, StreebogTotals* Totals, const std::uint8_t* Blocks, std::size_t Count) {
    StreebogRunPortable(H, Totals, Blocks, Count);
    if (Count == 1) H[0] ^= 1;
}
void WrongInTheClosingSteps(Word512& H, StreebogTotals* Totals, const std::uint8_t* Blocks, std::size_t Count) {
    StreebogRunPortable(H, Totals, Blocks, Count);
    if (!Totals) H[3] ^= 1u << 9;
}
void WrongInTheCounter(Word512& H, StreebogTotals* Totals, const std::uint8_t* Blocks, std::size_t Count) {
    StreebogRunPortable(H, Totals, Blocks, Count);
    if (Totals && Count) Totals->Bits += 8;
}
void WrongInTheSum(Word512& H, StreebogTotals* Totals, const std::uint8_t* Blocks, std::size_t Count) {
    StreebogRunPortable(H, Totals, Blocks, Count);
    if (Totals && Count) Totals->Sum[6] ^= 1;
}
void WrongWhenMisaligned(Word512& H, StreebogTotals* Totals, const std::uint8_t* Blocks, std::size_t Count) {
    StreebogRunPortable(H, Totals, Blocks, Count);
    if (reinterpret_cast<std::uintptr_t>(Blocks) % 8) H[1] ^= 2;
}

// A table for the choice alone: none of these paths is in the engine's.
constexpr StreebogPath FastestWrong[] = {
    {"portable", StreebogRunPortable, 0},
    {"wrong in longer runs", WrongInLongerRuns, 0},
    {"wrong in the padded block", WrongInThePaddedBlock, 0},
    {"wrong in the closing steps", WrongInTheClosingSteps, 0},
    {"wrong in the counter", WrongInTheCounter, 0},
    {"wrong in the sum", WrongInTheSum, 0},
    {"wrong when misaligned", WrongWhenMisaligned, 0},
};

TEST(StreebogDispatcher, PassesOverFastPathsThatGiveAWrongDigest) {
    const PathChoice Choice = ChoosePathOf<FastestWrong, StreebogRunPassesTheCheck>();
    ASSERT_LT(Choice.Taken, std::size(FastestWrong));
    EXPECT_STREQ(FastestWrong[Choice.Taken].Name, "portable");
    EXPECT_TRUE(Choice.PassedOver);
    for (const auto& V : StreebogDigests) {
        EXPECT_EQ(StreebogDigestWith(FastestWrong[Choice.Taken].Run, V.Message, 512), V.Of512);
        EXPECT_EQ(StreebogDigestWith(FastestWrong[Choice.Taken].Run, V.Message, 256), V.Of256);
    }
}

// The kept state is what the portable path makes of the check message,
// wherever the tests run.
TEST(StreebogDispatcher, KeepsThePortablePathsCheckState) {
    EXPECT_EQ(StreebogCheckStateOf(StreebogRunPortable), StreebogCheckState);
}

TEST(StreebogDispatcher, TakesTheBestPathThisCpuHas) {
    const StreebogPath* Chosen = nullptr;
    for (const StreebogPath& Path : StreebogPaths)
        if (Path.Run == StreebogFastestRun()) Chosen = &Path;
    ASSERT_NE(Chosen, nullptr);
    EXPECT_EQ(Chosen->Name, RunnableNames(StreebogModel, FeaturesOfThisCpu()).back());
    // Run under an emulated CPU model, the test is told which path is its best.
    if (const char* Best = std::getenv("KORVEX_BEST_STREEBOG_PATH")) {
        EXPECT_STREQ(Chosen->Name, Best) << "the best path for this CPU model";
    }
    // This CPU's fastest path passes the check.
    EXPECT_STREQ(StreebogPaths[StreebogPathChoice().Taken].Name, Chosen->Name);
    EXPECT_FALSE(StreebogPathChoice().PassedOver) << "a path was passed over";
    StreebogContext Ctx;
    StreebogReset(Ctx, 512);
    EXPECT_EQ(Ctx.Run, StreebogFastestRun());
}

} // namespace
