// GOST R 34.11-2012 at the top of the sizes: past 2^32 bytes the bit counter
// and the sum carry across 32-bit words, through the run function of the
// fastest path and through GetHash on a sparse file, against nettle's
// digests of the same bytes.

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
    // nettle's digest of the same bytes, computed once.
    EXPECT_EQ(std::string(Text.Chars.data(), Text.Length),
              "56c39dfb9138251642e560b87f3bfc3339ced7a961edbe78e230b50c168a0e49"
              "bea7d47d58363e32098e36c0e79b49f4b79af5ad1733f1a9f83eb05f76eb1bbf");
}

TEST(StreebogLarge, SparseFilePastFourGibibytesThroughGetHash) {
    TempDir Dir;
    const std::string Path = SparseFilePastFourGibibytes(Dir);
    ASSERT_FALSE(Path.empty());

    // nettle's digest of the same 4 GiB + 5 bytes, computed once.
    EXPECT_EQ(HashWith(TestedPlugin.Path, Path), "2d25e14a7b0e957469d37628e4b72bcc1ea172364b381ba0ce075cf6ed7061bb"
                                                 "5f77b746765bd65826597eec013b907f06626188bb68c858cbb1583c1850bf3c");
}

} // namespace
