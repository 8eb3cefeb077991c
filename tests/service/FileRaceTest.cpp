#include "CryptoAPI.h"
#include "NettleOracle.h"
#include "ScriptedFileIO.h"
#include "TestBytes.h"

#include <gtest/gtest.h>

namespace {

struct RaceCase {
    const char* Name;
    ScriptedFile Script;
    std::int32_t Code; // on success, the digest is that of the size taken: Data's
};

// A file that changes once it is open: its size was taken from the handle,
// and only that many bytes of it are hashed, or none.
TEST(HashFileRaces, EachChangeOnceOpenGivesItsResult) {
    const std::string Data(2 * ReadChunkSize + 1808, 'x');
    const RaceCase Cases[] = {
        {"unchanged", {.Contents = Data}, HashOk},
        {"short reads", {.Contents = Data, .MostPerRead = 100}, HashOk},
        {"missing", {.Missing = true}, HashOpenFailed},
        {"the open's query fails", {.Contents = Data, .QueryFails = true}, HashOpenFailed},
        {"empty", {.Contents = ""}, HashReadFailed},
        {"shorter at read time",
         {.Contents = Data.substr(0, Data.size() - 1), .SizeAtOpen = std::int64_t(Data.size())},
         HashReadFailed},
        {"longer at read time", {.Contents = Data + "more", .SizeAtOpen = std::int64_t(Data.size())}, HashOk},
        {"empty when opened, data at read time", {.Contents = Data, .SizeAtOpen = 0}, HashReadFailed},
        {"a read fails part-way", {.Contents = Data, .FailReadAfter = ReadChunkSize}, HashReadFailed},
        {"a read fails at once", {.Contents = Data, .FailReadAfter = 0}, HashReadFailed},
    };
    for (const auto& C : Cases) {
        ClearScript();
        ScriptFile("file", C.Script);
        HashText Text{};
        Text.Chars.fill('#');
        const HashText Before = Text;
        EXPECT_EQ(HashFile(AlgGost, "file", Text), C.Code) << C.Name;
        if (C.Code == HashOk) EXPECT_EQ(std::string(Text.Chars.data(), Text.Length), NettleDigest(Data)) << C.Name;
        else EXPECT_EQ(Text, Before) << C.Name;
        EXPECT_EQ(OpenScriptedHandles(), 0) << C.Name << ": a handle was left open";
    }
}

// What a file costs in the file layer's calls: one open, which takes the
// size and reads, and no read more than its size needs.
TEST(HashFileRaces, AFileCostsOneOpenAndItsReads) {
    const struct {
        std::size_t Size;
        ScriptedCalls Calls;
    } Cases[] = {
        {100, {.Opens = 1, .Reads = 1, .Closes = 1}},
        {ReadChunkSize, {.Opens = 1, .Reads = 1, .Closes = 1}},
        {2 * ReadChunkSize + 1, {.Opens = 1, .Reads = 3, .Closes = 1}},
    };
    for (const auto& C : Cases) {
        ClearScript();
        const std::string Data(C.Size, 'x');
        ScriptFile("file", {.Contents = Data});
        HashText Text;
        ASSERT_EQ(HashFile(AlgGost, "file", Text), HashOk) << C.Size;
        EXPECT_EQ(ScriptedCallCounts(), C.Calls) << C.Size << " bytes";
    }
}

} // namespace
