// The POSIX file layer under reads that a signal interrupts or that fail
// part-way, and over a file that changes between the opens or while it is
// read. The system's open64 and read are wrapped at link time (--wrap), so the
// real layer runs with these on cue.

#include "CryptoAPI.h"
#include "NettleOracle.h"
#include "TempDir.h"
#include "TestBytes.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdarg>
#include <fcntl.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <fstream>
#include <thread>

namespace {

// Each read call takes one entry off the script: 'i' interrupted, 'f' failed,
// 'g' passes through after the file grows, anything else (or an empty
// script) passes through.
std::atomic<const char*> Script{""};

// A file whose bytes the wrapped calls change, and how: written over in
// place (same inode, same length) just before its second open, or grown.
struct ChangingFile {
    std::string Path, Rewrite;
    int Opens = 0;
};
ChangingFile Changing;

void WriteInPlace(std::ios::openmode Mode, const std::string& Bytes) {
    std::ofstream(Changing.Path, std::ios::binary | Mode) << Bytes;
}

} // namespace

extern "C" int __real_open64(const char* Path, int Flags, ...);

extern "C" int __wrap_open64(const char* Path, int Flags, ...) {
    va_list Args;
    va_start(Args, Flags);
    const mode_t Mode = (Flags & O_CREAT) ? va_arg(Args, mode_t) : 0;
    va_end(Args);
    if (Path == Changing.Path && ++Changing.Opens == 2 && !Changing.Rewrite.empty())
        WriteInPlace(std::ios::trunc, Changing.Rewrite);
    return __real_open64(Path, Flags, Mode);
}

extern "C" ssize_t __real_read(int Fd, void* Buffer, size_t Count);

extern "C" ssize_t __wrap_read(int Fd, void* Buffer, size_t Count) {
    const char* Next = Script.load();
    if (*Next) Script = Next + 1;
    if (*Next == 'g') WriteInPlace(std::ios::app, "more");
    if (*Next == 'i') {
        errno = EINTR;
        return -1;
    }
    if (*Next == 'f') {
        errno = EIO;
        return -1;
    }
    return __real_read(Fd, Buffer, Count);
}

namespace {

TEST(InterruptedReads, RetriedUntilTheDataComes) {
    TempDir Dir;
    const auto Bytes = PseudoRandomBytes(2 * ReadChunkSize + 1808, 5);
    const std::string Path = Dir.Write("f", AsText(Bytes));
    // Three reads in all (two whole pieces and 1808 bytes), each after interruptions.
    Script = "iiipipip";
    HashText Text{};
    ASSERT_EQ(HashFile(AlgGost, Path.c_str(), Text), HashOk);
    EXPECT_EQ(std::string(Text.Chars.data(), Text.Length), NettleDigest(AsText(Bytes)));
    EXPECT_STREQ(Script.load(), "") << "the reads did not meet every interruption";
}

TEST(InterruptedReads, AFailedReadFailsTheFile) {
    TempDir Dir;
    const std::string Path = Dir.Write("f", std::string(2 * ReadChunkSize + 1808, 'x'));
    for (const char* Failing : {"f", "pf", "ipif"}) {
        Script = Failing;
        HashText Text{};
        Text.Chars.fill('#');
        EXPECT_EQ(HashFile(AlgGost, Path.c_str(), Text), HashReadFailed) << Failing;
        EXPECT_EQ(Text.Chars[0], '#') << Failing;
    }
    Script = "";
}

// cp and a shell's > keep the inode: only the change time tells.
TEST(ChangedFiles, RewrittenInPlaceBetweenTheOpensIsRefused) {
    TempDir Dir;
    const std::string Before(3 * ReadChunkSize, 'a'), After(3 * ReadChunkSize, 'b');
    Changing = {Dir.Write("f", Before), After};
    // The rewrite must fall in a later tick of the file system's clock than the file's creation.
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    HashText Text{};
    Text.Chars.fill('#');
    EXPECT_EQ(HashFile(AlgGost, Changing.Path.c_str(), Text), HashReadFailed)
        << "gave " << std::string(Text.Chars.data(), Text.Length) << "; the new bytes' digest is "
        << NettleDigest(After);
    EXPECT_EQ(Changing.Opens, 2);
    Changing = {};
}

TEST(ChangedFiles, GrowingWhileReadGivesTheSizeTakenFirst) {
    TempDir Dir;
    const auto Bytes = PseudoRandomBytes(2 * ReadChunkSize + 1808, 7);
    Changing = {Dir.Write("f", AsText(Bytes)), ""};
    Script = "pg";
    HashText Text{};
    ASSERT_EQ(HashFile(AlgGost, Changing.Path.c_str(), Text), HashOk);
    EXPECT_EQ(std::string(Text.Chars.data(), Text.Length), NettleDigest(AsText(Bytes)));
    EXPECT_STREQ(Script.load(), "");
    Changing = {};
}

} // namespace
