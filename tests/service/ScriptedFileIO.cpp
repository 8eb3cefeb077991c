/*
 * Serves FileOpen, FileRead and FileClose from files held in memory, so that a test can dictate
 * sizes, short reads and failures. ScriptFile sets up a path, FileOpen turns it into a handle with
 * its own copy of the contents, and reads move that handle's position. All state lives in one
 * World under one lock, which is not recursive, so no function here calls another that locks.
 */
#include "ScriptedFileIO.h"

#include "FileIO.h"

#include <algorithm>
#include <cstring>
#include <map>
#include <mutex>
#include <vector>

namespace {

struct OpenFile {
    // Points into World::Files, whose map nodes stay put as paths are added; ClearScript drops the
    // handles along with the files.
    const ScriptedFile* Script;
    std::string Contents;
    std::uint64_t Position = 0;
    std::uint64_t Delivered = 0;
};

struct World {
    std::mutex Lock;
    std::map<std::string, ScriptedFile> Files;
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
    TheWorld().Files[Path] = File;
}

void ClearScript() {
    std::lock_guard Guard(TheWorld().Lock);
    TheWorld().Files.clear();
    TheWorld().Handles.clear();
    // Next is not reset, so a handle from before the clear does not match one opened after it.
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

FileHandle FileOpen(const char* Path, std::uint64_t& Size) {
    World& W = TheWorld();
    std::lock_guard Guard(W.Lock);
    // Counted before the lookup, so that refused opens count too.
    ++W.Calls.Opens;
    const auto Found = W.Files.find(Path);
    if (Found == W.Files.end()) return NoFile;
    const ScriptedFile& Script = Found->second;
    if (Script.Missing || Script.QueryFails) return NoFile;
    // A size other than the contents' stands for a file that shrinks or grows
    // once it is open.
    Size = Script.SizeAtOpen >= 0 ? std::uint64_t(Script.SizeAtOpen) : Script.Contents.size();
    W.Handles[W.Next] = OpenFile{&Script, Script.Contents};
    return W.Next++;
}

std::int64_t FileRead(FileHandle File, void* Buffer, std::uint32_t Len) {
    std::lock_guard Guard(TheWorld().Lock);
    ++TheWorld().Calls.Reads;
    OpenFile& F = TheWorld().Handles.at(File);
    // Tested before delivery, so the read that crosses the limit still succeeds: with
    // FailReadAfter 10 and reads of 4 from a long enough file, three reads deliver 12 bytes and
    // the fourth fails.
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
