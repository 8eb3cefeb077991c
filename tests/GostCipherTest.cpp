/*
 * Checks the cipher from the bottom up: single round table entries, one pair of rounds, a block
 * encryption, then the compression. The round pair's expected values are computed from the tables,
 * so they mean something only while the table check passes.
 */
#include "Gost.h"

#include <gtest/gtest.h>

namespace {

struct TableEntry {
    int Table;
    // 1 and 16 change one nibble each: shifted right by 11, table 0's entries for 0, 1 and 16 are
    // 0xE4, 0xEA and 0xB4.
    int Index;
    std::uint32_t Value;
};

// Wrong box order, nibble order or rotation shows in these at once.
constexpr TableEntry CheckValues[] = {
    {0, 0, 0x00072000}, {0, 1, 0x00075000}, {0, 16, 0x0005A000}, {0, 255, 0x00049800},
    {1, 0, 0x03A80000}, {1, 255, 0x01D80000}, {2, 0, 0x30000002}, {2, 16, 0xB0000005},
    {2, 255, 0x10000007}, {3, 0, 0x000000E8}, {3, 1, 0x000000D8}, {3, 255, 0x00000660},
};

TEST(RoundTables, MatchCheckValues) {
    for (const auto& Entry : CheckValues)
        EXPECT_EQ(RoundTables[Entry.Table][Entry.Index], Entry.Value)
            << "T" << Entry.Table << "[" << Entry.Index << "]";
}

TEST(GostRoundPair, AdditionsWrapModulo2To32) {
    // What a round xors in when its sum is 0: 0x33AF20EA by the values above.
    const std::uint32_t AllZeroIndex =
        RoundTables[0][0] ^ RoundTables[1][0] ^ RoundTables[2][0] ^ RoundTables[3][0];
    std::uint32_t A = 0, B = 0xFFFFFFFF;
    // B + 1 wraps to 0; then the new A plus its complement plus one wraps to 0 as well.
    GostRoundPair(A, B, 1, std::uint32_t(0) - AllZeroIndex);
    EXPECT_EQ(A, AllZeroIndex);
    // B's own sum with the key is never kept, so its all-ones start remains under the xor:
    // 0xCC50DF15.
    EXPECT_EQ(B, 0xFFFFFFFF ^ AllZeroIndex);
}

TEST(GostEncrypt, LeavesKeyUntouchedAndChangesBlock) {
    const std::uint32_t Original[8] = {0x01234567, 0x89ABCDEF, 0xFFFFFFFF, 0, 7, 0x80000000, 0xDEADBEEF, 42};
    std::uint32_t Key[8];
    std::copy(std::begin(Original), std::end(Original), Key);
    std::uint32_t N2 = 0x11223344, N1 = 0x55667788;
    GostEncrypt(N2, N1, Key);
    EXPECT_TRUE(std::equal(std::begin(Key), std::end(Key), std::begin(Original)));
    // Fails only if both halves kept their values; one alone may do so by chance.
    EXPECT_FALSE(N2 == 0x11223344 && N1 == 0x55667788);
}

TEST(GostCompress, NeverWritesItsMessageArgument) {
    GostContext Ctx;
    GostReset(Ctx);
    Ctx.Length = {256, 1, 2, 3, 4, 5, 6, 0xFFFFFFFF};
    const Word256 Before = Ctx.Length;
    GostCompress(Ctx.State, Ctx.Length);
    EXPECT_EQ(Ctx.Length, Before);
    EXPECT_NE(Ctx.State, Word256{});
}

} // namespace
