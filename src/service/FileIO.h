#pragma once

// The platform's file layer: just what the file driver needs. One unit per
// system implements it; test builds may link a scripted one instead. Nothing
// here allocates in a way that can throw.

#include <cstdint>

using FileHandle = std::intptr_t;
inline constexpr FileHandle NoFile = -1;

// Which file a handle reads, and in which version: two handles on the same
// file give the same record until the file is written to. A rewrite in
// place (cp, a shell's >) keeps the file but not its change time.
struct FileIdentity {
    std::uint64_t Volume;
    std::uint64_t Index;
    std::uint64_t Changed; // the change time, or on Windows the last write's, in the system's units
    std::uint64_t Size;

    bool operator==(const FileIdentity&) const = default;
};

// Opens an existing regular file on disk for reading, or gives NoFile.
// Anything else (directories, pipes, sockets, devices) is refused before it
// is opened, since opening or reading it could block the caller's process or
// disturb whoever is on its other end. Identity receives the opened file's,
// its size included, from the one query that the open makes of the handle.
FileHandle FileOpen(const char* Path, FileIdentity& Identity);
// The count of bytes delivered, 0 at the end of the file, -1 on failure.
std::int64_t FileRead(FileHandle File, void* Buffer, std::uint32_t Len);
void FileClose(FileHandle File);
