#pragma once

// The platform's file layer: just what the file driver needs. One unit per
// system implements it; test builds may link a scripted one instead. Nothing
// here allocates in a way that can throw.

#include <cstdint>

using FileHandle = std::intptr_t;
inline constexpr FileHandle NoFile = -1;

// Which file a handle reads: two handles on the same file give the same pair.
struct FileIdentity {
    std::uint64_t Volume;
    std::uint64_t Index;
};

inline bool operator==(const FileIdentity& A, const FileIdentity& B) {
    return A.Volume == B.Volume && A.Index == B.Index;
}

// Opens an existing regular file on disk for reading, or gives NoFile.
// Anything else (directories, pipes, sockets, devices) is refused before it
// is opened, since opening or reading it could block the caller's process or
// disturb whoever is on its other end.
FileHandle FileOpen(const char* Path);
// The size in bytes, or -1.
std::int64_t FileSize(FileHandle File);
bool FileIdentify(FileHandle File, FileIdentity& Identity);
bool FileSeek(FileHandle File, std::uint64_t Offset);
// The count of bytes delivered, 0 at the end of the file, -1 on failure.
std::int64_t FileRead(FileHandle File, void* Buffer, std::uint32_t Len);
void FileClose(FileHandle File);
