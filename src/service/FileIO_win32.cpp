#include "FileIO.h"

#include "DevicePaths.h"

#include <windows.h>

#include <cstdlib>
#include <cstring>
#include <cwchar>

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

// The prefix that lifts the MAX_PATH limit from a full path, and how many
// of the path's own leading characters it replaces. (No string_view here:
// its checked members would bring in the C++ runtime's exceptions.)
struct LongPrefix {
    const wchar_t* Text;
    std::size_t Length;
    std::size_t Replaces;
};

LongPrefix LongPrefixFor(const wchar_t* Full) {
    if (std::wcsncmp(Full, L"\\\\?\\", 4) == 0) return {L"", 0, 0};
    if (std::wcsncmp(Full, L"\\\\", 2) == 0) return {L"\\\\?\\UNC\\", 8, 2}; // \\server\share
    return {L"\\\\?\\", 4, 0};
}

// Made absolute and prefixed.
HANDLE OpenAbsolute(const wchar_t* Wide) {
    const DWORD FullRoom = GetFullPathNameW(Wide, 0, nullptr, nullptr);
    constexpr std::size_t PrefixRoom = 8;
    auto* Prefixed = FullRoom ? static_cast<wchar_t*>(std::malloc(sizeof(wchar_t) * (PrefixRoom + FullRoom))) : nullptr;
    if (!Prefixed) return INVALID_HANDLE_VALUE;
    HANDLE File = INVALID_HANDLE_VALUE;
    wchar_t* Full = Prefixed + PrefixRoom;
    const DWORD FullLength = GetFullPathNameW(Wide, FullRoom, Full, nullptr);
    if (FullLength > 0 && FullLength < FullRoom) {
        const LongPrefix Prefix = LongPrefixFor(Full);
        wchar_t* Name = Full + Prefix.Replaces - Prefix.Length;
        std::wmemcpy(Name, Prefix.Text, Prefix.Length);
        File = OpenWide(Name);
    }
    std::free(Prefixed);
    return File;
}

// Opens through the wide API, the path converted from the file APIs' code
// page as CreateFileA would; an unparsed path goes as it is.
HANDLE OpenLongPath(const char* Path) {
    const UINT CodePage = AreFileApisANSI() ? CP_ACP : CP_OEMCP;
    const int WideLength = MultiByteToWideChar(CodePage, 0, Path, -1, nullptr, 0);
    if (WideLength <= 0) return INVALID_HANDLE_VALUE;
    // On the heap: a long path would not fit a small thread stack.
    auto* Wide = static_cast<wchar_t*>(std::malloc(sizeof(wchar_t) * std::size_t(WideLength)));
    if (!Wide) return INVALID_HANDLE_VALUE;
    HANDLE File = INVALID_HANDLE_VALUE;
    if (MultiByteToWideChar(CodePage, 0, Path, -1, Wide, WideLength) > 0)
        File = IsUnparsed(Path) ? OpenWide(Wide) : OpenAbsolute(Wide);
    std::free(Wide);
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
