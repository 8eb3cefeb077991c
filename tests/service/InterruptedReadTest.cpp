// The POSIX file layer under reads that a signal interrupts or that fail
// part-way, and over a file that changes just before its open or while it
// is read. The system's open64 and read are wrapped at link time (--wrap), so the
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
#include <fstream>

namespace {

// Each read call takes one entry off the script: 'i' interrupted, 'f' failed,
// 'g' passes through after the file grows, anything else (or an empty
// script) passes through.
std::atomic<const char*> Script{""};

// A file whose bytes the wrapped calls change, and how: written over in
// place (same inode, same length) just before its open, or grown.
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
    if (Path == Changing.Path && ++Changing.Opens == 1 && !Changing.Rewrite.empty())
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

// cp and a shell's > keep the inode: a file rewritten so just before the
// call is hashed in its new version, not in a mix of both.
TEST(ChangedFiles, RewrittenInPlaceJustBeforeTheOpenGivesTheNewBytes) {
    TempDir Dir;
    const std::string Before(3 * ReadChunkSize, 'a');
    for (const std::size_t Length : {3 * ReadChunkSize, ReadChunkSize + 5, 4 * ReadChunkSize}) {
        const std::string After(Length, 'b');
        Changing = {Dir.Write("f", Before), After};
        HashText Text{};
        ASSERT_EQ(HashFile(AlgGost, Changing.Path.c_str(), Text), HashOk) << Length;
        EXPECT_EQ(std::string(Text.Chars.data(), Text.Length), NettleDigest(After)) << Length;
        EXPECT_EQ(Changing.Opens, 1) << Length;
    }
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
