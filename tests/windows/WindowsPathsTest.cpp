// Paths as a careless or hostile host may pass them to the DLL: short ones
// that end at the edge of readable memory, unparsed \\?\ ones that must not
// be rewritten on any route, and full forms either side of MAX_PATH.

#include "CountedOpens.h"
#include "PluginFixture.h"
#include "TestBytes.h"
#include "WindowsFiles.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

class WindowsPaths : public PluginFixture {};

// Every string of up to Length characters over Alphabet.
std::vector<std::string> AllStrings(const std::string& Alphabet, std::size_t Length) {
    std::vector<std::string> All = {""}, Last = {""};
    for (std::size_t n = 0; n < Length; ++n) {
        std::vector<std::string> Next;
        for (const std::string& Stem : Last)
            for (char C : Alphabet) Next.push_back(Stem + C);
        All.insert(All.end(), Next.begin(), Next.end());
        Last = Next;
    }
    return All;
}

// Nothing past a path's zero byte is read: each path ends right before a
// page that may not be touched, as under a page heap.
TEST_F(WindowsPaths, ShortPathsAtTheEndOfReadableMemoryAreReadNoFurther) {
    SYSTEM_INFO System;
    GetSystemInfo(&System);
    const DWORD Page = System.dwPageSize;
    auto* Pages = static_cast<char*>(VirtualAlloc(nullptr, 2 * Page, MEM_RESERVE | MEM_COMMIT, PAGE_READWRITE));
    ASSERT_NE(Pages, nullptr);
    DWORD Old;
    ASSERT_TRUE(VirtualProtect(Pages + Page, Page, PAGE_NOACCESS, &Old));
    // In an empty folder none of these names a file, relative or not.
    char Saved[MAX_PATH];
    ASSERT_GT(GetCurrentDirectoryA(MAX_PATH, Saved), 0u);
    ASSERT_TRUE(SetCurrentDirectoryA(Dir.Path.string().c_str()));
    std::vector<std::string> Paths = AllStrings("\\/?.C:", 4);
    for (const char* Odd : {"\\\\.", "\\\\?", "\\??", "//?", "\\\\?\\C", "\\\\?\\C:", "\\\\?\\UNC",
                            "\\\\.\\C:", "C:NUL", "NUL", "COM1:", "CONIN$", "\\\\?\\Volume{"})
        Paths.push_back(Odd);
    for (const std::string& Path : Paths) {
        char* At = Pages + Page - Path.size() - 1;
        std::memcpy(At, Path.c_str(), Path.size() + 1);
        char Dest[65];
        Dest[0] = '#';
        EXPECT_EQ(Loaded.GetHash(At, Dest, 64), 0) << Path;
        EXPECT_EQ(Dest[0], '#') << Path;
    }
    SetCurrentDirectoryA(Saved);
    VirtualFree(Pages, 0, MEM_RELEASE);
}

// After \\?\ or \??\ Windows parses nothing: a trailing dot or space stays
// part of the name, and ".." and "/" are no separators. A path longer than
// MAX_PATH must mean the same as a short one, so the folders below hold
// files whose names differ only by the trailing dot or space, each with
// bytes of its own.
TEST_F(WindowsPaths, UnparsedPathsMeanTheSameAtEveryLength) {
    const std::string Short = Dir.Join("s"), Long = NestedFolders(Dir, 300);
    ASSERT_FALSE(Long.empty());
    ASSERT_TRUE(MakeFolder(Short));
    const std::string Names[] = {"abcT", "abcT.", "abcT "};
    for (const std::string& Folder : {Short, Long}) {
        ASSERT_TRUE(MakeFolder(Folder + "\\x"));
        for (std::size_t i = 0; i < 3; ++i)
            ASSERT_TRUE(WriteNewFile(Folder + "\\" + Names[i], AsText(FileVectorBytes(FileVectors[i])))) << Names[i];
    }
    struct Case {
        const char* Suffix;
        const char* Digest; // what the name means, or nullptr where only agreement is asked
    };
    const Case Cases[] = {
        {"\\abcT", FileVectors[0].Digest},
        {"\\abcT.", FileVectors[1].Digest},
        {"\\abcT ", FileVectors[2].Digest},
        {"\\x\\..\\abcT", nullptr},
        {"\\.\\abcT", nullptr},
        {"/abcT", nullptr},
    };
    for (const char* Prefix : {"\\\\?\\", "\\??\\"})
        for (const Case& C : Cases) {
            const std::string ShortPath = Prefix + Short + C.Suffix, LongPath = Prefix + Long + C.Suffix;
            ASSERT_LT(ShortPath.size(), std::size_t(MAX_PATH));
            ASSERT_GT(LongPath.size(), std::size_t(MAX_PATH));
            const std::string ShortDigest = Hash(ShortPath);
            EXPECT_EQ(Hash(LongPath), ShortDigest) << LongPath;
            if (C.Digest) {
                EXPECT_EQ(ShortDigest, C.Digest) << ShortPath;
            }
        }
}

// The route changes where the path reaches MAX_PATH, a full form or an
// unparsed one: each length on either side opens, through the ANSI API below
// it and the wide one from it.
TEST_F(WindowsPaths, PathsAroundMaxPathOpenByTheirRoute) {
    ASSERT_TRUE(CountOpens(Loaded.Library));
    const std::string Folder = NestedFolders(Dir, 200);
    ASSERT_FALSE(Folder.empty());
    ASSERT_LT(Folder.size(), 240u);
    const FileVector& Vector = FileVectors[3];
    for (const std::string Prefix : {"", "\\\\?\\"})
        for (std::size_t Length = 250; Length <= 275; ++Length) {
            const std::string File =
                Folder + "\\" + std::string(Length - Prefix.size() - Folder.size() - 1, Prefix.empty() ? 'n' : 'p');
            const std::string Path = Prefix + File;
            ASSERT_EQ(Path.size(), Length);
            ASSERT_TRUE(WriteNewFile(File, AsText(FileVectorBytes(Vector)))) << Length;
            OpenCounts Want = CountedOpens();
            // One open, which takes the size and reads.
            ++(Length < MAX_PATH ? Want.Ansi : Want.Wide);
            EXPECT_EQ(Hash(Path), Vector.Digest) << Path.size() << " characters: " << Path;
            EXPECT_TRUE(CountedOpens() == Want) << Path.size() << " characters took the other route: " << Path;
        }
}

// A long path takes one prefix: \\server\share the \\?\UNC\ one, not the
// plain one before its two backslashes; //?/, whose full form has it, none.
TEST_F(WindowsPaths, LongPathsTakeOnePrefix) {
    ASSERT_TRUE(CountOpens(Loaded.Library));
    const std::string Name = "\\\\korvex-no-server\\share\\" + std::string(280, 'u') + ".txt";
    EXPECT_EQ(Hash(Name), "");
    EXPECT_EQ(LastWideName(), L"\\\\?\\UNC\\korvex-no-server\\share\\" + std::wstring(280, L'u') + L".txt");
    const std::string Forward = "//?/C:/korvex-none/" + std::string(280, 'f') + ".txt";
    EXPECT_EQ(Hash(Forward), "");
    EXPECT_EQ(LastWideName(), L"\\\\?\\C:\\korvex-none\\" + std::wstring(280, L'f') + L".txt");
}

} // namespace
