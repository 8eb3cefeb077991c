// Inputs at the top of the sizes: a sparse file past 4 GiB is hashed in
// full, not by the low 32 bits of its size, and the engine takes the largest
// length one call can give it.

#include "Gost.h"
#include "PluginLoader.h"
#include "TempDir.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/mman.h>
#include <unistd.h>

#include <array>
#include <cstdint>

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

// One call of 2^32 - 1 bytes after 8 already buffered: j + 32 would wrap
// near the end and read past the data. A page that cannot be read follows the
// bytes, so reading past them crashes.
TEST(LargeBuffer, LargestLengthStopsAtItsEnd) {
    const std::size_t Length = 0xFFFFFFFF, Page = std::size_t(sysconf(_SC_PAGESIZE));
    const std::size_t Mapped = (Length + Page - 1) / Page * Page + Page;
    auto* Base = static_cast<std::uint8_t*>(
        mmap(nullptr, Mapped, PROT_READ, MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0));
    ASSERT_NE(Base, MAP_FAILED);
    ASSERT_EQ(mprotect(Base + Mapped - Page, Page, PROT_NONE), 0);
    const std::uint8_t* Zeros = Base + Mapped - Page - Length; // ends where the guard page starts

    GostContext Ctx;
    GostReset(Ctx);
    GostUpdate(Ctx, "12345678", 8);
    GostUpdate(Ctx, Zeros, std::uint32_t(Length));
    const DigestText Text = GostFinal(Ctx);
    // nettle's digest of the same bytes, computed once.
    EXPECT_EQ(std::string(Text.begin(), Text.end()),
              "74a345a5ea1072879e18f8d19cfaad4dfc02c7b5f6bf534874f99e02480da320");
    munmap(Base, Mapped);
}

} // namespace
