// The file driver when the heap refuses: malloc is wrapped at link time
// (--wrap=malloc), so the real service runs with a failure on cue. A context
// that cannot be had gives code 3, a read buffer that cannot be had code 4,
// and whatever was taken is given back.

#include "CryptoAPI.h"
#include "TempDir.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>

namespace {

std::atomic<int> FailingCall{0}; // the n-th call from now fails; 0: none
std::atomic<int> Live{0};

} // namespace

extern "C" void* __real_malloc(std::size_t Size);
extern "C" void __real_free(void* Block);

extern "C" void* __wrap_malloc(std::size_t Size) {
    if (FailingCall > 0 && --FailingCall == 0) return nullptr;
    void* Block = __real_malloc(Size);
    if (Block) ++Live;
    return Block;
}

extern "C" void __wrap_free(void* Block) {
    if (Block) --Live;
    __real_free(Block);
}

namespace {

TEST(AllocationFailures, EachGivesItsCodeAndLeavesNothingTaken) {
    TempDir Dir;
    const std::string Path = Dir.Write("f", "abc");
    const struct {
        const char* Name;
        int FailingCall;
        std::int32_t Code;
    } Cases[] = {
        {"the context", 1, HashNoContext},
        {"the read buffer", 2, HashReadFailed},
        {"nothing", 0, HashOk},
    };
    for (const auto& C : Cases) {
        HashText Text{};
        Text.Chars.fill('#');
        const int Before = Live;
        FailingCall = C.FailingCall;
        EXPECT_EQ(HashFile(AlgGost, Path.c_str(), Text), C.Code) << C.Name;
        FailingCall = 0;
        EXPECT_EQ(Live, Before) << C.Name << ": an allocation was kept";
        EXPECT_EQ(Text.Chars[0] == '#', C.Code != HashOk) << C.Name;
    }
}

} // namespace
