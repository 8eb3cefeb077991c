// Paths that a hostile or careless host may pass to GetHash: each returns 0
// at once, leaves Dest alone and leaves no descriptor open, while symlinks to
// files and names that are not UTF-8 still hash what they name.

#include "KnownDigests.h"
#include "PluginFixture.h"
#include "PosixFiles.h"

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <chrono>
#include <filesystem>

namespace {

class HostilePaths : public PluginFixture {
protected:
    // GetHash must refuse Path promptly, without touching Dest or leaking a descriptor.
    void ExpectRefused(const std::string& Path, const std::string& Label) const {
        std::array<char, 65> Dest;
        Dest.fill('#');
        const std::size_t Before = OpenDescriptors();
        const auto Start = std::chrono::steady_clock::now();
        EXPECT_EQ(Loaded.GetHash(Path.c_str(), Dest.data(), 64), 0) << Label;
        EXPECT_LT(std::chrono::steady_clock::now() - Start, std::chrono::seconds(5)) << Label << " blocked";
        EXPECT_TRUE(std::all_of(Dest.begin(), Dest.end(), [](char C) { return C == '#'; })) << Label;
        EXPECT_EQ(OpenDescriptors(), Before) << Label << " left a descriptor open";
    }
};

TEST_F(HostilePaths, OddNamesAreRefused) {
    ExpectRefused("", "the empty name");
    ExpectRefused(std::string(100000, 'a'), "a name of 100,000 characters");
    ExpectRefused(Dir.Join("missing-\xff\xfe\xc0"), "a missing name that is not UTF-8");
    std::array<char, 65> Dest;
    Dest.fill('#');
    EXPECT_EQ(Loaded.GetHash(nullptr, Dest.data(), 64), 0);
    EXPECT_EQ(Dest[0], '#');
}

TEST_F(HostilePaths, WhatIsNotARegularFileIsRefused) {
    const SpecialFiles Special(Dir);
    ExpectRefused(Dir.Path.string(), "a directory");
    ExpectRefused(Special.Fifo, "a FIFO with no writer");
    ExpectRefused("/dev/zero", "/dev/zero");
    ExpectRefused(Special.Socket, "a Unix socket");
}

TEST_F(HostilePaths, StandardInputThatIsAPipeIsRefused) {
    int Pipe[2];
    ASSERT_EQ(pipe(Pipe), 0);
    const pid_t Child = fork();
    ASSERT_GE(Child, 0);
    if (Child == 0) {
        dup2(Pipe[0], 0);
        char Dest[65] = "#";
        // The write end stays open, so a read would wait for ever.
        _exit(Loaded.GetHash("/dev/stdin", Dest, 64) == 0 && Dest[0] == '#' ? 0 : 1);
    }
    int Status = 0;
    for (int Waited = 0; Waited < 500 && waitpid(Child, &Status, WNOHANG) == 0; ++Waited) usleep(10000);
    if (kill(Child, 0) == 0) {
        kill(Child, SIGKILL);
        waitpid(Child, &Status, 0);
        FAIL() << "GetHash blocked on a pipe";
    }
    close(Pipe[0]);
    close(Pipe[1]);
    EXPECT_TRUE(WIFEXITED(Status) && WEXITSTATUS(Status) == 0);
}

TEST_F(HostilePaths, SymlinksFollowToFilesAndFailOtherwise) {
    const std::string Target = Dir.Write("target", "abc");
    std::filesystem::create_symlink(Target, Dir.Join("link"));
    std::filesystem::create_symlink(Dir.Join("nowhere"), Dir.Join("dangling"));
    std::filesystem::create_symlink(Dir.Join("loop-b"), Dir.Join("loop-a"));
    std::filesystem::create_symlink(Dir.Join("loop-a"), Dir.Join("loop-b"));
    EXPECT_EQ(Hash(Dir.Join("link")), AbcDigest);
    ExpectRefused(Dir.Join("dangling"), "a dangling symlink");
    ExpectRefused(Dir.Join("loop-a"), "a symlink loop");
}

TEST_F(HostilePaths, NamesThatAreNotUtf8ReachTheSystemAsTheyAre) {
    EXPECT_EQ(Hash(Dir.Write("latin1-\xe9\xff", "abc")), AbcDigest);
}

} // namespace
