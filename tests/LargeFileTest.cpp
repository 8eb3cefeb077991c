// A sparse file past 4 GiB is hashed in full, not by the low 32 bits of its size.

#include "PluginLoader.h"
#include "TempDir.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

#include <array>

namespace {

TEST(LargeFile, SparseFilePastFourGibibytesHashesInFull) {
    TempDir Dir;
    const std::string Path = Dir.Write("sparse", "sparse-head");
    const int Fd = open(Path.c_str(), O_WRONLY);
    ASSERT_GE(Fd, 0);
    ASSERT_EQ(pwrite(Fd, "tail!", 5, off_t(4) << 30), 5);
    close(Fd);

    Plugin Loaded;
    std::string Error;
    ASSERT_TRUE(LoadPlugin(KORVEX_PLUGIN_PATH, Loaded, Error)) << Error;
    std::array<char, 65> Dest{};
    EXPECT_EQ(Loaded.GetHash(Path.c_str(), Dest.data(), 64), 64);
    // nettle's digest of the same 4 GiB + 5 bytes, computed once.
    EXPECT_STREQ(Dest.data(), "98b8174302e57a5150ad48d4b37bbf8abdfcd08b6af61a380c92856412063e07");
    UnloadPlugin(Loaded);
}

} // namespace
