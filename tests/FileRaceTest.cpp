/*
 * Runs HashFile over a scripted file layer, where the bytes seen when the size is asked for can
 * differ from those seen when the data is read. Each case clears the script, sets one file, hashes
 * it and checks the result code with its side effects: the digest, or an output left as it was,
 * and no handle still open. The second test counts the layer's calls instead. Clearing comes
 * first, as handles and calls are compared with absolute numbers.
 */
#include "CryptoAPI.h"
#include "NettleOracle.h"
#include "ScriptedFileIO.h"
#include "TestBytes.h"

#include <gtest/gtest.h>

namespace {

struct RaceCase {
    const char* Name;
    ScriptedFile Script;
    std::int32_t Code;
    std::string DigestOf; // the bytes whose digest a success must give
};

TEST(HashFileRaces, EachChangeBetweenSizeAndReadGivesItsResult) {
    // Two whole chunks and 1808 bytes more, so the data cannot come in one read; a failure set
    // after ReadChunkSize bytes leaves most of the file still unread.
    const std::string Data(2 * ReadChunkSize + 1808, 'x');
    const std::string Other = std::string(5000, 'y') + std::string(6000, 'z');
    // What decides is how the file changed, not whether its bytes differ: growth alone still gives
    // HashOk and the digest of the size first taken, while a replacement by identical bytes gives
    // HashReadFailed.
    const RaceCase Cases[] = {
        {"unchanged", {.AtSizeQuery = Data, .AtRead = Data}, HashOk, Data},
        {"short reads", {.AtSizeQuery = Data, .AtRead = Data, .MostPerRead = 100}, HashOk, Data},
        {"missing", {.AtSizeQuery = std::nullopt, .AtRead = Data}, HashOpenFailed, ""},
        {"the open's query fails", {.AtSizeQuery = Data, .AtRead = Data, .QueryFails = true}, HashOpenFailed, ""},
        {"empty", {.AtSizeQuery = "", .AtRead = ""}, HashReadFailed, ""},
        {"shorter at read time", {.AtSizeQuery = Data, .AtRead = Data.substr(0, Data.size() - 1)}, HashReadFailed, ""},
        {"longer at read time", {.AtSizeQuery = Data, .AtRead = Data + "more"}, HashOk, Data},
        {"empty at size time, data at read time", {.AtSizeQuery = "", .AtRead = Data}, HashReadFailed, ""},
        {"deleted before the second open", {.AtSizeQuery = Data, .AtRead = std::nullopt}, HashReadFailed, ""},
        {"replaced by a longer file",
         {.AtSizeQuery = Data.substr(0, 5000), .AtRead = Other, .Replaced = true},
         HashReadFailed,
         ""},
        {"replaced by a shorter file",
         {.AtSizeQuery = Data, .AtRead = Other.substr(0, 4000), .Replaced = true},
         HashReadFailed,
         ""},
        {"replaced by a file of the same bytes",
         {.AtSizeQuery = Data, .AtRead = Data, .Replaced = true},
         HashReadFailed,
         ""},
        {"rewritten in place with other bytes",
         {.AtSizeQuery = Data, .AtRead = Other, .Rewritten = true},
         HashReadFailed,
         ""},
        {"rewritten in place, longer",
         {.AtSizeQuery = Data, .AtRead = Data + "more", .Rewritten = true},
         HashReadFailed,
         ""},
        {"rewritten in place within one clock tick, only the size telling",
         {.AtSizeQuery = Data, .AtRead = Other + Data, .Resized = true},
         HashReadFailed,
         ""},
        {"a read fails part-way",
         {.AtSizeQuery = Data, .AtRead = Data, .FailReadAfter = ReadChunkSize},
         HashReadFailed,
         ""},
        {"a read fails at once", {.AtSizeQuery = Data, .AtRead = Data, .FailReadAfter = 0}, HashReadFailed, ""},
    };
    for (const auto& C : Cases) {
        ClearScript();
        ScriptFile("file", C.Script);
        HashText Text{};
        // The fill makes a write by a failing call show, since the whole of Text is then compared
        // with its copy.
        Text.Chars.fill('#');
        const HashText Before = Text;
        EXPECT_EQ(HashFile(AlgGost, "file", Text), C.Code) << C.Name;
        if (C.Code == HashOk)
            EXPECT_EQ(std::string(Text.Chars.data(), Text.Length), NettleDigest(C.DigestOf)) << C.Name;
        else EXPECT_EQ(Text, Before) << C.Name;
        EXPECT_EQ(OpenScriptedHandles(), 0) << C.Name << ": a handle was left open";
    }
}

// What a file costs in the file layer's calls: an open to measure it, one
// to read it, and no read more than its size needs.
TEST(HashFileRaces, AFileCostsTwoOpensAndItsReads) {
    // A file of exactly ReadChunkSize bytes gets one read, so an extra read to look for the end
    // would fail here; one byte past two chunks takes three.
    const struct {
        std::size_t Size;
        ScriptedCalls Calls;
    } Cases[] = {
        {100, {.Opens = 2, .Reads = 1, .Closes = 2}},
        {ReadChunkSize, {.Opens = 2, .Reads = 1, .Closes = 2}},
        {2 * ReadChunkSize + 1, {.Opens = 2, .Reads = 3, .Closes = 2}},
    };
    for (const auto& C : Cases) {
        ClearScript();
        const std::string Data(C.Size, 'x');
        ScriptFile("file", {.AtSizeQuery = Data, .AtRead = Data});
        HashText Text;
        ASSERT_EQ(HashFile(AlgGost, "file", Text), HashOk) << C.Size;
        EXPECT_EQ(ScriptedCallCounts(), C.Calls) << C.Size << " bytes";
    }
}

} // namespace
