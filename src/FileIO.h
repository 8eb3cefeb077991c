#pragma once

// The platform's file layer: just what the file driver needs. One unit per
// system implements it; test builds may link a scripted one instead.

#include <cstdint>
#include <string>

using FileHandle = std::intptr_t;
inline constexpr FileHandle NoFile = -1;

// Opens an existing regular file on disk for reading, or gives NoFile.
// Anything else (directories, pipes, sockets, devices) is refused, since a
// read from it could block the caller's process.
FileHandle FileOpen(const std::string& Path);
// The size in bytes, or -1.
std::int64_t FileSize(FileHandle File);
bool FileSeek(FileHandle File, std::uint64_t Offset);
// The count of bytes delivered, 0 at the end of the file, -1 on failure.
std::int64_t FileRead(FileHandle File, void* Buffer, std::uint32_t Len);
void FileClose(FileHandle File);
