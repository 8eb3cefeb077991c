// Many host threads hashing a mix of good and bad files at once: every
// digest right, and neither memory nor descriptors growing over the run.

#include "PluginLoader.h"
#include "PosixFiles.h"
#include "TempDir.h"
#include "TestBytes.h"

#include <gtest/gtest.h>

#include <array>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <new>
#include <thread>
#include <vector>

// Live allocations through operator new, the plug-in's included: it is
// loaded into this process, so its calls resolve to these.
namespace {
// Counts blocks, not bytes: up on each successful new, down on each delete of a non-null block. It
// is atomic because all the pool threads allocate at once.
std::atomic<long> LiveAllocations{0};
}

void* operator new(std::size_t Size) {
    // malloc(0) may return null, which would look like exhaustion here, so a request for zero
    // bytes asks for one.
    if (void* Block = std::malloc(Size ? Size : 1)) {
        ++LiveAllocations;
        return Block;
    }
    throw std::bad_alloc();
}
void* operator new(std::size_t Size, const std::nothrow_t&) noexcept {
    void* Block = std::malloc(Size ? Size : 1);
    if (Block) ++LiveAllocations;
    return Block;
}
// The array forms forward to the scalar ones, so a block is counted once whichever form made or
// frees it.
void* operator new[](std::size_t Size) { return operator new(Size); }
void* operator new[](std::size_t Size, const std::nothrow_t& Tag) noexcept { return operator new(Size, Tag); }
void operator delete(void* Block) noexcept {
    // Deleting null is legal and was never counted, so it must leave before the decrement or the
    // balance would drift downwards.
    if (!Block) return;
    --LiveAllocations;
    std::free(Block);
}
void operator delete(void* Block, std::size_t) noexcept { operator delete(Block); }
void operator delete(void* Block, const std::nothrow_t&) noexcept { operator delete(Block); }
void operator delete[](void* Block) noexcept { operator delete(Block); }
void operator delete[](void* Block, std::size_t) noexcept { operator delete(Block); }
void operator delete[](void* Block, const std::nothrow_t&) noexcept { operator delete(Block); }

namespace {

constexpr int Threads = 64;
constexpr int CallsPerThread = 60;
constexpr auto TimeLimit = std::chrono::seconds(10);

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
    // Three kinds of refusal: a path never created, a file of zero bytes and a directory. Each
    // expects an empty text.
    for (const std::string Bad : {"missing", "empty", "dir"}) {
        Files.push_back(Bad == "empty" ? Dir.Write(Bad, "") : Dir.Join(Bad));
        Expected.push_back("");
    }

    // Returns the number of calls made, at most 64 * 60 = 3840. The deadline is checked between
    // calls, so a call already begun still finishes.
    const auto Run = [&](int Calls) {
        std::atomic<int> Wrong{0}, Made{0};
        const auto Deadline = std::chrono::steady_clock::now() + TimeLimit;
        std::vector<std::thread> Pool;
        for (int t = 0; t < Threads; ++t)
            Pool.emplace_back([&, t] {
                for (int Call = 0; Call < Calls && std::chrono::steady_clock::now() < Deadline; ++Call) {
                    // Each thread starts one file further on and steps through the list, so
                    // neighbouring threads work on different files at the same moment: thread 3 on
                    // its call 2 takes index 5, modulo the number of files.
                    const std::size_t Which = std::size_t(t + Call) % Files.size();
                    std::array<char, 65> Dest{};
                    const std::int32_t Written = Loaded.GetHash(Files[Which].c_str(), Dest.data(), 64);
                    // The text is cut by the returned length, so a refused file must return no
                    // positive length to match "". The clamp keeps a negative result from becoming
                    // a huge size_t.
                    if (std::string(Dest.data(), std::size_t(std::max(Written, 0))) != Expected[Which]) ++Wrong;
                    ++Made;
                }
            });
        // The threads hold references to Wrong, Made and Deadline, so they must be joined before
        // the counts are read and the locals go.
        for (auto& Thread : Pool) Thread.join();
        EXPECT_EQ(Wrong.load(), 0);
        return Made.load();
    };

    // The first run leaves whatever the runtime keeps once for good; a second
    // run like it must then find everything as it was.
    const std::size_t Descriptors = OpenDescriptors();
    const int First = Run(CallsPerThread);
    // Read once Run has returned, when its threads and Pool are gone. Files and Expected are still
    // live, but they count equally in both readings.
    const long Live = LiveAllocations;
    const int Second = Run(CallsPerThread);
    EXPECT_EQ(OpenDescriptors(), Descriptors) << "descriptors leaked";
    EXPECT_EQ(LiveAllocations.load(), Live) << "allocations outlived the calls";
    EXPECT_GE(Second, Threads) << "hardly any calls made it before the time limit";
    std::printf("[ load     ] %d threads made %d GetHash calls\n", Threads, First + Second);
    UnloadPlugin(Loaded);
}

} // namespace
