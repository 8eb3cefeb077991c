// The POSIX file layer under reads that a signal interrupts, or that fail
// part-way. The system's read is wrapped at link time (--wrap=read), so the
// real layer runs with faults on cue.

#include "CryptoAPI.h"
#include "NettleOracle.h"
#include "TempDir.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <unistd.h>

#include <atomic>

namespace {

// Each read call takes one entry off the script: 'i' interrupted, 'f' failed,
// anything else (or an empty script) passes through.
std::atomic<const char*> Script{""};

} // namespace

extern "C" ssize_t __real_read(int Fd, void* Buffer, size_t Count);

extern "C" ssize_t __wrap_read(int Fd, void* Buffer, size_t Count) {
    const char* Next = Script.load();
    if (*Next) Script = Next + 1;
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
    DigestText Text;
    ASSERT_EQ(HashFile(AlgGost, Path.c_str(), Text), HashOk);
    EXPECT_EQ(std::string(Text.begin(), Text.end()), NettleDigest(AsText(Bytes)));
    EXPECT_STREQ(Script.load(), "") << "the reads did not meet every interruption";
}

TEST(InterruptedReads, AFailedReadFailsTheFile) {
    TempDir Dir;
    const std::string Path = Dir.Write("f", std::string(2 * ReadChunkSize + 1808, 'x'));
    for (const char* Failing : {"f", "pf", "ipif"}) {
        Script = Failing;
        DigestText Text;
        Text.fill('#');
        EXPECT_EQ(HashFile(AlgGost, Path.c_str(), Text), HashReadFailed) << Failing;
        EXPECT_EQ(Text[0], '#') << Failing;
    }
    Script = "";
}

} // namespace
