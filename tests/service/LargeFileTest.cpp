// Inputs at the top of the sizes: a sparse file past 4 GiB is hashed in
// full, not by the low 32 bits of its size, and the engine takes the largest
// length one call can give it.

#include "Gost.h"
#include "KnownDigests.h"
#include "PluginFixture.h"
#include "PosixFiles.h"
#include "TempDir.h"

#include <gtest/gtest.h>

#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>

namespace {

TEST(LargeFile, SparseFilePastFourGibibytesHashesInFull) {
    TempDir Dir;
    const std::string Path = SparseFilePastFourGibibytes(Dir);
    ASSERT_FALSE(Path.empty());

    EXPECT_EQ(HashWith(TestedPlugin.Path, Path), ExpectedDigestOf(TestSet, SparseFileMessage));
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
    EXPECT_EQ(std::string(Text.begin(), Text.end()), KnownDigestOf(TestSet, "\"12345678\" + hex(00) * 4294967295"));
    munmap(Base, Mapped);
}

} // namespace
