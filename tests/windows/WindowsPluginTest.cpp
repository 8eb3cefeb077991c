// What only the Windows DLL can show: share modes, non-disk handles, and the
// paths that name devices.

#include "CountedOpens.h"
#include "PluginFixture.h"
#include "WindowsFiles.h"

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

// cp and a shell's > keep the file and its length: a file rewritten so just
// before the call is hashed in its new version, not in a mix of both.
TEST_F(WindowsPluginTest, RewrittenInPlaceJustBeforeTheOpenGivesTheNewBytes) {
    ASSERT_TRUE(CountOpens(Loaded.Library));
    const std::string After(3 * 65536, 'b');
    const std::string Path = Dir.Write("rewritten", std::string(3 * 65536, 'a'));
    const std::string Want = PluginFixture::Hash(Dir.Write("after", After));
    ASSERT_NE(Want, "");
    const OpenCounts Before = CountedOpens();
    RewriteBeforeNextOpen(Path, After);
    EXPECT_EQ(PluginFixture::Hash(Path), Want);
    EXPECT_EQ(CountedOpens().Ansi - Before.Ansi, 1) << "the rewrite did not fall before the one open";
}

TEST_F(WindowsPluginTest, DevicesAreRefusedWithoutBeingOpened) {
    ASSERT_TRUE(CountOpens(Loaded.Library));
    const char PipeName[] = "\\\\.\\pipe\\korvex-test-pipe";
    // Not waiting: connecting reports at once whether a client has opened it.
    const HANDLE Pipe =
        CreateNamedPipeA(PipeName, PIPE_ACCESS_OUTBOUND, PIPE_TYPE_BYTE | PIPE_NOWAIT, 1, 4096, 4096, 0, nullptr);
    ASSERT_NE(Pipe, INVALID_HANDLE_VALUE);
    const std::string Folder = Dir.Path.string();
    // clang-format off
    for (const std::string& Path : std::vector<std::string>{
             "CON", "NUL", "COM1", "nul.txt", "Con", "lpt9.log", "AUX .c", "prn.tar.gz", Folder + "\\com3", "C:NUL",
             "COM5:", "LPT5:", "com5:", "COM5 :", "COM5:.txt", Folder + "\\COM5:", "NUL:", "CON:", "CONIN$",
             "conout$", "CONIN$.txt", "COM\xb9", "lpt\xb2", "COM\xb3.log", Folder + "\\LPT\xb9:",
             "//./pipe/korvex-test-pipe", "\\\\?\\pipe\\korvex-test-pipe", "\\??\\pipe\\korvex-test-pipe",
             "\\\\?\\GLOBALROOT\\Device\\NamedPipe\\korvex-test-pipe", PipeName,
             // Volumes themselves, not files on them.
             "\\\\?\\C:", "\\??\\C:", "\\\\?\\z:", "\\\\?\\Volume{00000000-0000-0000-0000-000000000000}",
             "\\??\\volume{00000000-0000-0000-0000-000000000000}", "\\\\?\\GLOBALROOT\\Device\\HarddiskVolume1",
             "\\\\?\\UNC\\",
             // A prefix with a slash in it is taken as a parsed one, where NUL is
             // the device; Windows may open a file for some of these.
             "\\/?\\" + Folder + "\\nul", "/\\?\\" + Folder + "\\nul", "//?/" + Folder + "/nul",
             "\\\\?/" + Folder + "\\nul", "//?/" + Folder + "\\nul"}) {
        // clang-format on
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

// A folder is no file, and a volume's root is its volume: opening either
// only to refuse it would open the volume's device. The attribute query says
// what they are before the open, on either route.
TEST_F(WindowsPluginTest, FoldersAndVolumeRootsAreRefusedWithoutBeingOpened) {
    ASSERT_TRUE(CountOpens(Loaded.Library));
    const std::string Folder = Dir.Path.string(), Long = NestedFolders(Dir, 300);
    ASSERT_FALSE(Long.empty());
    std::vector<std::string> Paths = {Folder,           Folder + "\\", "\\\\?\\" + Folder, Long,
                                      "\\\\?\\" + Long, "C:\\",        "\\\\?\\C:\\",      "\\??\\C:\\"};
    char Volume[MAX_PATH];
    ASSERT_TRUE(GetVolumeNameForVolumeMountPointA("C:\\", Volume, MAX_PATH)) << GetLastError();
    Paths.push_back(Volume); // \\?\Volume{GUID}\, the root of C:
    for (const std::string& Path : Paths) {
        const OpenCounts Before = CountedOpens();
        std::array<char, 65> Dest;
        Dest.fill('#');
        EXPECT_EQ(Hash(Path, Dest), 0) << Path;
        EXPECT_EQ(Dest[0], '#') << Path;
        EXPECT_TRUE(CountedOpens() == Before) << Path << " was opened";
    }
}

// Wine reaches its host system's files through a drive, its devices and
// FIFOs too: they are refused before any open, as Windows's own devices are.
TEST_F(WindowsPluginTest, HostSystemDevicesUnderWineAreRefusedWithoutBeingOpened) {
    if (!GetProcAddress(GetModuleHandleA("ntdll.dll"), "wine_get_version")) GTEST_SKIP() << "not under Wine";
    const DWORD Dev = GetFileAttributesA("Z:\\dev");
    if (Dev == INVALID_FILE_ATTRIBUTES || !(Dev & FILE_ATTRIBUTE_DIRECTORY))
        GTEST_SKIP() << "Z: is not the host system's root";
    ASSERT_TRUE(CountOpens(Loaded.Library));
    for (const char* Path : {"Z:\\dev\\null", "Z:\\dev\\zero", "z:/dev/zero", "\\\\?\\Z:\\dev\\null"}) {
        std::array<char, 65> Dest;
        Dest.fill('#');
        EXPECT_EQ(Hash(Path, Dest), 0) << Path;
        EXPECT_TRUE(CountedOpens() == OpenCounts{}) << Path << " was opened";
    }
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

// Behind \\?\ or \??\ Windows parses nothing, device names included: these
// are files in their folder. Without the prefix they stay devices, unopened.
TEST_F(WindowsPluginTest, UnparsedDeviceNamesAreFilesInTheirFolder) {
    ASSERT_TRUE(CountOpens(Loaded.Library));
    const std::string Folder = Dir.Path.string();
    for (const char* Name : {"nul", "COM1.txt", "AUX.tar.gz", "conin$"}) {
        const std::string Path = Folder + "\\" + Name;
        ASSERT_TRUE(WriteNewFile(Path, "abc")) << Name;
        std::array<char, 65> Dest;
        for (const char* Prefix : {"\\\\?\\", "\\??\\"}) EXPECT_EQ(Hash(Prefix + Path, Dest), 64) << Prefix << Path;
        const OpenCounts Before = CountedOpens();
        EXPECT_EQ(Hash(Path, Dest), 0) << Path;
        EXPECT_TRUE(CountedOpens() == Before) << Path << " was opened";
        // Only by its unparsed name can the file go: by its plain one the
        // folder's removal would open the device.
        EXPECT_TRUE(DeleteUnparsed(Path)) << Path;
    }
}

// UNC\ and Volume{ after the raw prefixes are names of Windows's own, taken
// in any case: such a path is opened as a file, not refused as a device.
TEST_F(WindowsPluginTest, RawUncAndVolumePathsInAnyCaseAreOpened) {
    ASSERT_TRUE(CountOpens(Loaded.Library));
    for (const char* Path :
         {"\\\\?\\unc\\korvex-no-server\\share\\f", "\\??\\Unc\\korvex-no-server\\share\\f",
          "\\\\?\\UNC\\korvex-no-server\\share\\f", "\\\\?\\volume{00000000-0000-0000-0000-000000000000}\\f"}) {
        const OpenCounts Before = CountedOpens();
        std::array<char, 65> Dest;
        EXPECT_EQ(Hash(Path, Dest), 0) << Path;
        EXPECT_EQ(CountedOpens().Ansi, Before.Ansi + 1) << Path << " was refused unopened";
    }
}

} // namespace
