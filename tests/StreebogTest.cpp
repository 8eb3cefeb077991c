// The GOST R 34.11-2012 engine on every path: its tables against the
// standard's check values, the published digests, and nettle's streebog256
// and streebog512 over every length and in pieces.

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

class StreebogPathTest : public testing::TestWithParam<StreebogPath> {
protected:
    // The digest text of Message fed in the given piece lengths, then the rest.
    std::string Digest(std::string_view Message, unsigned Bits, const std::vector<std::uint32_t>& Pieces = {}) const {
        StreebogContext Ctx;
        StreebogReset(Ctx, Bits);
        std::size_t At = 0;
        for (std::uint32_t Piece : Pieces) {
            StreebogUpdateUsing(Ctx, Message.data() + At, Piece, GetParam().Run);
            At += Piece;
        }
        StreebogUpdateUsing(Ctx, Message.data() + At, std::uint32_t(Message.size() - At), GetParam().Run);
        const StreebogText Text = StreebogFinalUsing(Ctx, GetParam().Run);
        return {Text.Chars.data(), Text.Length};
    }
};

INSTANTIATE_TEST_SUITE_P(Paths, StreebogPathTest, testing::ValuesIn(StreebogPaths),
                         [](const testing::TestParamInfo<StreebogPath>& Info) { return std::string(Info.param.Name); });

const std::string M1 = "012345678901234567890123456789012345678901234567890123456789012";
const std::string M2 =
    "\xd1\xe5\x20\xe2\xe5\xf2\xf0\xe8\x2c\x20\xd1\xf2\xf0\xe8\xe1\xee\xe6\xe8\x20\xe2\xed\xf3\xf6\xe8"
    "\x2c\x20\xe2\xe5\xfe\xf2\xfa\x20\xf1\x20\xec\xee\xf0\xff\x20\xf1\xf2\xf0\xe5\xeb\xe0\xec\xe8\x20"
    "\xed\xe0\x20\xf5\xf0\xe0\xe1\xf0\xfb\xff\x20\xef\xeb\xfa\xea\xfb\x20\xc8\xe3\xee\xf0\xe5\xe2\xfb";

// Published digests: RFC 6986's two examples and the common vectors, as
// nettle, libgcrypt and rhash print them.
TEST_P(StreebogPathTest, PublishedDigests) {
    const struct {
        std::string Message;
        const char *Of512, *Of256;
    } Vectors[] = {
        {"",
         "8e945da209aa869f0455928529bcae4679e9873ab707b55315f56ceb98bef0a7362f715528356ee83cda5f2aac4c6ad2ba3a715c1bcd8"
         "1cb8e9f90bf4c1c1a8a",
         "3f539a213e97c802cc229d474c6aa32a825a360b2a933a949fd925208d9ce1bb"},
        {"abc",
         "28156e28317da7c98f4fe2bed6b542d0dab85bb224445fcedaf75d46e26d7eb8d5997f3e0915dd6b7f0aab08d9c8beb0d8c64bae2ab8b"
         "3c8c6bc53b3bf0db728",
         "4e2919cf137ed41ec4fb6270c61826cc4fffb660341e0af3688cd0626d23b481"},
        {M1,
         "1b54d01a4af5b9d5cc3d86d68d285462b19abc2475222f35c085122be4ba1ffa00ad30f8767b3a82384c6574f024c311e2a481332b08e"
         "f7f41797891c1646f48",
         "9d151eefd8590b89daa6ba6cb74af9275dd051026bb149a452fd84e5e57b5500"},
        {M2,
         "1e88e62226bfca6f9994f1f2d51569e0daf8475a3b0fe61a5300eee46d961376035fe83549ada2b8620fcd7c496ce5b33f0cb9dddc2b6"
         "460143b03dabac9fb28",
         "9dd2fe4e90409e5da87f53976d7405b0c0cac628fc669a741d50063c557e8f50"},
        {"The quick brown fox jumps over the lazy dog",
         "d2b793a0bb6cb5904828b5b6dcfb443bb8f33efc06ad09368878ae4cdc8245b97e60802469bed1e7c21a64ff0b179a6a1e0bb74d92965"
         "450a0adab69162c00fe",
         "3e7dea7f2384b6c5a3d0e24aaa29c05e89ddd762145030ec22c71a6db8b2c1f4"},
        {std::string(64, 'a'),
         "613852076ca11156cf7d00f4feef0d5e3198e638f8e20eb02da2f5f7dca5b62dd9fb88e22e825f727ed6f25e4145dc868d0ef41e3e451"
         "e34b780e5547ade0d43",
         "c2ce0969b6e468445ecfaed89f614178f89cc37ab59523528a58745007f33ab2"},
        // The sum of this block and the padded one is 2^512: it wraps to 0.
        {std::string(64, '\xff'),
         "41629de677d7e8090c3cd70affe3300d1e1cfba2db97945ec37feb4e1375bc02a53f00370b7d715b07f37f93cac844efadbfd1b85f9dd"
         "ae3de9656c0e95affc7",
         "964a5ab60286f106288743e2fe1a422d160898ca1bd535e831aa500cfe34d7e8"},
        {std::string(128, '\xff'),
         "90a161d12ad309498d3fe5d48202d8a4e9c406d6a264aeab258ac5ecc37a7962aaf9587a5abb09b6bb81ec4b3752a3ff5a838ef175be5"
         "772056bc5fe54fcfc7e",
         "4749bfc37b7ddad7c745dc2da1fb22619f70154c064ae3b6cb34bc2b2c0827c1"},
        {std::string(1000000, 'a'),
         "d396a40b126b1f324465bfa7aa159859ab33fac02dcdd4515ad231206396a266d0102367e4c544ef47d2294064e1a25342d0cd25ae3d9"
         "04b45abb1425ae41095",
         "841af1a0b2f92a800fb1b7e4aabc8e48763153c448a0fc57c90ba830e130f152"},
    };
    for (const auto& V : Vectors) {
        EXPECT_EQ(Digest(V.Message, 512), V.Of512) << V.Message.size() << " bytes";
        EXPECT_EQ(Digest(V.Message, 256), V.Of256) << V.Message.size() << " bytes";
    }
}

