// The Streebog engine on every path against nettle's streebog256 and
// streebog512, as a black box: every length, in pieces, and the file vectors.

#include "KnownDigests.h"
#include "NettleOracle.h"
#include "PathTest.h"
#include "TestBytes.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

namespace {

class StreebogAgainstNettle : public StreebogPathTest {};
// Runs each TEST_P below once for every entry of StreebogPaths, so one failing path is reported
// apart from the others.
KORVEX_INSTANTIATE_FOR_EVERY_PATH(StreebogAgainstNettle, StreebogPaths);

TEST_P(StreebogAgainstNettle, AgreesWithNettleForEveryLengthWholeAndByteByByte) {
    const auto Bytes = PseudoRandomBytes(300, 2012);
    // Starts at the empty message and ends at the whole buffer. With Streebog's 64-byte blocks,
    // 300 bytes pass four block boundaries and leave 44 over.
    for (std::size_t Length = 0; Length <= 300; ++Length) {
        const std::string_view Message(AsText(Bytes).data(), Length);
        for (const unsigned Bits : {256u, 512u}) {
            const std::string Expected = NettleStreebogDigest(Message, Bits);
            ASSERT_EQ(Digest(Message, Bits), Expected) << Length << " bytes, " << Bits << " bits";
            // Round brackets make Length pieces of one byte each, none for the empty message;
            // braces would mean a list of two values.
            ASSERT_EQ(Digest(Message, Bits, std::vector<std::uint32_t>(Length, 1)), Expected)
                << Length << " bytes one by one, " << Bits << " bits";
        }
    }
}

TEST_P(StreebogAgainstNettle, PiecesAroundBlockBoundariesAndAtRandom) {
    const auto Bytes = PseudoRandomBytes(5000, 64);
    const std::string Message(AsText(Bytes));
    // The two pieces cover at most 129 + 128 = 257 of the 5000 bytes, yet the digest expected is
    // that of the whole message. 63 then 1 fills a block exactly, 63 then 65 ends on the second
    // boundary.
    for (const std::uint32_t First : {63u, 64u, 65u, 127u, 128u, 129u})
        for (const std::uint32_t Second : {1u, 63u, 64u, 65u, 128u})
            for (const unsigned Bits : {256u, 512u})
                EXPECT_EQ(Digest(Message, Bits, {First, Second}), NettleStreebogDigest(Message, Bits))
                    << First << " then " << Second << ", " << Bits << " bits";
    // The fixed seed repeats the same trials on every run. Lengths and pieces draw on this one
    // generator, so another draw in between changes all later trials.
    std::mt19937 Generator(34112012);
    for (int Trial = 0; Trial < 200; ++Trial) {
        const std::size_t Length = Generator() % Message.size();
        const std::vector<std::uint32_t> Pieces = RandomPieces(Length, 200, Generator);
        const unsigned Bits = Trial % 2 ? 256 : 512;
        ASSERT_EQ(Digest(std::string_view(Message).substr(0, Length), Bits, Pieces),
                  NettleStreebogDigest(std::string_view(Message).substr(0, Length), Bits))
            << "trial " << Trial;
    }
}

// Checks the recorded digests themselves against nettle, with no engine path involved, hence a
// plain TEST.
TEST(StreebogFileVectors, AgreeWithNettle) {
    for (const auto& Vector : FileVectors) {
        const auto Bytes = FileVectorBytes(Vector);
        for (unsigned Bits : {256u, 512u})
            EXPECT_EQ(NettleStreebogDigest(AsText(Bytes), Bits), FileVectorDigestFor(Vector, StreebogAlgorithm(Bits)))
                << Vector.Size << " bytes, " << Bits << " bits";
    }
}

} // namespace
