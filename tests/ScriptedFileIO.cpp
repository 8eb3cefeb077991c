#include "ScriptedFileIO.h"

#include "FileIO.h"

#include <algorithm>
#include <cstring>
#include <map>
#include <mutex>
#include <vector>

namespace {

struct Entry {
    ScriptedFile Script;
    int Opens = 0;
};

struct OpenFile {
    const ScriptedFile* Script;
    bool IsFirstOpen;
    std::string Contents;
    std::uint64_t Position = 0;
    std::uint64_t Delivered = 0;
};

struct World {
    std::mutex Lock;
    std::map<std::string, Entry> Files;
    std::map<FileHandle, OpenFile> Handles;
    FileHandle Next = 1;
};

World& TheWorld() {
    static World W;
    return W;
}

} // namespace

void ScriptFile(const std::string& Path, const ScriptedFile& File) {
    std::lock_guard Guard(TheWorld().Lock);
    TheWorld().Files[Path] = Entry{File};
}

void ClearScript() {
    std::lock_guard Guard(TheWorld().Lock);
    TheWorld().Files.clear();
    TheWorld().Handles.clear();
}

int OpenScriptedHandles() {
    std::lock_guard Guard(TheWorld().Lock);
    return int(TheWorld().Handles.size());
}

FileHandle FileOpen(const char* Path) {
    World& W = TheWorld();
    std::lock_guard Guard(W.Lock);
    const auto Found = W.Files.find(Path);
    if (Found == W.Files.end()) return NoFile;
    Entry& E = Found->second;
    const bool IsFirstOpen = E.Opens++ == 0;
    const auto& Contents = IsFirstOpen ? E.Script.AtSizeQuery : E.Script.AtRead;
    if (!Contents) return NoFile;
    W.Handles[W.Next] = OpenFile{&E.Script, IsFirstOpen, *Contents};
    return W.Next++;
}

std::int64_t FileSize(FileHandle File) {
    std::lock_guard Guard(TheWorld().Lock);
    const OpenFile& F = TheWorld().Handles.at(File);
    return F.Script->SizeFails ? -1 : std::int64_t(F.Contents.size());
}

bool FileIdentify(FileHandle File, FileIdentity& Identity) {
    std::lock_guard Guard(TheWorld().Lock);
    const OpenFile& F = TheWorld().Handles.at(File);
    // The size is left out: growing after the second open is not a rewrite.
    Identity = {1, F.Script->Replaced && !F.IsFirstOpen ? 2u : 1u, F.Script->Rewritten && !F.IsFirstOpen ? 2u : 1u, 0};
    return true;
}

bool FileSeek(FileHandle File, std::uint64_t Offset) {
    std::lock_guard Guard(TheWorld().Lock);
    OpenFile& F = TheWorld().Handles.at(File);
    if (F.Script->SeekFails) return false;
    F.Position = Offset;
    return true;
}

std::int64_t FileRead(FileHandle File, void* Buffer, std::uint32_t Len) {
    std::lock_guard Guard(TheWorld().Lock);
    OpenFile& F = TheWorld().Handles.at(File);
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
    TheWorld().Handles.erase(File);
}
