// The stack that GetHash takes of its caller: measured on a thread whose
// stack this test provides and paints, as the depth the call wrote to, less
// what a thread that calls nothing writes.

#include "PluginFixture.h"

#include <pthread.h>

#include <cstdlib>
#include <cstring>
#include <functional>

namespace {

constexpr std::size_t StackSize = 256 * 1024;
constexpr unsigned char Paint = 0xA5;

void* RunWork(void* Work) {
    (*static_cast<std::function<void()>*>(Work))();
    return nullptr;
}

// How many bytes of its stack a thread running Work wrote to.
std::size_t StackWritten(std::function<void()> Work) {
    auto* Stack = static_cast<unsigned char*>(std::aligned_alloc(4096, StackSize));
    std::memset(Stack, Paint, StackSize);
    pthread_attr_t Attributes;
    pthread_attr_init(&Attributes);
    pthread_attr_setstack(&Attributes, Stack, StackSize);
    pthread_t Thread;
    const bool Started = pthread_create(&Thread, &Attributes, RunWork, &Work) == 0;
    pthread_attr_destroy(&Attributes);
    if (Started) pthread_join(Thread, nullptr);
    std::size_t Untouched = 0;
    while (Untouched < StackSize && Stack[Untouched] == Paint) ++Untouched;
    std::free(Stack);
    return Started ? StackSize - Untouched : 0;
}

class StackUsage : public PluginFixture {};

TEST_F(StackUsage, AGetHashCallTakesLessThanTwoKibibytes) {
    const std::string File = Dir.Write("f", std::string(200000, 'x'));
    const std::size_t Bare = StackWritten([] {});
    ASSERT_GT(Bare, 0u) << "the thread did not start";
    const std::size_t Hashing = StackWritten([&] {
        char Dest[129];
        EXPECT_EQ(Loaded.GetHash(File.c_str(), Dest, TestedPlugin.TextLength), TestedPlugin.TextLength);
    });
    std::printf("[ stack    ] GetHash wrote %zu bytes of stack beyond a bare thread's %zu\n", Hashing - Bare, Bare);
    EXPECT_LT(Hashing - Bare, 2048u);
}

} // namespace
