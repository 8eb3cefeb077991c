// Past 4 GiB on Windows: a DLL reads a sparse file of 4 GiB + 5 bytes in
// full, its size from both halves of the file's information and its reads
// past the 32-bit offsets, against nettle's digest of the same bytes. One
// test a DLL, so that CTest runs them side by side.

#include "PluginFixture.h"
#include "WindowsFiles.h"

#include <gtest/gtest.h>

#include <string>

namespace {

struct LargeFileCase {
    const char* Name;
    const char* Dll;
    const char* Digest; // nettle's, computed once
};

class WindowsLargeFile : public testing::TestWithParam<LargeFileCase> {};

TEST_P(WindowsLargeFile, SparseFilePastFourGibibytesHashesInFull) {
    TempDir Dir;
    const std::string Path = SparseFilePastFourGibibytes(Dir);
    ASSERT_FALSE(Path.empty());
    EXPECT_EQ(HashWith(GetParam().Dll, Path), GetParam().Digest);
}

INSTANTIATE_TEST_SUITE_P(
    Dlls, WindowsLargeFile,
    testing::Values(LargeFileCase{"GOST", KORVEX_GOST_DLL,
                                  "98b8174302e57a5150ad48d4b37bbf8abdfcd08b6af61a380c92856412063e07"},
                    LargeFileCase{"CryptoPro", KORVEX_GOST_CRYPTOPRO_DLL,
                                  "c6eaa3370cd3d5ddcf92649d2fc0d35ef174d458b3cf120544acb28043cd3ae4"},
                    LargeFileCase{"Streebog256", KORVEX_GOST2012_256_DLL,
                                  "b2fae681d160adf9a81a4abb9f3bfdf7618dcdf891f284937f1b331880ad9be3"},
                    LargeFileCase{"Streebog512", KORVEX_GOST2012_512_DLL,
                                  "2d25e14a7b0e957469d37628e4b72bcc1ea172364b381ba0ce075cf6ed7061bb"
                                  "5f77b746765bd65826597eec013b907f06626188bb68c858cbb1583c1850bf3c"}),
    [](const testing::TestParamInfo<LargeFileCase>& Info) { return std::string(Info.param.Name); });

} // namespace
