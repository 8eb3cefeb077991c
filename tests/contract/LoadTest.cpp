// Many host threads hashing a mix of good and bad files at once: every
// digest right, and neither memory nor descriptors growing over the run.

#include "PluginLoader.h"
#include "PluginUnderTest.h"
#include "PosixFiles.h"
#include "TempDir.h"
#include "TestBytes.h"

#include <gtest/gtest.h>

#include <array>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <thread>
#include <vector>

// The heap's live blocks, the plug-in's included: this program's malloc and
// free stand in for the C library's, and the plug-in, loaded into it, calls
// these. Sanitized builds keep their own (LeakSanitizer watches there).
namespace {
std::atomic<long> LiveBlocks{0};
}

#if !defined(__SANITIZE_ADDRESS__) && !defined(__SANITIZE_THREAD__)
extern "C" {
void* __libc_malloc(std::size_t);
void* __libc_calloc(std::size_t, std::size_t);
void* __libc_realloc(void*, std::size_t);
void __libc_free(void*);

void* malloc(std::size_t Size) {
    void* Block = __libc_malloc(Size);
    if (Block) ++LiveBlocks;
    return Block;
}
void* calloc(std::size_t Count, std::size_t Size) {
    void* Block = __libc_calloc(Count, Size);
    if (Block) ++LiveBlocks;
    return Block;
}
void* realloc(void* Old, std::size_t Size) {
    void* Block = __libc_realloc(Old, Size);
    if (!Old && Block) ++LiveBlocks;
    if (Old && Size == 0) --LiveBlocks;
    return Block;
}
void free(void* Block) {
    if (Block) --LiveBlocks;
    __libc_free(Block);
}
}
#endif

namespace {

constexpr int Threads = 64;
constexpr int CallsPerThread = 60;
constexpr auto TimeLimit = std::chrono::seconds(10);

TEST(Load, SixtyFourThreadsOverGoodAndBadFiles) {
    LoadedPlugin Loaded;
    std::string Error;
    ASSERT_TRUE(LoadPlugin(TestedPlugin.Path, Loaded, Error)) << Error;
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

    // The first run leaves whatever the runtime keeps once for good; a second
    // run like it must then find everything as it was.
    const std::size_t Descriptors = OpenDescriptors();
    const int First = Run(CallsPerThread);
    const long Live = LiveBlocks;
    const int Second = Run(CallsPerThread);
    EXPECT_EQ(OpenDescriptors(), Descriptors) << "descriptors leaked";
    EXPECT_EQ(LiveBlocks.load(), Live) << "blocks of memory outlived the calls";
    EXPECT_GE(Second, Threads) << "hardly any calls made it before the time limit";
    std::printf("[ load     ] %d threads made %d GetHash calls\n", Threads, First + Second);
    UnloadPlugin(Loaded);
}

} // namespace
