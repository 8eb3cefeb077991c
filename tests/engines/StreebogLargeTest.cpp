// GOST R 34.11-2012 at the top of the sizes: past 2^32 bytes the bit counter
// and the sum carry across 32-bit words, through the run function of the
// fastest path and through GetHash on a sparse file, against nettle's
// digests of the same bytes.

#include "KnownDigests.h"
#include "PluginFixture.h"
#include "PosixFiles.h"
#include "StreebogBlocks.h"
#include "StreebogPaths.h"
#include "TempDir.h"
#include "TestBytes.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(StreebogLarge, PastFourGibibytesThroughTheRunFunction) {
    const auto Chunk = PseudoRandomBytes(1 << 20, 2012);
    constexpr int Chunks = 4097; // 2^32 + 2^20 bytes, then a few more
    StreebogContext Ctx;
    StreebogReset(Ctx, 512);
    for (int i = 0; i < Chunks; ++i)
        StreebogUpdateUsing(Ctx, Chunk.data(), std::uint32_t(Chunk.size()), StreebogFastestRun());
    StreebogUpdateUsing(Ctx, Chunk.data(), 77, StreebogFastestRun());
    const StreebogText Text = StreebogFinalUsing(Ctx, StreebogFastestRun());
    EXPECT_EQ(std::string(Text.Chars.data(), Text.Length),
              KnownDigestOf("streebog/512", "random(1048576, 2012) * 4097 + random(77, 2012)"));
}

TEST(StreebogLarge, SparseFilePastFourGibibytesThroughGetHash) {
    TempDir Dir;
    const std::string Path = SparseFilePastFourGibibytes(Dir);
    ASSERT_FALSE(Path.empty());

    EXPECT_EQ(HashWith(TestedPlugin.Path, Path), ExpectedDigestOf("streebog/512", SparseFileMessage));
}

} // namespace
