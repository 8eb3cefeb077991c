// Past 4 GiB on Windows: a DLL reads a sparse file of 4 GiB + 5 bytes in
// full, its size from both halves of the file's information and its reads
// past the 32-bit offsets, against the known digest of the same bytes. Built
// for every DLL, so that CTest runs them side by side.

#include "KnownDigests.h"
#include "PluginFixture.h"
#include "WindowsFiles.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(WindowsLargeFile, SparseFilePastFourGibibytesHashesInFull) {
    TempDir Dir;
    const std::string Path = SparseFilePastFourGibibytes(Dir);
    ASSERT_FALSE(Path.empty());
    EXPECT_EQ(HashWith(TestedPlugin.Path, Path), ExpectedDigestOf(TestedPlugin.Algorithm, SparseFileMessage));
}

} // namespace
