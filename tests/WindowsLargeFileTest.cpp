// Past 4 GiB on Windows: a DLL reads a sparse file of 4 GiB + 5 bytes in
// full, its size from both halves of the file's information and its reads
// past the 32-bit offsets, against nettle's digest of the same bytes. One
// test a DLL, so that CTest runs them side by side.

#include "KnownDigests.h"
#include "PluginFixture.h"
#include "WindowsFiles.h"

#include <gtest/gtest.h>

#include <string>

namespace {

struct LargeFileCase {
    const char* Name;
    const char* Dll;
    const char* InitName;
};

class WindowsLargeFile : public testing::TestWithParam<LargeFileCase> {};

TEST_P(WindowsLargeFile, SparseFilePastFourGibibytesHashesInFull) {
    TempDir Dir;
    const std::string Path = SparseFilePastFourGibibytes(Dir);
    ASSERT_FALSE(Path.empty());
    EXPECT_EQ(HashWith(GetParam().Dll, Path), KnownDigestOf(GetParam().InitName, SparseFileMessage));
}

INSTANTIATE_TEST_SUITE_P(Dlls, WindowsLargeFile,
                         testing::Values(LargeFileCase{"GOST", KORVEX_GOST_DLL, "GOST"},
                                         LargeFileCase{"CryptoPro", KORVEX_GOST_CRYPTOPRO_DLL, "GOST-CryptoPro"},
                                         LargeFileCase{"Streebog256", KORVEX_GOST2012_256_DLL, "GOST-2012-256"},
                                         LargeFileCase{"Streebog512", KORVEX_GOST2012_512_DLL, "GOST-2012-512"}),
                         [](const testing::TestParamInfo<LargeFileCase>& Info) {
                             return std::string(Info.param.Name);
                         });

} // namespace
