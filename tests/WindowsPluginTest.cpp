// What only the Windows DLL can show: share modes, non-disk handles, and the
// stdcall convention of the exports.

#include "PluginFixture.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <array>
#include <cstdint>

namespace {

class WindowsPluginTest : public PluginFixture {
protected:
    std::int32_t Hash(const std::string& Path, std::array<char, 65>& Dest) const {
        return Loaded.GetHash(Path.c_str(), Dest.data(), 64);
    }
};

TEST_F(WindowsPluginTest, FileHeldOpenForWritingIsRefused) {
    const std::string Path = Dir.Write("busy", "abc");
    const HANDLE Writer = CreateFileA(Path.c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                      OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(Writer, INVALID_HANDLE_VALUE);
    std::array<char, 65> Dest;
    Dest.fill('#');
    EXPECT_EQ(Hash(Path, Dest), 0);
    EXPECT_EQ(Dest[0], '#');
    CloseHandle(Writer);
    EXPECT_EQ(Hash(Path, Dest), 64) << "readable again once the writer is gone";
}

TEST_F(WindowsPluginTest, NonDiskHandlesAreRefused) {
    const char PipeName[] = "\\\\.\\pipe\\korvex-test-pipe";
    const HANDLE Pipe = CreateNamedPipeA(PipeName, PIPE_ACCESS_OUTBOUND, PIPE_TYPE_BYTE, 1, 4096, 4096, 0, nullptr);
    ASSERT_NE(Pipe, INVALID_HANDLE_VALUE);
    for (const std::string Path : {"CON", "NUL", "COM1", PipeName}) {
        std::array<char, 65> Dest;
        Dest.fill('#');
        EXPECT_EQ(Hash(Path, Dest), 0) << Path;
        EXPECT_EQ(Dest[0], '#') << Path;
    }
    CloseHandle(Pipe);
}

// A caller with a frame pointer would survive a wrong convention silently, so
// look at ESP itself around each call.
TEST_F(WindowsPluginTest, ExportsPopTheirOwnArguments) {
    const std::string Path = Dir.Write("f", "abc");
    std::array<char, 65> Dest;
    for (int Call = 0; Call < 3000; ++Call) {
        std::uintptr_t Before, After;
        asm volatile("movl %%esp, %0" : "=r"(Before));
        const std::int32_t Written = Loaded.GetHash(Path.c_str(), Dest.data(), 64);
        asm volatile("movl %%esp, %0" : "=r"(After));
        ASSERT_EQ(Written, 64);
        ASSERT_EQ(Before, After) << "GetHash, call " << Call;

        asm volatile("movl %%esp, %0" : "=r"(Before));
        const std::int32_t Length = Loaded.Init(Dest.data(), 64);
        asm volatile("movl %%esp, %0" : "=r"(After));
        ASSERT_EQ(Length, 64);
        ASSERT_EQ(Before, After) << "Init, call " << Call;
    }
}

} // namespace
