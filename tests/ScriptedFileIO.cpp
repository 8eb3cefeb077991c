/*
 * Serves file opens, reads and closes from memory. ScriptFile stores contents under a path,
 * FileOpen chooses which contents a new handle sees and copies them, and FileRead hands out that
 * copy piece by piece. All of them share one World behind one mutex, which outlives a single test,
 * so ClearScript has to run between tests that must not affect each other.
 */
#include "ScriptedFileIO.h"

#include "FileIO.h"

#include <algorithm>
#include <cstring>
#include <map>
#include <mutex>
#include <vector>

namespace {

// Opens counts failed attempts too, so a file that is missing at the first open can appear at the
// second.
struct Entry {
    ScriptedFile Script;
    int Opens = 0;
};

// Script points into World's map, whose nodes stay in place as other paths are added; ClearScript
// drops the handles along with the entries.
struct OpenFile {
    const ScriptedFile* Script;
    std::string Contents;
    std::uint64_t Position = 0;
    std::uint64_t Delivered = 0;
};

struct World {
    std::mutex Lock;
    std::map<std::string, Entry> Files;
    std::map<FileHandle, OpenFile> Handles;
    FileHandle Next = 1;
    ScriptedCalls Calls;
};

World& TheWorld() {
    static World W;
    return W;
}

} // namespace

void ScriptFile(const std::string& Path, const ScriptedFile& File) {
    std::lock_guard Guard(TheWorld().Lock);
    // Scripting a path again also sets its open count back to zero, so the next open is a first
    // one.
    TheWorld().Files[Path] = Entry{File};
}

void ClearScript() {
    std::lock_guard Guard(TheWorld().Lock);
    TheWorld().Files.clear();
    // Next is not reset, so a handle from before the clear is not given out again.
    TheWorld().Handles.clear();
    TheWorld().Calls = {};
}

int OpenScriptedHandles() {
    std::lock_guard Guard(TheWorld().Lock);
    return int(TheWorld().Handles.size());
}

ScriptedCalls ScriptedCallCounts() {
    std::lock_guard Guard(TheWorld().Lock);
    return TheWorld().Calls;
}

FileHandle FileOpen(const char* Path, FileIdentity& Identity) {
    World& W = TheWorld();
    std::lock_guard Guard(W.Lock);
    ++W.Calls.Opens;
    const auto Found = W.Files.find(Path);
    if (Found == W.Files.end()) return NoFile;
    Entry& E = Found->second;
    const bool IsFirstOpen = E.Opens++ == 0;
    const auto& Contents = IsFirstOpen ? E.Script.AtSizeQuery : E.Script.AtRead;
    if (!Contents || E.Script.QueryFails) return NoFile;
    // Other contents at a later open stand for changes after it (a file that
    // grows while it is read), unless the script says the file was replaced
    // or rewritten: the identity keeps the size that the first open saw.
    const bool Replaced = E.Script.Replaced && !IsFirstOpen, Rewritten = E.Script.Rewritten && !IsFirstOpen;
    const bool Resized = E.Script.Resized && !IsFirstOpen;
    // With 10 bytes at the first open and 15 later, a second open reports size 10 but delivers 15
    // bytes; with Resized set it reports 15.
    const std::uint64_t Size =
        (Replaced || Rewritten || Resized || !E.Script.AtSizeQuery ? *Contents : *E.Script.AtSizeQuery).size();
    Identity = {1, Replaced ? 2u : 1u, Rewritten ? 2u : 1u, Size};
    W.Handles[W.Next] = OpenFile{&E.Script, *Contents};
    return W.Next++;
}

std::int64_t FileRead(FileHandle File, void* Buffer, std::uint32_t Len) {
    std::lock_guard Guard(TheWorld().Lock);
    ++TheWorld().Calls.Reads;
    OpenFile& F = TheWorld().Handles.at(File);
    // The limit is tested before the read, not within it: with FailReadAfter 4 and MostPerRead 3,
    // two reads give 3 bytes each and the third fails.
    if (F.Script->FailReadAfter >= 0 && F.Delivered >= std::uint64_t(F.Script->FailReadAfter)) return -1;
    const std::uint64_t Left = F.Position < F.Contents.size() ? F.Contents.size() - F.Position : 0;
    const std::uint64_t Count = std::min<std::uint64_t>({Len, Left, F.Script->MostPerRead});
    std::memcpy(Buffer, F.Contents.data() + F.Position, Count);
    F.Position += Count;
    F.Delivered += Count;
    return std::int64_t(Count);
}

void FileClose(FileHandle File) {
    std::lock_guard Guard(TheWorld().Lock);
    ++TheWorld().Calls.Closes;
    TheWorld().Handles.erase(File);
}
