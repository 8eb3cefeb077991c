// What only the Windows DLL can show: share modes, non-disk handles, and the
// stdcall convention of the exports.

#include "CountedOpens.h"
#include "PluginFixture.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <array>
#include <cstdint>
#include <string>
#include <vector>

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

TEST_F(WindowsPluginTest, DevicesAreRefusedWithoutBeingOpened) {
    ASSERT_TRUE(CountOpens(Loaded.Library));
    const char PipeName[] = "\\\\.\\pipe\\korvex-test-pipe";
    // Not waiting: connecting reports at once whether a client has opened it.
    const HANDLE Pipe =
        CreateNamedPipeA(PipeName, PIPE_ACCESS_OUTBOUND, PIPE_TYPE_BYTE | PIPE_NOWAIT, 1, 4096, 4096, 0, nullptr);
    ASSERT_NE(Pipe, INVALID_HANDLE_VALUE);
    const std::string Folder = Dir.Path.string();
    for (const std::string& Path : std::vector<std::string>{
             "CON", "NUL", "COM1", "nul.txt", "Con", "lpt9.log", "AUX .c", "prn.tar.gz", Folder + "\\com3", "C:NUL",
             "COM5:", "LPT5:", "com5:", "COM5 :", "COM5:.txt", Folder + "\\COM5:", "NUL:", "CON:", "CONIN$",
             "conout$", "CONIN$.txt", "COM\xb9", "lpt\xb2", "COM\xb3.log", Folder + "\\LPT\xb9:",
             "//./pipe/korvex-test-pipe", "\\\\?\\pipe\\korvex-test-pipe", "\\??\\pipe\\korvex-test-pipe",
             "\\\\?\\GLOBALROOT\\Device\\NamedPipe\\korvex-test-pipe", PipeName}) {
        std::array<char, 65> Dest;
        Dest.fill('#');
        EXPECT_EQ(Hash(Path, Dest), 0) << Path;
        EXPECT_EQ(Dest[0], '#') << Path;
        EXPECT_TRUE(CountedOpens() == OpenCounts{}) << Path << " was opened";
    }
    EXPECT_FALSE(ConnectNamedPipe(Pipe, nullptr));
    EXPECT_EQ(GetLastError(), DWORD(ERROR_PIPE_LISTENING)) << "a client opened the pipe";
    CloseHandle(Pipe);
}

TEST_F(WindowsPluginTest, NamesThatOnlyLookLikeDevicesAreFiles) {
    for (const char* Name : {"CONSOLE.txt", "nullify", "COM0", "LPT10", "auxiliary.c", "con-notes", "CONIN", "CONOUT",
                             "conin$x", "COM\xbc", "LPT\xb4"}) {
        std::array<char, 65> Dest{};
        EXPECT_EQ(Hash(Dir.Write(Name, "abc"), Dest), 64) << Name;
    }
    // The raw prefix before a drive names a file as well.
    std::array<char, 65> Dest{};
    EXPECT_EQ(Hash("\\\\?\\" + Dir.Write("raw", "abc"), Dest), 64);
}

TEST_F(WindowsPluginTest, VersionResourceNamesTheRelease) {
    DWORD Ignored = 0;
    const DWORD Size = GetFileVersionInfoSizeA(KORVEX_PLUGIN_PATH, &Ignored);
    ASSERT_GT(Size, 0u);
    std::vector<char> Info(Size);
    ASSERT_TRUE(GetFileVersionInfoA(KORVEX_PLUGIN_PATH, 0, Size, Info.data()));
    const auto Value = [&](const char* Name) {
        char* Text = nullptr;
        UINT Length = 0;
        const std::string Key = std::string("\\StringFileInfo\\040904B0\\") + Name;
        return VerQueryValueA(Info.data(), Key.c_str(), reinterpret_cast<void**>(&Text), &Length) && Text
                   ? std::string(Text)
                   : std::string("(none)");
    };
    EXPECT_EQ(Value("FileVersion"), KORVEX_VERSION);
    EXPECT_EQ(Value("ProductVersion"), KORVEX_VERSION);
    EXPECT_EQ(Value("FileDescription"), KORVEX_DESCRIPTION);
    EXPECT_EQ(Value("OriginalFilename"), "Korvex_GOST.dll");

    VS_FIXEDFILEINFO* Fixed = nullptr;
    UINT Length = 0;
    ASSERT_TRUE(VerQueryValueA(Info.data(), "\\", reinterpret_cast<void**>(&Fixed), &Length));
    const std::string Numbers = std::to_string(HIWORD(Fixed->dwFileVersionMS)) + "." +
                                std::to_string(LOWORD(Fixed->dwFileVersionMS)) + "." +
                                std::to_string(HIWORD(Fixed->dwFileVersionLS));
    EXPECT_EQ(Numbers, KORVEX_VERSION);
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
