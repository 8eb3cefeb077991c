#include "CryptoAPI.h"
#include "NettleOracle.h"
#include "ScriptedFileIO.h"

#include <gtest/gtest.h>

namespace {

struct RaceCase {
    const char* Name;
    ScriptedFile Script;
    std::int32_t Code;
    std::string DigestOf; // the bytes whose digest a success must give
};

TEST(HashFileRaces, EachChangeBetweenSizeAndReadGivesItsResult) {
    const std::string Data(2 * ReadChunkSize + 1808, 'x');
    const std::string Other = std::string(5000, 'y') + std::string(6000, 'z');
    const RaceCase Cases[] = {
        {"unchanged", {Data, Data}, HashOk, Data},
        {"short reads", {Data, Data, -1, 100}, HashOk, Data},
        {"missing", {std::nullopt, Data}, HashOpenFailed, ""},
        {"size query fails", {Data, Data, -1, 0xFFFFFFFF, true}, HashOpenFailed, ""},
        {"empty", {"", ""}, HashReadFailed, ""},
        {"shorter at read time", {Data, Data.substr(0, Data.size() - 1)}, HashReadFailed, ""},
        {"longer at read time", {Data, Data + "more"}, HashOk, Data},
        {"empty at size time, data at read time", {"", Data}, HashReadFailed, ""},
        {"deleted before the second open", {Data, std::nullopt}, HashReadFailed, ""},
        {"replaced by a longer file",
         {Data.substr(0, 5000), Other, -1, 0xFFFFFFFF, false, false, true},
         HashReadFailed,
         ""},
        {"replaced by a shorter file",
         {Data, Other.substr(0, 4000), -1, 0xFFFFFFFF, false, false, true},
         HashReadFailed,
         ""},
        {"replaced by a file of the same bytes", {Data, Data, -1, 0xFFFFFFFF, false, false, true}, HashReadFailed, ""},
        {"replaced, then its size query fails", {Data, Data, -1, 0xFFFFFFFF, true, false, true}, HashOpenFailed, ""},
        {"rewritten in place with other bytes",
         {Data, Other, -1, 0xFFFFFFFF, false, false, false, true},
         HashReadFailed,
         ""},
        {"rewritten in place, longer",
         {Data, Data + "more", -1, 0xFFFFFFFF, false, false, false, true},
         HashReadFailed,
         ""},
        {"a read fails part-way", {Data, Data, ReadChunkSize}, HashReadFailed, ""},
        {"a read fails at once", {Data, Data, 0}, HashReadFailed, ""},
        {"positioning fails", {Data, Data, -1, 0xFFFFFFFF, false, true}, HashReadFailed, ""},
    };
    for (const auto& C : Cases) {
        ClearScript();
        ScriptFile("file", C.Script);
        DigestText Text;
        Text.fill('#');
        const DigestText Before = Text;
        EXPECT_EQ(HashFile(AlgGost, "file", Text), C.Code) << C.Name;
        if (C.Code == HashOk) EXPECT_EQ(std::string(Text.begin(), Text.end()), NettleDigest(C.DigestOf)) << C.Name;
        else EXPECT_EQ(Text, Before) << C.Name;
        EXPECT_EQ(OpenScriptedHandles(), 0) << C.Name << ": a handle was left open";
    }
}

} // namespace
