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
// bytes, so reading past them crashes; the digest must match the same bytes
// fed in pieces.
TEST(LargeBuffer, LargestLengthStopsAtItsEnd) {
    const std::size_t Length = 0xFFFFFFFF, Page = std::size_t(sysconf(_SC_PAGESIZE));
    const std::size_t Mapped = (Length + Page - 1) / Page * Page + Page;
    auto* Base = static_cast<std::uint8_t*>(
        mmap(nullptr, Mapped, PROT_READ, MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0));
    ASSERT_NE(Base, MAP_FAILED);
    ASSERT_EQ(mprotect(Base + Mapped - Page, Page, PROT_NONE), 0);
    const std::uint8_t* Data = Base + Mapped - Page - Length; // ends where the guard page starts

    const auto Digest = [&](std::size_t Piece) {
        GostContext Ctx;
        GostReset(Ctx);
        GostUpdate(Ctx, "12345678", 8);
        for (std::size_t At = 0; At < Length; At += Piece)
            GostUpdate(Ctx, Data + At, std::uint32_t(std::min(Piece, Length - At)));
        return GostFinal(Ctx);
    };
    EXPECT_EQ(Digest(Length), Digest(std::size_t(1) << 20));
    munmap(Base, Mapped);
}

} // namespace
