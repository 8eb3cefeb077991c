// A GOST R 34.11-2012 plug-in, of the digest size KORVEX_STREEBOG_BITS,
// loaded by path as the host loads it: its name, its digests of files around
// the read boundaries, its refusals, MaxLen over a text of 64 or 128
// characters, and on Windows its version resource.

#include "FloatingPoint.h"
#include "KnownDigests.h"
#include "PluginFixture.h"
#include "TestBytes.h"
#if defined(_WIN32)
#include "VersionResource.h"
#endif

#include <gtest/gtest.h>

#include <climits>
#include <filesystem>
#include <string>

namespace {

constexpr bool Long = KORVEX_STREEBOG_BITS == 512;
constexpr std::int32_t TextLength = Long ? 128 : 64;

class StreebogPlugin : public PluginFixture {};

TEST_F(StreebogPlugin, InitGivesTheNameAndTheTextLength) {
    char Name[32] = {};
    EXPECT_EQ(Loaded.Init(Name, 31), TextLength);
    EXPECT_STREQ(Name, Long ? "GOST-2012-512" : "GOST-2012-256");
}

TEST_F(StreebogPlugin, DigestsFilesOfEverySizeAroundTheBoundaries) {
    for (const auto& Vector : FileVectors)
        EXPECT_EQ(Hash(Dir.Write(std::to_string(Vector.Size), AsText(FileVectorBytes(Vector)))),
                  Long ? Vector.Streebog512Digest : Vector.Streebog256Digest)
            << Vector.Size;
}

TEST_F(StreebogPlugin, PublishedDigestsOfFilesAndRefusals) {
    for (const auto& Known : StreebogDigests) {
        if (Known.Message.empty()) continue; // an empty file is refused
        EXPECT_EQ(Hash(Dir.Write("f", Known.Message)), Long ? Known.Of512 : Known.Of256)
            << Known.Message.size() << " bytes";
    }
    // The abc file stays for the null-pointer cases below.
    Dir.Write("abc", "abc");
    std::filesystem::create_directory(Dir.Join("subdir"));
    for (const std::string& Path : {Dir.Write("empty", ""), Dir.Join("missing"), Dir.Join("subdir")})
        EXPECT_EQ(Hash(Path), "") << Path;
    char Dest[130];
    EXPECT_EQ(Loaded.GetHash(nullptr, Dest, TextLength), 0);
    EXPECT_EQ(Loaded.GetHash(Dir.Join("abc").c_str(), nullptr, TextLength), 0);
}

// The text is cut to MaxLen, taken as unsigned, then a zero byte.
TEST_F(StreebogPlugin, MaxLenCutsTheText) {
    const std::string File = Dir.Write("abc", "abc"), Whole = Hash(File);
    ASSERT_EQ(Whole.size(), std::size_t(TextLength));
    for (const std::int32_t MaxLen : {TextLength, TextLength + 1, 64, 63, 1, -1, INT_MIN}) {
        char Dest[130];
        std::fill(std::begin(Dest), std::end(Dest), '#');
        const std::int32_t Expected = MaxLen < 0 || MaxLen > TextLength ? TextLength : MaxLen;
        EXPECT_EQ(Loaded.GetHash(File.c_str(), Dest, MaxLen), Expected) << MaxLen;
        EXPECT_EQ(std::string(Dest), Whole.substr(0, std::size_t(Expected))) << MaxLen;
        EXPECT_EQ(Dest[Expected + 1], '#') << MaxLen << ": written past the zero byte";
    }
}

// The MMX path shares its registers with the x87 unit, where a 32-bit host
// does its floating point: a call must leave that unit as it found it.
TEST_F(StreebogPlugin, FloatingPointWorksAfterACall) {
    const std::string File = Dir.Write("f", std::string(1000, 'x'));
    ASSERT_EQ(Hash(File).size(), std::size_t(TextLength));
    EXPECT_TRUE(X87ArithmeticWorks());
}

#if defined(_WIN32)
TEST_F(StreebogPlugin, VersionResourceNamesTheRelease) {
    const std::string Name = Long ? "Korvex_GOST2012_512.dll" : "Korvex_GOST2012_256.dll";
    EXPECT_EQ(VersionString(KORVEX_PLUGIN_PATH, "FileVersion"), KORVEX_VERSION);
    EXPECT_EQ(VersionString(KORVEX_PLUGIN_PATH, "FileDescription"), KORVEX_STREEBOG_DESCRIPTION);
    EXPECT_EQ(VersionString(KORVEX_PLUGIN_PATH, "OriginalFilename"), Name);
    EXPECT_EQ(FixedFileVersion(KORVEX_PLUGIN_PATH), KORVEX_VERSION);
}
#endif

} // namespace
