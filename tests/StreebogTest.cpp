// The GOST R 34.11-2012 engine on every path: its tables against the
// standard's check values, the published digests, and nettle's streebog256
// and streebog512 over every length and in pieces.

#include "KnownDigests.h"
#include "NettleOracle.h"
#include "StreebogConstants.h"
#include "StreebogPaths.h"
#include "TestBytes.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

namespace {

TEST(StreebogTables, MatchCheckValues) {
    // Single-bit inputs pin the row order: the top bit selects the first row of StreebogA and the
    // lowest bit the last, so a reversed table or bit order fails here.
    EXPECT_EQ(StreebogL(0x8000000000000000u), StreebogA[0]);
    EXPECT_EQ(StreebogL(1), StreebogA[63]);
    // Inputs with several bits set also check how rows combine: 0xff sets the low eight bits, ~0
    // all 64.
    EXPECT_EQ(StreebogL(0xff), 0x7c3b228621f1c57eu);
    EXPECT_EQ(StreebogL(~0ull), 0xab8eff9ec7466498u);
    // Expected values for the eight lookup tables at the indexes 0x00, 0x01, 0x80 and 0xff. The
    // two ends and the single-bit indexes show up tables that are swapped or misindexed.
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

// Runs each test once per entry of StreebogPaths, with GetParam().Run doing the compression in
// both the updates and the final step, so that a wrong digest points to one path.
class StreebogPathTest : public testing::TestWithParam<StreebogPath> {
protected:
    // The digest text of Message fed in the given piece lengths, then the rest.
    std::string Digest(std::string_view Message, unsigned Bits, const std::vector<std::uint32_t>& Pieces = {}) const {
        StreebogContext Ctx;
        StreebogReset(Ctx, Bits);
        std::size_t At = 0;
        // The pieces may add up to at most Message.size(); beyond that the subtraction for the
        // rest would wrap.
        for (std::uint32_t Piece : Pieces) {
            StreebogUpdateUsing(Ctx, Message.data() + At, Piece, GetParam().Run);
            At += Piece;
        }
        // The rest may be empty: 300 pieces of one byte from a 300-byte message leave At at 300,
        // and this call then passes length 0, which must not change the digest.
        StreebogUpdateUsing(Ctx, Message.data() + At, std::uint32_t(Message.size() - At), GetParam().Run);
        const StreebogText Text = StreebogFinalUsing(Ctx, GetParam().Run);
        return {Text.Chars.data(), Text.Length};
    }
};

INSTANTIATE_TEST_SUITE_P(Paths, StreebogPathTest, testing::ValuesIn(StreebogPaths),
                         [](const testing::TestParamInfo<StreebogPath>& Info) { return std::string(Info.param.Name); });

// Published digests: RFC 6986's two examples and the common vectors, as
// nettle, libgcrypt and rhash print them.
TEST_P(StreebogPathTest, PublishedDigests) {
    for (const auto& V : StreebogDigests) {
        EXPECT_EQ(Digest(V.Message, 512), V.Of512) << V.Message.size() << " bytes";
        EXPECT_EQ(Digest(V.Message, 256), V.Of256) << V.Message.size() << " bytes";
    }
}

TEST_P(StreebogPathTest, AgreesWithNettleForEveryLengthWholeAndByteByByte) {
    const auto Bytes = PseudoRandomBytes(300, 2012);
    // From the empty message to 300 bytes, so the lengths fall on, just before and just after the
    // 64-byte block boundaries at 64, 128, 192 and 256.
    for (std::size_t Length = 0; Length <= 300; ++Length) {
        const std::string_view Message(AsText(Bytes).data(), Length);
        for (const unsigned Bits : {256u, 512u}) {
            const std::string Expected = NettleStreebogDigest(Message, Bits);
            ASSERT_EQ(Digest(Message, Bits), Expected) << Length << " bytes, " << Bits << " bits";
            // The parentheses matter: they make Length pieces of one byte each, where braces would
            // make a list of two pieces, Length and 1.
            ASSERT_EQ(Digest(Message, Bits, std::vector<std::uint32_t>(Length, 1)), Expected)
                << Length << " bytes one by one, " << Bits << " bits";
        }
    }
}

TEST_P(StreebogPathTest, PiecesAroundBlockBoundariesAndAtRandom) {
    const auto Bytes = PseudoRandomBytes(5000, 64);
    const std::string Message(AsText(Bytes));
    // The first piece ends just before, on or just after one or two blocks, and the second starts
    // from that buffered state. 63 then 1 fills a block exactly, 65 then 63 ends on the second
    // boundary, and the remaining bytes follow in one call.
    for (const std::uint32_t First : {63u, 64u, 65u, 127u, 128u, 129u})
        for (const std::uint32_t Second : {1u, 63u, 64u, 65u, 128u})
            for (const unsigned Bits : {256u, 512u})
                EXPECT_EQ(Digest(Message, Bits, {First, Second}), NettleStreebogDigest(Message, Bits))
                    << First << " then " << Second << ", " << Bits << " bits";
    // The fixed seed repeats the same 200 trials on each run, so a reported trial number is enough
    // to reproduce a failure.
    std::mt19937 Generator(34112012);
    for (int Trial = 0; Trial < 200; ++Trial) {
        const std::size_t Length = Generator() % Message.size();
        std::vector<std::uint32_t> Pieces;
        for (std::size_t Left = Length; Left > 0;) {
            // A piece is 0 to 199 bytes, capped at what is left, so Left cannot wrap and the
            // pieces add up to Length exactly. A zero piece makes no progress but is kept, which
            // mixes empty updates in among the others.
            const std::uint32_t Piece = std::uint32_t(std::min<std::size_t>(Left, Generator() % 200));
            Pieces.push_back(Piece);
            Left -= Piece;
        }
        // Even trials take 512 bits and odd ones 256, 100 of each.
        const unsigned Bits = Trial % 2 ? 256 : 512;
        ASSERT_EQ(Digest(std::string_view(Message).substr(0, Length), Bits, Pieces),
                  NettleStreebogDigest(std::string_view(Message).substr(0, Length), Bits))
            << "trial " << Trial;
    }
}

// Checks the stored digests themselves, without the engine: if this passes and a test of the
// engine against them fails, the table is not the cause.
TEST(StreebogFileVectors, AgreeWithNettle) {
    for (const auto& Vector : FileVectors) {
        const auto Bytes = FileVectorBytes(Vector);
        EXPECT_EQ(NettleStreebogDigest(AsText(Bytes), 256), Vector.Streebog256Digest) << Vector.Size;
        EXPECT_EQ(NettleStreebogDigest(AsText(Bytes), 512), Vector.Streebog512Digest) << Vector.Size;
    }
}

} // namespace
