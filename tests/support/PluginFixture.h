#pragma once

// A test with the plug-in under test loaded by path, as the host loads it,
// and a fresh directory for its files.

#include "PluginLoader.h"
#include "PluginUnderTest.h"
#include "TempDir.h"

#include <gtest/gtest.h>

// The digest text of File by a loaded plug-in, of the length that its Init
// gives, or "" when GetHash refuses the file.
inline std::string DigestBy(const LoadedPlugin& Loaded, const std::string& File) {
    char Dest[129] = {};
    const std::int32_t Length = Loaded.Init(nullptr, 0);
    return Length <= 128 && Loaded.GetHash(File.c_str(), Dest, Length) == Length ? Dest : "";
}

// The same by the plug-in at PluginPath, loaded for the call.
inline std::string HashWith(const char* PluginPath, const std::string& File) {
    LoadedPlugin Loaded;
    std::string Error;
    if (!LoadPlugin(PluginPath, Loaded, Error)) return "cannot load: " + Error;
    const std::string Digest = DigestBy(Loaded, File);
    UnloadPlugin(Loaded);
    return Digest;
}

class PluginFixture : public testing::Test {
protected:
    void SetUp() override {
        std::string Error;
        ASSERT_TRUE(LoadPlugin(TestedPlugin.Path, Loaded, Error)) << Error;
    }
    void TearDown() override { UnloadPlugin(Loaded); }

    std::string Hash(const std::string& Path) const { return DigestBy(Loaded, Path); }

    LoadedPlugin Loaded;
    TempDir Dir;
};
