#include "GostCipher.h"
#include "GostBoxes.h"
#include "GostPaths.h"

#include <gtest/gtest.h>

#include <random>

namespace {

struct TableEntry {
    int Table;
    int Index;
    std::uint32_t Value;
};

// Wrong box order, nibble order or rotation shows in these at once.
constexpr TableEntry CheckValues[] = {
    {0, 0, 0x00072000},   {0, 1, 0x00075000},   {0, 16, 0x0005A000}, {0, 255, 0x00049800},
    {1, 0, 0x03A80000},   {1, 255, 0x01D80000}, {2, 0, 0x30000002},  {2, 16, 0xB0000005},
    {2, 255, 0x10000007}, {3, 0, 0x000000E8},   {3, 1, 0x000000D8},  {3, 255, 0x00000660},
};

TEST(RoundTables, MatchCheckValues) {
    for (const auto& Entry : CheckValues)
        EXPECT_EQ(RoundTables[Entry.Table][Entry.Index], Entry.Value)
            << "T" << Entry.Table << "[" << Entry.Index << "]";
}

// The cipher as textbooks write it, apart from the engine's tables and
// round pairs: each nibble through its box, the rotation, a swap per round.
std::uint32_t TextbookRound(std::uint32_t X) {
    std::uint32_t Y = 0;
    for (int n = 0; n < 8; ++n) Y |= std::uint32_t(Boxes[n][(X >> (4 * n)) & 15]) << (4 * n);
    return Y << 11 | Y >> 21;
}

void TextbookEncrypt(std::uint32_t& N1, std::uint32_t& N2, const std::uint32_t Key[8]) {
    for (int Round = 0; Round < 32; ++Round) {
        const std::uint32_t K = Round < 24 ? Key[Round % 8] : Key[7 - Round % 8];
        const std::uint32_t S = TextbookRound(std::uint32_t((std::uint64_t(N1) + K) & 0xFFFFFFFF)) ^ N2;
        if (Round == 31) {
            N2 = S;
        } else {
            N2 = N1;
            N1 = S;
        }
    }
}

TEST(GostEncrypt, AgreesWithTheTextbookCipher) {
    std::mt19937 Generator(28147);
    for (int Trial = 0; Trial < 5000; ++Trial) {
        std::uint32_t Key[8];
        for (auto& Word : Key) Word = Generator();
        // Halves and subkeys near 2^32, so that the additions wrap.
        if (Trial % 3 == 0) Key[Trial % 8] = 0xFFFFFFFF - Generator() % 4;
        std::uint32_t N1 = Trial % 5 == 0 ? 0xFFFFFFFF : Generator(), N2 = Generator();
        std::uint32_t ExpectedN1 = N1, ExpectedN2 = N2;
        TextbookEncrypt(ExpectedN1, ExpectedN2, Key);
        GostEncrypt(N2, N1, Key);
        ASSERT_EQ(N1, ExpectedN1) << "trial " << Trial;
        ASSERT_EQ(N2, ExpectedN2) << "trial " << Trial;
    }
}

TEST(GostCompress, AMessageInTheContextGivesWhatItsCopyGives) {
    GostContext Ctx;
    GostReset(Ctx);
    Ctx.State = {1, 2, 3, 4, 5, 6, 7, 8};
    Ctx.Length = {256, 1, 2, 3, 4, 5, 6, 0xFFFFFFFF};
    const Word256 Before = Ctx.Length;
    Word256 Expected = Ctx.State;
    GostCompress(Expected, Word256(Before));
    GostCompress(Ctx.State, Ctx.Length);
    EXPECT_EQ(Ctx.Length, Before) << "the message was written";
    EXPECT_EQ(Ctx.State, Expected);
}

} // namespace
