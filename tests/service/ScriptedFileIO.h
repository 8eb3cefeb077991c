#pragma once

// A scripted stand-in for the platform's file layer, linked only into test
// builds: a file whose reads bring other than the size that its open took,
// and reads that fail, on cue.

#include <cstdint>
#include <string>

struct ScriptedFile {
    std::string Contents = "";              // what reads deliver
    bool Missing = false;                   // the path names no file
    std::int64_t SizeAtOpen = -1;           // the size that the open takes; -1: the contents'
    std::int64_t FailReadAfter = -1;        // a read fails once this many bytes were delivered
    std::uint32_t MostPerRead = 0xFFFFFFFF; // reads deliver at most this many bytes
    bool QueryFails = false;                // the open's query of its handle fails
};

void ScriptFile(const std::string& Path, const ScriptedFile& File);
void ClearScript();
int OpenScriptedHandles();

// The file layer's calls since the script was last cleared.
struct ScriptedCalls {
    int Opens = 0, Reads = 0, Closes = 0;
    bool operator==(const ScriptedCalls&) const = default;
};
ScriptedCalls ScriptedCallCounts();
