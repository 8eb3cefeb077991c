#include "FileIO.h"

#include <windows.h>

namespace {

HANDLE AsHandle(FileHandle File) { return reinterpret_cast<HANDLE>(File); }

} // namespace

FileHandle FileOpen(const std::string& Path) {
    // Sharing read only: a file that someone holds open for writing does not open.
    const HANDLE File = CreateFileA(Path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
    if (File == INVALID_HANDLE_VALUE) return NoFile;
    // Consoles, pipes and serial ports could block a read.
    if (GetFileType(File) != FILE_TYPE_DISK) {
        CloseHandle(File);
        return NoFile;
    }
    return reinterpret_cast<FileHandle>(File);
}

std::int64_t FileSize(FileHandle File) {
    LARGE_INTEGER Size;
    if (!GetFileSizeEx(AsHandle(File), &Size)) return -1;
    return Size.QuadPart;
}

bool FileSeek(FileHandle File, std::uint64_t Offset) {
    if (Offset > std::uint64_t(INT64_MAX)) return false;
    LARGE_INTEGER Distance;
    Distance.QuadPart = LONGLONG(Offset);
    return SetFilePointerEx(AsHandle(File), Distance, nullptr, FILE_BEGIN) != 0;
}

std::int64_t FileRead(FileHandle File, void* Buffer, std::uint32_t Len) {
    DWORD Count = 0;
    if (!ReadFile(AsHandle(File), Buffer, Len, &Count, nullptr)) return -1;
    return Count;
}

void FileClose(FileHandle File) { CloseHandle(AsHandle(File)); }
