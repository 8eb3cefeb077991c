// Files that change, or that are not what their size says, while GetHash
// reads them: every digest it gives belongs to a version of the file, and
// refusing a FIFO leaves its writer waiting.

#include "KnownDigests.h"
#include "NettleOracle.h"
#include "PluginFixture.h"
#include "TestBytes.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <functional>
#include <set>
#include <thread>

namespace {

class ChangingFiles : public PluginFixture {
protected:
    // Calls GetHash on Path while Change runs on another thread, for a bounded
    // time, and gives every distinct result ("" for 0).
    std::set<std::string> HashWhile(const std::string& Path, const std::function<void()>& Change) const {
        std::atomic<bool> Stop = false;
        std::thread Changer([&] {
            while (!Stop) Change();
        });
        std::set<std::string> Seen;
        const auto Deadline = std::chrono::steady_clock::now() + std::chrono::seconds(2);
        for (int Call = 0; Call < 20000 && std::chrono::steady_clock::now() < Deadline; ++Call) Seen.insert(Hash(Path));
        Stop = true;
        Changer.join();
        return Seen;
    }
};

TEST_F(ChangingFiles, SizeZeroWithContentIsRefused) {
    EXPECT_EQ(Hash("/proc/self/status"), "");
    EXPECT_EQ(Hash("/proc/cpuinfo"), "");
}

TEST_F(ChangingFiles, AnEmptyFileThatGrowsIsNeverTheEmptyMessage) {
    const std::string Path = Dir.Write("growing", "");
    const std::set<std::string> Seen = HashWhile(Path, [&] {
        FILE* File = std::fopen(Path.c_str(), "wb");
        std::fputs("abc", File);
        std::fclose(File);
    });
    EXPECT_EQ(Seen.count(EmptyDigest), 0u);
    for (const std::string& Digest : Seen) EXPECT_TRUE(Digest == "" || Digest == NettleDigest("abc")) << Digest;
}

TEST_F(ChangingFiles, AFileReplacedByRenameGivesADigestOfOneVersion) {
    const std::string A(8192, 'A'), B(16384, 'B');
    const std::string Path = Dir.Write("target", A);
    const std::string FromA = Dir.Write("a", A), FromB = Dir.Write("b", B);
    bool NextIsA = false;
    const std::set<std::string> Seen = HashWhile(Path, [&] {
        // Link a fresh copy into place each time, so that the sources stay.
        const std::string& Source = NextIsA ? FromA : FromB;
        const std::string Staged = Path + ".new";
        if (link(Source.c_str(), Staged.c_str()) == 0) rename(Staged.c_str(), Path.c_str());
        NextIsA = !NextIsA;
    });
    const std::set<std::string> Versions = {"", NettleDigest(A), NettleDigest(B)};
    for (const std::string& Digest : Seen)
        EXPECT_EQ(Versions.count(Digest), 1u) << "a digest of no version: " << Digest;
}

TEST_F(ChangingFiles, RefusingAFifoLeavesItsWriterWaiting) {
    const std::string Fifo = Dir.Join("fifo");
    ASSERT_EQ(mkfifo(Fifo.c_str(), 0600), 0);
    const pid_t Writer = fork();
    ASSERT_GE(Writer, 0);
    if (Writer == 0) {
        // Blocks in the open until a reader comes.
        const int Fd = open(Fifo.c_str(), O_WRONLY);
        _exit(Fd >= 0 && write(Fd, "data", 4) == 4 ? 0 : 3);
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    EXPECT_EQ(Hash(Fifo), "");
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    int Status = 0;
    const bool StillWaiting = waitpid(Writer, &Status, WNOHANG) == 0;
    EXPECT_TRUE(StillWaiting) << "the writer was released";
    if (!StillWaiting) return; // and reaped

    // Now take its data, as the reader it was waiting for.
    const int Reader = open(Fifo.c_str(), O_RDONLY);
    ASSERT_GE(Reader, 0);
    char Data[8] = {};
    EXPECT_EQ(read(Reader, Data, sizeof Data), 4);
    close(Reader);
    ASSERT_EQ(waitpid(Writer, &Status, 0), Writer);
    EXPECT_STREQ(Data, "data");
    EXPECT_TRUE(WIFEXITED(Status) && WEXITSTATUS(Status) == 0);
}

} // namespace
