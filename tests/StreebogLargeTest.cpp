// GOST R 34.11-2012 at the top of the sizes: past 2^32 bytes the bit counter
// and the sum carry across 32-bit words, through the run function of the
// fastest path and through GetHash on a sparse file, against nettle's
// digests of the same bytes.

#include "PluginLoader.h"
#include "StreebogPaths.h"
#include "TempDir.h"
#include "TestBytes.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

#include <array>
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
    const std::string Path = Dir.Write("sparse", "sparse-head");
    const int Fd = open(Path.c_str(), O_WRONLY);
    ASSERT_GE(Fd, 0);
    ASSERT_EQ(pwrite(Fd, "tail!", 5, off_t(4) << 30), 5);
    close(Fd);

    Plugin Loaded;
    std::string Error;
    ASSERT_TRUE(LoadPlugin(KORVEX_PLUGIN_PATH, Loaded, Error)) << Error;
    std::array<char, 129> Dest{};
    EXPECT_EQ(Loaded.GetHash(Path.c_str(), Dest.data(), 128), 128);
    // nettle's digest of the same 4 GiB + 5 bytes, computed once.
    EXPECT_STREQ(Dest.data(), "2d25e14a7b0e957469d37628e4b72bcc1ea172364b381ba0ce075cf6ed7061bb"
                              "5f77b746765bd65826597eec013b907f06626188bb68c858cbb1583c1850bf3c");
    UnloadPlugin(Loaded);
}

} // namespace
