// The built plug-in, loaded by path and called through the looked-up entry
// points, exactly as the host does.

#include "KnownDigests.h"
#include "PluginFixture.h"
#include "TestBytes.h"

#include <gtest/gtest.h>

#include <array>
#include <climits>
#include <filesystem>
#include <thread>

namespace {

class PluginTest : public PluginFixture {
protected:
    // Hides the fixture's Hash: it offers 64 characters without asking Init for the length. A
    // short result shows up here as a short text, where DigestBy would give "".
    std::string Hash(const std::string& Path) const {
        std::array<char, 65> Dest{};
        const std::int32_t Written = Loaded.GetHash(Path.c_str(), Dest.data(), 64);
        // A negative result would become a huge size, so it is taken as an empty text.
        return std::string(Dest.data(), std::size_t(std::max(Written, 0)));
    }
};

// A destination with a known fill, to see exactly which bytes a call wrote.
struct Guarded {
    // Just enough for the largest positive MaxLen below, 99, and its zero byte.
    std::array<char, 100> Bytes;
    Guarded() { Bytes.fill('#'); }
    // Counts up to the last byte that is not fill, so a stray write further on shows even when
    // bytes between were left alone.
    std::size_t Touched() const {
        for (std::size_t i = Bytes.size(); i > 0; --i)
            if (Bytes[i - 1] != '#') return i;
        return 0;
    }
};

// At MaxLen 4 the name just fits and its zero byte lands in the fifth byte. INT32_MIN is
// 2147483648 when unsigned, hence no limit on the name.
TEST_F(PluginTest, InitCopiesTheNameWithinMaxLen) {
    const struct {
        std::int32_t MaxLen;
        std::string_view Written;
    } Cases[] = {{0, ""}, {2, "GO"}, {4, "GOST"}, {64, "GOST"}, {-1, "GOST"}, {INT32_MIN, "GOST"}};
    for (const auto& C : Cases) {
        Guarded Dest;
        EXPECT_EQ(Loaded.Init(Dest.Bytes.data(), C.MaxLen), 64) << C.MaxLen;
        EXPECT_EQ(std::string_view(Dest.Bytes.data()), C.Written) << C.MaxLen;
        EXPECT_EQ(Dest.Touched(), C.Written.size() + 1) << C.MaxLen << ": wrote past the zero byte";
    }
    EXPECT_EQ(Loaded.Init(nullptr, 64), 64);
}

TEST_F(PluginTest, DigestsFilesOfEverySizeAroundTheBoundaries) {
    for (const auto& Vector : FileVectors)
        EXPECT_EQ(Hash(Dir.Write(std::to_string(Vector.Size), AsText(FileVectorBytes(Vector)))), Vector.Digest)
            << Vector.Size;
}

// MaxLen limits the digits, not the zero byte: 99 gives all 64 and touches 65 bytes, 1 gives one
// digit and touches 2.
TEST_F(PluginTest, GetHashCopiesTheDigestWithinMaxLen) {
    const std::string File = Dir.Write("f", "abc");
    const std::string Digest = AbcDigest;
    const struct {
        std::int32_t MaxLen;
        std::int32_t Returned;
    } Cases[] = {{64, 64}, {99, 64}, {10, 10}, {1, 1}, {0, 0}, {-1, 64}, {INT32_MIN, 64}};
    for (const auto& C : Cases) {
        Guarded Dest;
        EXPECT_EQ(Loaded.GetHash(File.c_str(), Dest.Bytes.data(), C.MaxLen), C.Returned) << C.MaxLen;
        EXPECT_EQ(std::string(Dest.Bytes.data()), Digest.substr(0, std::size_t(C.Returned))) << C.MaxLen;
        EXPECT_EQ(Dest.Touched(), std::size_t(C.Returned) + 1) << C.MaxLen;
    }
}

// Not even a zero byte may be written on failure, so a caller's buffer keeps its old contents and
// the return value must be checked first.
TEST_F(PluginTest, FailuresReturnZeroAndLeaveDestAlone) {
    std::filesystem::create_directory(Dir.Join("subdir"));
    for (const std::string& Path : {Dir.Join("missing"), Dir.Write("empty", ""), Dir.Join("subdir"), std::string()}) {
        Guarded Dest;
        EXPECT_EQ(Loaded.GetHash(Path.c_str(), Dest.Bytes.data(), 64), 0) << Path;
        EXPECT_EQ(Dest.Touched(), 0u) << Path;
    }
    Guarded Dest;
    EXPECT_EQ(Loaded.GetHash(nullptr, Dest.Bytes.data(), 64), 0);
    EXPECT_EQ(Dest.Touched(), 0u);
    EXPECT_EQ(Loaded.GetHash(Dir.Write("f", "abc").c_str(), nullptr, 64), 0);
}

TEST_F(PluginTest, ConcurrentCallsGetTheSingleThreadedResults) {
    std::vector<std::string> Files, Expected;
    for (std::size_t i = 0; i < 12; ++i) {
        const auto Bytes = PseudoRandomBytes(i * 3001, std::uint32_t(i));
        Files.push_back(Dir.Write(std::to_string(i), AsText(Bytes)));
    }
    // A refused file among the good ones checks that failing calls do not disturb the digests of
    // other threads.
    Files.push_back(Dir.Join("missing"));
    // Computed on one thread before the others start; these are the results that the concurrent
    // calls must repeat.
    for (const auto& File : Files) Expected.push_back(Hash(File));
    EXPECT_EQ(Hash(Files[1]), Expected[1]) << "a second call on an unchanged file differs";

    // One vector for each of the 16 threads, set up beforehand so that no two threads share one.
    std::vector<std::vector<std::string>> Seen(16);
    std::vector<std::thread> Threads;
    for (auto& Results : Seen)
        Threads.emplace_back([&] {
            for (int Pass = 0; Pass < 4; ++Pass)
                for (const auto& File : Files) Results.push_back(Hash(File));
        });
    for (auto& Thread : Threads) Thread.join();
    // Results come in file order, pass after pass, so the remainder by the 13 files finds the
    // expected text.
    for (const auto& Results : Seen)
        for (std::size_t i = 0; i < Results.size(); ++i) ASSERT_EQ(Results[i], Expected[i % Files.size()]);
}

} // namespace
