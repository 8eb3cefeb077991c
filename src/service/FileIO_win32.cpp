#include "FileIO.h"

#include "DevicePaths.h"

#include <windows.h>

#include <cstdlib>

namespace {

HANDLE AsHandle(FileHandle File) { return reinterpret_cast<HANDLE>(File); }

// What the attribute query, made just before the open, says is no file to
// open: a folder (a volume's root among them, as \\?\C:\) or a device or
// FIFO of Wine's host system. The thread's last error is still the query's.
bool RefusedBeforeOpen(DWORD Attributes) {
    return IsHostSystemSpecialFile(Attributes) ||
           (Attributes != INVALID_FILE_ATTRIBUTES && (Attributes & FILE_ATTRIBUTE_DIRECTORY));
}

// Sharing read only: a file that someone holds open for writing does not open.
HANDLE OpenAnsi(const char* Path) {
    if (RefusedBeforeOpen(GetFileAttributesA(Path))) return INVALID_HANDLE_VALUE;
    return CreateFileA(Path, GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
}

HANDLE OpenWide(const wchar_t* Path) {
    if (RefusedBeforeOpen(GetFileAttributesW(Path))) return INVALID_HANDLE_VALUE;
    return CreateFileW(Path, GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
}

// Over MAX_PATH, or unparsed: through the wide API.
HANDLE OpenLongPath(const char* Path) {
    const WidePath Wide = WidePathFor(Path);
    const HANDLE File = Wide.Name ? OpenWide(Wide.Name) : INVALID_HANDLE_VALUE;
    std::free(Wide.Block);
    return File;
}

} // namespace

FileHandle FileOpen(const char* Path, std::uint64_t& Size) {
    const PathRoute Way = RouteFor(Path);
    if (Way == PathRoute::Device) return NoFile;
    const HANDLE File = Way == PathRoute::Ansi ? OpenAnsi(Path) : OpenLongPath(Path);
    if (File == INVALID_HANDLE_VALUE) return NoFile;
    // Checked again on the handle, since the path may have changed since the
    // attribute query: consoles, pipes and serial ports could block a read.
    BY_HANDLE_FILE_INFORMATION Info;
    if (GetFileType(File) != FILE_TYPE_DISK || !GetFileInformationByHandle(File, &Info)) {
        CloseHandle(File);
        return NoFile;
    }
    Size = std::uint64_t(Info.nFileSizeHigh) << 32 | Info.nFileSizeLow;
    return reinterpret_cast<FileHandle>(File);
}

std::int64_t FileRead(FileHandle File, void* Buffer, std::uint32_t Len) {
    DWORD Count = 0;
    if (!ReadFile(AsHandle(File), Buffer, Len, &Count, nullptr)) return -1;
    return Count;
}

void FileClose(FileHandle File) { CloseHandle(AsHandle(File)); }
