#pragma once

// A test with the built plug-in loaded by path, as the host loads it, and a
// fresh directory for its files.

#include "PluginLoader.h"
#include "TempDir.h"

#include <gtest/gtest.h>

class PluginFixture : public testing::Test {
protected:
    void SetUp() override {
        std::string Error;
        ASSERT_TRUE(LoadPlugin(KORVEX_PLUGIN_PATH, Loaded, Error)) << Error;
    }
    void TearDown() override { UnloadPlugin(Loaded); }

    Plugin Loaded;
    TempDir Dir;
};
