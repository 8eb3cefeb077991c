#pragma once

// A scripted stand-in for the platform's file layer, linked only into test
// builds: it makes the races between the size query and the read happen on
// cue.

#include <cstdint>
#include <optional>
#include <string>

struct ScriptedFile {
    std::optional<std::string> AtSizeQuery; // contents seen by the first open; none: missing
    std::optional<std::string> AtRead;      // contents seen by later opens; none: deleted
    std::int64_t FailReadAfter = -1;        // a read fails once this many bytes were delivered
    std::uint32_t MostPerRead = 0xFFFFFFFF; // reads deliver at most this many bytes
    bool QueryFails = false;                // an open's query of its handle fails
    bool Replaced = false;                  // later opens see another file than the first
    bool Rewritten = false;                 // later opens see the same file, written to since
    bool Resized = false;                   // as Rewritten, within one tick of the change time's clock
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
