#pragma once

// The plug-in that this test program is built for, from its row of the
// family's table: every test names the plug-in under test this one way.

#include <cstdint>

struct PluginUnderTest {
    const char* Path;        // the built library
    const char* InitName;    // what its Init gives
    std::int32_t TextLength; // the digest text's length
    const char* FileName;    // the library's name, without the extension
    const char* Description; // its version resource's
    const char* Algorithm;   // its engine/set, by which its known digests are kept
};

inline constexpr PluginUnderTest TestedPlugin = {KORVEX_TEST_PLUGIN_PATH,        KORVEX_TEST_PLUGIN_NAME,
                                                 KORVEX_TEST_PLUGIN_TEXT_LENGTH, KORVEX_TEST_PLUGIN_FILE,
                                                 KORVEX_TEST_PLUGIN_DESCRIPTION, KORVEX_TEST_PLUGIN_ALGORITHM};