TEST_P(StreebogPathTest, AgreesWithNettleForEveryLengthWholeAndByteByByte) {
    const auto Bytes = PseudoRandomBytes(300, 2012);
    for (std::size_t Length = 0; Length <= 300; ++Length) {
        const std::string_view Message(AsText(Bytes).data(), Length);
        for (const unsigned Bits : {256u, 512u}) {
            const std::string Expected = NettleStreebogDigest(Message, Bits);
            ASSERT_EQ(Digest(Message, Bits), Expected) << Length << " bytes, " << Bits << " bits";
            ASSERT_EQ(Digest(Message, Bits, std::vector<std::uint32_t>(Length, 1)), Expected)
                << Length << " bytes one by one, " << Bits << " bits";
        }
    }
}

TEST_P(StreebogPathTest, PiecesAroundBlockBoundariesAndAtRandom) {
    const auto Bytes = PseudoRandomBytes(5000, 64);
    const std::string Message(AsText(Bytes));
    for (const std::uint32_t First : {63u, 64u, 65u, 127u, 128u, 129u})
        for (const std::uint32_t Second : {1u, 63u, 64u, 65u, 128u})
            for (const unsigned Bits : {256u, 512u})
                EXPECT_EQ(Digest(Message, Bits, {First, Second}), NettleStreebogDigest(Message, Bits))
                    << First << " then " << Second << ", " << Bits << " bits";
    std::mt19937 Generator(34112012);
    for (int Trial = 0; Trial < 200; ++Trial) {
        const std::size_t Length = Generator() % Message.size();
        std::vector<std::uint32_t> Pieces;
        for (std::size_t Left = Length; Left > 0;) {
            const std::uint32_t Piece = std::uint32_t(std::min<std::size_t>(Left, Generator() % 200));
            Pieces.push_back(Piece);
            Left -= Piece;
        }
        const unsigned Bits = Trial % 2 ? 256 : 512;
        ASSERT_EQ(Digest(std::string_view(Message).substr(0, Length), Bits, Pieces),
                  NettleStreebogDigest(std::string_view(Message).substr(0, Length), Bits))
            << "trial " << Trial;
    }
}

TEST(StreebogFileVectors, AgreeWithNettle) {
    for (const auto& Vector : FileVectors) {
        const auto Bytes = FileVectorBytes(Vector);
        EXPECT_EQ(NettleStreebogDigest(AsText(Bytes), 256), Vector.Streebog256Digest) << Vector.Size;
        EXPECT_EQ(NettleStreebogDigest(AsText(Bytes), 512), Vector.Streebog512Digest) << Vector.Size;
    }
}

} // namespace
