// The contract that every plug-in of the family keeps, loaded by path and
// called through the looked-up entry points as the host does; built once
// for each row of the family's table.

#include "FloatingPoint.h"
#include "KnownDigests.h"
#include "PluginFixture.h"
#include "TestBytes.h"
#if defined(_WIN32)
#include "VersionResource.h"
#endif

#include <gtest/gtest.h>

#include <array>
#include <climits>
#include <filesystem>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

namespace {

const std::string_view Name = TestedPlugin.InitName;
const std::string_view Algorithm = TestedPlugin.Algorithm;
const std::int32_t TextLength = TestedPlugin.TextLength;

class Contract : public PluginFixture {};

// A destination with a known fill, to see exactly which bytes a call wrote.
struct Guarded {
    std::array<char, 200> Bytes;
    Guarded() { Bytes.fill('#'); }
    std::size_t Touched() const {
        for (std::size_t i = Bytes.size(); i > 0; --i)
            if (Bytes[i - 1] != '#') return i;
        return 0;
    }
};

TEST_F(Contract, InitCopiesTheNameWithinMaxLen) {
    const struct {
        std::int32_t MaxLen;
        std::string_view Written;
    } Cases[] = {{0, ""},    {2, Name.substr(0, 2)}, {std::int32_t(Name.size()), Name}, {64, Name},
                 {-1, Name}, {INT32_MIN, Name}};
    for (const auto& C : Cases) {
        Guarded Dest;
        EXPECT_EQ(Loaded.Init(Dest.Bytes.data(), C.MaxLen), TextLength) << C.MaxLen;
        EXPECT_EQ(std::string_view(Dest.Bytes.data()), C.Written) << C.MaxLen;
        EXPECT_EQ(Dest.Touched(), C.Written.size() + 1) << C.MaxLen << ": wrote past the zero byte";
    }
    EXPECT_EQ(Loaded.Init(nullptr, 64), TextLength);
}

TEST_F(Contract, DigestsFilesOfEverySizeAroundTheBoundaries) {
    for (const auto& Vector : FileVectors) {
        const char* Expected = FileVectorDigestFor(Vector, Algorithm);
        ASSERT_NE(Expected, nullptr) << "no file vectors of " << Algorithm;
        EXPECT_EQ(Hash(Dir.Write(std::to_string(Vector.Size), AsText(FileVectorBytes(Vector)))), Expected)
            << Vector.Size;
    }
}

TEST_F(Contract, PublishedDigestsOfFiles) {
    for (const auto& [Message, Expected] : PublishedDigests(Algorithm)) {
        if (Message.empty()) continue; // an empty file is refused
        EXPECT_EQ(Hash(Dir.Write("f", Message)), Expected) << Message.size() << " bytes";
    }
}

// The text is cut to MaxLen, taken as unsigned, then a zero byte.
TEST_F(Contract, GetHashCopiesTheDigestWithinMaxLen) {
    const std::string File = Dir.Write("f", "abc");
    const char* Digest = AbcDigestFor(Algorithm);
    ASSERT_NE(Digest, nullptr) << "no digest of abc of " << Algorithm;
    const struct {
        std::int32_t MaxLen;
        std::int32_t Returned;
    } Cases[] = {{TextLength, TextLength},
                 {TextLength + 35, TextLength},
                 {TextLength - 1, TextLength - 1},
                 {10, 10},
                 {1, 1},
                 {0, 0},
                 {-1, TextLength},
                 {INT32_MIN, TextLength}};
    for (const auto& C : Cases) {
        Guarded Dest;
        EXPECT_EQ(Loaded.GetHash(File.c_str(), Dest.Bytes.data(), C.MaxLen), C.Returned) << C.MaxLen;
        EXPECT_EQ(std::string(Dest.Bytes.data()), std::string(Digest).substr(0, std::size_t(C.Returned))) << C.MaxLen;
        EXPECT_EQ(Dest.Touched(), std::size_t(C.Returned) + 1) << C.MaxLen;
    }
}

TEST_F(Contract, FailuresReturnZeroAndLeaveDestAlone) {
    std::filesystem::create_directory(Dir.Join("subdir"));
    for (const std::string& Path : {Dir.Join("missing"), Dir.Write("empty", ""), Dir.Join("subdir"), std::string()}) {
        Guarded Dest;
        EXPECT_EQ(Loaded.GetHash(Path.c_str(), Dest.Bytes.data(), TextLength), 0) << Path;
        EXPECT_EQ(Dest.Touched(), 0u) << Path;
    }
    Guarded Dest;
    EXPECT_EQ(Loaded.GetHash(nullptr, Dest.Bytes.data(), TextLength), 0);
    EXPECT_EQ(Dest.Touched(), 0u);
    EXPECT_EQ(Loaded.GetHash(Dir.Write("f", "abc").c_str(), nullptr, TextLength), 0);
}

TEST_F(Contract, ConcurrentCallsGetTheSingleThreadedResults) {
    std::vector<std::string> Files, Expected;
    for (std::size_t i = 0; i < 12; ++i) {
        const auto Bytes = PseudoRandomBytes(i * 3001, std::uint32_t(i));
        Files.push_back(Dir.Write(std::to_string(i), AsText(Bytes)));
    }
    Files.push_back(Dir.Join("missing"));
    for (const auto& File : Files) Expected.push_back(Hash(File));
    EXPECT_EQ(Hash(Files[1]), Expected[1]) << "a second call on an unchanged file differs";

    std::vector<std::vector<std::string>> Seen(16);
    std::vector<std::thread> Threads;
    for (auto& Results : Seen)
        Threads.emplace_back([&] {
            for (int Pass = 0; Pass < 4; ++Pass)
                for (const auto& File : Files) Results.push_back(Hash(File));
        });
    for (auto& Thread : Threads) Thread.join();
    for (const auto& Results : Seen)
        for (std::size_t i = 0; i < Results.size(); ++i) ASSERT_EQ(Results[i], Expected[i % Files.size()]);
}

// A 32-bit host does its floating point in the x87 unit, whose registers
// the MMX paths share: a call must leave that unit as it found it.
TEST_F(Contract, FloatingPointWorksAfterACall) {
    ASSERT_EQ(Hash(Dir.Write("f", std::string(1000, 'x'))).size(), std::size_t(TextLength));
    EXPECT_TRUE(X87ArithmeticWorks());
}

#if defined(__i386__) || defined(__x86_64__)
// A caller's rounding, precision and denormal modes are its own: a call
// leaves the x87 and SSE control words, and the x87 registers free, as they were.
TEST_F(Contract, FloatingPointStateIsKept) {
    const std::string File = Dir.Write("f", std::string(100000, 'x'));
    const FloatingPointState Saved = ReadFloatingPointState();
    // Round toward zero and 64-bit precision in x87; toward zero, flush to
    // zero and denormals as zero in SSE; every exception masked in both.
    const FloatingPointState Unusual{0x0e7f, 0xffff, 0xffc0};
    SetFloatingPointControl(Unusual);
    const std::string Digest = Hash(File);
    const FloatingPointState After = ReadFloatingPointState();
    SetFloatingPointControl(Saved);
    EXPECT_EQ(Digest.size(), std::size_t(TextLength));
    EXPECT_EQ(After.X87Control, Unusual.X87Control);
    EXPECT_EQ(After.X87Tags, Unusual.X87Tags) << "x87 registers left taken";
    EXPECT_EQ(After.Mxcsr, Unusual.Mxcsr);
}
#endif

#if defined(_WIN32)
TEST_F(Contract, VersionResourceNamesTheRelease) {
    EXPECT_EQ(VersionString(TestedPlugin.Path, "FileVersion"), KORVEX_VERSION);
    EXPECT_EQ(VersionString(TestedPlugin.Path, "ProductVersion"), KORVEX_VERSION);
    EXPECT_EQ(VersionString(TestedPlugin.Path, "FileDescription"), TestedPlugin.Description);
    EXPECT_EQ(VersionString(TestedPlugin.Path, "OriginalFilename"), std::string(TestedPlugin.FileName) + ".dll");
    EXPECT_EQ(FixedFileVersion(TestedPlugin.Path), KORVEX_VERSION);
}

#if defined(__i386__)
// A caller with a frame pointer would survive a wrong convention silently, so
// look at ESP itself around each call. (x86-64 has one convention: the
// guest tests check the registers that it keeps.)
TEST_F(Contract, ExportsPopTheirOwnArguments) {
    const std::string Path = Dir.Write("f", "abc");
    std::array<char, 129> Dest;
    for (int Call = 0; Call < 3000; ++Call) {
        std::uintptr_t Before, After;
        asm volatile("movl %%esp, %0" : "=r"(Before));
        const std::int32_t Written = Loaded.GetHash(Path.c_str(), Dest.data(), TextLength);
        asm volatile("movl %%esp, %0" : "=r"(After));
        ASSERT_EQ(Written, TextLength);
        ASSERT_EQ(Before, After) << "GetHash, call " << Call;

        asm volatile("movl %%esp, %0" : "=r"(Before));
        const std::int32_t Length = Loaded.Init(Dest.data(), 64);
        asm volatile("movl %%esp, %0" : "=r"(After));
        ASSERT_EQ(Length, TextLength);
        ASSERT_EQ(Before, After) << "Init, call " << Call;
    }
}
#endif
#endif

} // namespace
