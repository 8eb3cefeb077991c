// Many host threads hashing a mix of good and bad files at once: every
// digest right, and neither memory nor descriptors growing over the run.

#include "PluginLoader.h"
#include "PosixFiles.h"
#include "TempDir.h"
#include "TestBytes.h"

#include <gtest/gtest.h>

#include <malloc.h>

#include <array>
#include <atomic>
#include <chrono>
#include <filesystem>
#include <thread>
#include <vector>

namespace {

constexpr int Threads = 64;
constexpr int CallsPerThread = 60;
constexpr auto TimeLimit = std::chrono::seconds(10);

std::size_t HeapInUse() {
    const struct mallinfo2 Info = mallinfo2();
    return Info.uordblks + Info.hblkhd;
}

TEST(Load, SixtyFourThreadsOverGoodAndBadFiles) {
    Plugin Loaded;
    std::string Error;
    ASSERT_TRUE(LoadPlugin(KORVEX_PLUGIN_PATH, Loaded, Error)) << Error;
    TempDir Dir;
    std::vector<std::string> Files;
    std::vector<std::string> Expected;
    for (const auto& Vector : FileVectors) {
        Files.push_back(Dir.Write(std::to_string(Vector.Size), AsText(FileVectorBytes(Vector))));
        Expected.push_back(Vector.Digest);
    }
    std::filesystem::create_directory(Dir.Join("dir"));
    for (const std::string Bad : {"missing", "empty", "dir"}) {
        Files.push_back(Bad == "empty" ? Dir.Write(Bad, "") : Dir.Join(Bad));
        Expected.push_back("");
    }

    const auto Run = [&](int Calls) {
        std::atomic<int> Wrong{0}, Made{0};
        const auto Deadline = std::chrono::steady_clock::now() + TimeLimit;
        std::vector<std::thread> Pool;
        for (int t = 0; t < Threads; ++t)
            Pool.emplace_back([&, t] {
                for (int Call = 0; Call < Calls && std::chrono::steady_clock::now() < Deadline; ++Call) {
                    const std::size_t Which = std::size_t(t + Call) % Files.size();
                    std::array<char, 65> Dest{};
                    const std::int32_t Written = Loaded.GetHash(Files[Which].c_str(), Dest.data(), 64);
                    if (std::string(Dest.data(), std::size_t(std::max(Written, 0))) != Expected[Which]) ++Wrong;
                    ++Made;
                }
            });
        for (auto& Thread : Pool) Thread.join();
        EXPECT_EQ(Wrong.load(), 0);
        return Made.load();
    };

    // The first run leaves the allocator's per-thread arenas and caches in
    // place; a second run like it must then find everything as it was.
    const std::size_t Descriptors = OpenDescriptors();
    const int First = Run(CallsPerThread);
    const std::size_t Heap = HeapInUse();
    const int Second = Run(CallsPerThread);
    EXPECT_EQ(OpenDescriptors(), Descriptors) << "descriptors leaked";
    EXPECT_LE(HeapInUse(), Heap + 64 * 1024) << "the heap grew";
    EXPECT_GE(Second, Threads) << "hardly any calls made it before the time limit";
    std::printf("[ load     ] %d threads made %d GetHash calls\n", Threads, First + Second);
    UnloadPlugin(Loaded);
}

} // namespace
