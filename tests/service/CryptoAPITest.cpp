/*
 * Checks the hashing service at three levels: a session that is started, fed and finished, a whole
 * file hashed in one call, and the file layer's handle beneath it. Successful digests are compared
 * with nettle's. Refused calls must give their exact code and leave the caller's text equal to
 * Untouched, so both the order of the service's checks and its silence on failure are fixed here.
 */
#include "CryptoAPI.h"
#include "FileIO.h"
#include "NettleOracle.h"
#include "PosixFiles.h"
#include "TempDir.h"
#include "TestBytes.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>

namespace {

// Goes by Length, so the result does not depend on a zero byte after the digest.
std::string AsString(const HashText& Text) { return {Text.Chars.data(), Text.Length}; }

// No hex digest contains '#', so a failing call that writes even one digit into a copy of this no
// longer compares equal.
const HashText Untouched = [] {
    HashText Text;
    Text.Chars.fill('#');
    Text.Length = 0;
    return Text;
}();

TEST(HashSession, CodesFollowTheLifecycle) {
    HashText Text = Untouched;
    EXPECT_EQ(HashStart(nullptr, AlgGost), HashNoSession);
    EXPECT_EQ(HashFeed(nullptr, "x", 1), HashNoSession);
    EXPECT_EQ(HashFinish(nullptr, Text), HashNoSession);

    // A zeroed session has neither a context nor an accepted identifier, so the code returned
    // shows which of the two each call looks at first.
    HashSession Empty{};
    EXPECT_EQ(HashFeed(&Empty, "x", 1), HashNoContext);
    EXPECT_EQ(HashFinish(&Empty, Text), HashBadAlgorithm);

    HashSession Rejected{};
    EXPECT_EQ(HashStart(&Rejected, 264), HashBadAlgorithm);
    EXPECT_EQ(Rejected.AlgId, 264) << "a rejected identifier stays recorded";
    EXPECT_EQ(Rejected.Context, nullptr);
    // Both wrong: feeding checks the context first, finishing the identifier first.
    EXPECT_EQ(HashFeed(&Rejected, "x", 1), HashNoContext);
    EXPECT_EQ(HashFinish(&Rejected, Text), HashBadAlgorithm);
    EXPECT_EQ(Text, Untouched);

    HashSession Open{};
    ASSERT_EQ(HashStart(&Open, AlgGost), HashOk);
    EXPECT_EQ(HashFeed(&Open, "ab", 2), HashOk);
    EXPECT_EQ(HashFeed(&Open, "c", 1), HashOk);
    ASSERT_EQ(HashFinish(&Open, Text), HashOk);
    EXPECT_EQ(AsString(Text), NettleDigest("abc"));
    // Finishing clears the context but leaves the identifier valid, which is why both calls below
    // answer HashNoContext, and a second finish cannot give a digest again.
    EXPECT_EQ(Open.Context, nullptr);

    HashText After = Untouched;
    EXPECT_EQ(HashFeed(&Open, "x", 1), HashNoContext);
    EXPECT_EQ(HashFinish(&Open, After), HashNoContext);
    EXPECT_EQ(After, Untouched);
}

TEST(HashSession, WrongIdentifierOnAnOpenContext) {
    HashSession Session{};
    ASSERT_EQ(HashStart(&Session, AlgGost), HashOk);
    // Spoils only the identifier while the context stays open. Both calls must refuse without
    // giving up the context, or the finish after the identifier is restored could not succeed.
    Session.AlgId = 1;
    HashText Text = Untouched;
    EXPECT_EQ(HashFeed(&Session, "x", 1), HashBadAlgorithm);
    EXPECT_EQ(HashFinish(&Session, Text), HashBadAlgorithm);
    EXPECT_EQ(Text, Untouched);
    Session.AlgId = AlgGost;
    EXPECT_EQ(HashFinish(&Session, Text), HashOk);
}

std::int32_t HashCode(const std::string& Path, HashText& Text) { return HashFile(AlgGost, Path.c_str(), Text); }

TEST(HashFile, DigestsFilesAcrossReadChunks) {
    TempDir Dir;
    // Sizes lie one below, at and one above 32 bytes and the read chunk. The last, 3 * 65536 +
    // 100000 = 296608, takes four full chunks and 34464 bytes more.
    for (std::size_t Size : {std::size_t(1), std::size_t(31), std::size_t(32), std::size_t(33), std::size_t(4096),
                             std::size_t(ReadChunkSize - 1), std::size_t(ReadChunkSize), std::size_t(ReadChunkSize + 1),
                             std::size_t(2 * ReadChunkSize), std::size_t(3 * ReadChunkSize + 100000)}) {
        // The size is also the seed, so each round writes different content under the same name.
        const auto Bytes = PseudoRandomBytes(Size, std::uint32_t(Size));
        HashText Text = Untouched;
        ASSERT_EQ(HashCode(Dir.Write("f", AsText(Bytes)), Text), HashOk) << Size;
        EXPECT_EQ(AsString(Text), NettleDigest(AsText(Bytes))) << Size;
    }
}

// A new chunk size stops the build here, until the vectors' sizes are chosen again to suit it.
static_assert(ReadChunkSize == 65536, "FileVectors lie around the read size");

TEST(HashFile, FixedFileVectorsAgreeWithNettle) {
    for (const auto& Vector : FileVectors) {
        const auto Bytes = FileVectorBytes(Vector);
        EXPECT_EQ(NettleDigest(AsText(Bytes)), Vector.Digest) << Vector.Size;
    }
}

TEST(HashFile, RefusesWhatIsNotARegularFile) {
    TempDir Dir;
    // Declared after Dir, so it is destroyed before the directory that holds its files.
    const SpecialFiles Special(Dir);

    // Only the empty file is a regular one that opens, so it alone fails as a read; the others are
    // refused at the open.
    const struct {
        std::string Path;
        std::int32_t Code;
    } Cases[] = {
        {Dir.Join("missing"), HashOpenFailed},
        {Dir.Write("empty", ""), HashReadFailed},
        {Dir.Path.string(), HashOpenFailed},
        {Special.Fifo, HashOpenFailed},
        {Special.Socket, HashOpenFailed},
        {"/dev/zero", HashOpenFailed},
        {"", HashOpenFailed},
    };
    for (const auto& C : Cases) {
        HashText Text = Untouched;
        // Opening a FIFO without a writer can block, and /dev/zero never ends, so a prompt refusal
        // is part of what is checked.
        const auto Start = std::chrono::steady_clock::now();
        EXPECT_EQ(HashCode(C.Path, Text), C.Code) << C.Path;
        EXPECT_LT(std::chrono::steady_clock::now() - Start, std::chrono::seconds(5)) << C.Path << " blocked";
        EXPECT_EQ(Text, Untouched) << C.Path;
    }
}

// The size and the bytes are those of the file that the handle opened: one
// renamed over its path afterwards is neither measured nor read.
TEST(FileLayer, TheHandleMeasuresAndReadsTheFileItOpened) {
    TempDir Dir;
    const std::string Path = Dir.Write("f", "some bytes");
    std::uint64_t Size = 0;
    const FileHandle File = FileOpen(Path.c_str(), Size);
    ASSERT_NE(File, NoFile);
    // The rename has to come between the open and the read: the path now names a 19-byte file,
    // while the handle still refers to the first one's 10 bytes.
    ASSERT_EQ(std::rename(Dir.Write("new", "other, longer bytes").c_str(), Path.c_str()), 0);
    char Bytes[64] = {};
    // The buffer has room for either file, so the count tells which was read, and its zero fill
    // ends the string compared below.
    EXPECT_EQ(FileRead(File, Bytes, sizeof Bytes), 10);
    FileClose(File);
    EXPECT_EQ(Size, 10u);
    EXPECT_STREQ(Bytes, "some bytes");
}

TEST(HashFile, RejectsOtherAlgorithmsAfterTakingTheSize) {
    TempDir Dir;
    HashText Text = Untouched;
    // The same wrong identifier gives two codes: with a file that opens it is reported itself,
    // with a missing one the failed open comes first.
    EXPECT_EQ(HashFile(AlgGost + 1, Dir.Write("f", "data").c_str(), Text), HashBadAlgorithm);
    EXPECT_EQ(HashFile(AlgGost + 1, Dir.Join("missing").c_str(), Text), HashOpenFailed);
    EXPECT_EQ(Text, Untouched);
}

} // namespace
