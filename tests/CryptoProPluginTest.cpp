// The CryptoPro parameter set's plug-in, loaded by path as the host loads
// it: its name, its digests of files, and on Windows its version resource.

#include "KnownDigests.h"
#include "PluginFixture.h"
#include "TestBytes.h"
#if defined(_WIN32)
#include "VersionResource.h"
#endif

#include <gtest/gtest.h>

#include <string>

namespace {

class CryptoProPlugin : public PluginFixture {};

TEST_F(CryptoProPlugin, InitNamesTheParameterSet) {
    // Init is told 31 of the 32 zeroed bytes, so the last one stays zero and ends the string if
    // Init keeps to its limit.
    char Name[32] = {};
    EXPECT_EQ(Loaded.Init(Name, 31), 64);
    EXPECT_STREQ(Name, "GOST-CryptoPro");
}

TEST_F(CryptoProPlugin, DigestsFilesOfEverySizeAroundTheBoundaries) {
    // Each file is named by its size, so no vector overwrites another's file.
    for (const auto& Vector : FileVectors)
        EXPECT_EQ(Hash(Dir.Write(std::to_string(Vector.Size), AsText(FileVectorBytes(Vector)))), Vector.CryptoProDigest)
            << Vector.Size;
}

TEST_F(CryptoProPlugin, PublishedDigestsOfFiles) {
    // The same name is written anew each time, so a result remembered by path would fail here.
    for (const auto& [Message, Expected] : CryptoProDigests)
        EXPECT_EQ(Hash(Dir.Write("f", Message)), Expected) << Message.substr(0, 60);
    // The empty message does have a digest in this parameter set, but for a file the plug-in gives
    // none.
    EXPECT_EQ(Hash(Dir.Write("empty", "")), "") << "an empty file is refused, as by the test set's plug-in";
}

#if defined(_WIN32)
TEST_F(CryptoProPlugin, VersionResourceNamesTheRelease) {
    EXPECT_EQ(VersionString(KORVEX_PLUGIN_PATH, "FileVersion"), KORVEX_VERSION);
    EXPECT_EQ(VersionString(KORVEX_PLUGIN_PATH, "FileDescription"), KORVEX_CRYPTOPRO_DESCRIPTION);
    EXPECT_EQ(VersionString(KORVEX_PLUGIN_PATH, "OriginalFilename"), "Korvex_GOST_CryptoPro.dll");
    // The resource holds its version twice, as text and as numbers; both are held to one constant
    // so that they cannot drift apart.
    EXPECT_EQ(FixedFileVersion(KORVEX_PLUGIN_PATH), KORVEX_VERSION);
}
#endif

} // namespace
