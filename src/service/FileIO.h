#pragma once

// The platform's file layer: just what the file driver needs. One unit per
// system implements it; test builds may link a scripted one instead. Nothing
// here allocates in a way that can throw.

#include <cstdint>

using FileHandle = std::intptr_t;
inline constexpr FileHandle NoFile = -1;

// Opens an existing regular file on disk for reading, or gives NoFile.
// Anything else (directories, pipes, sockets, devices) is refused before it
// is opened, since opening or reading it could block the caller's process or
// disturb whoever is on its other end. Size receives the opened file's size
// from the one query that the open makes of the handle: the file that the
// handle reads, whatever is renamed over its path afterwards.
FileHandle FileOpen(const char* Path, std::uint64_t& Size);
// The count of bytes delivered, 0 at the end of the file, -1 on failure.
std::int64_t FileRead(FileHandle File, void* Buffer, std::uint32_t Len);
void FileClose(FileHandle File);
