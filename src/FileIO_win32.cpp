#include "FileIO.h"

#include <windows.h>

#include <cstdlib>
#include <cstring>
#include <cwchar>

namespace {

HANDLE AsHandle(FileHandle File) { return reinterpret_cast<HANDLE>(File); }

bool IsSeparator(char C) { return C == '\\' || C == '/'; }

bool IsDriveLetter(char C) { return (C >= 'A' && C <= 'Z') || (C >= 'a' && C <= 'z'); }

// Whether Text begins with Prefix; the C runtime's strncmp would be one
// import more.
bool StartsWith(const char* Text, const char* Prefix) {
    for (; *Prefix; ++Text, ++Prefix)
        if (*Text != *Prefix) return false;
    return true;
}

// The device namespace (a pipe, a port, a volume), never a file: \\.\ and,
// before anything but a drive, UNC\ or a volume GUID, the raw prefixes
// \\?\ and \??\ (say \\?\pipe\NAME or \\?\GLOBALROOT\Device\NAME).
bool InDeviceNamespace(const char* Path) {
    if (!IsSeparator(Path[0]) || !IsSeparator(Path[3])) return false;
    if (IsSeparator(Path[1]) && Path[2] == '.') return true;
    if ((!IsSeparator(Path[1]) && Path[1] != '?') || Path[2] != '?') return false;
    const char* Rest = Path + 4;
    const bool Drive = IsDriveLetter(Rest[0]) && Rest[1] == ':';
    return !Drive && !StartsWith(Rest, "UNC\\") && !StartsWith(Rest, "Volume{");
}

// CON, PRN, AUX, NUL, COM1-COM9 and LPT1-LPT9 name devices in every folder,
// in any case and with any extension.
bool NamesReservedDevice(const char* Path) {
    const char* Name = Path;
    for (const char* At = Path; *At; ++At)
        if (IsSeparator(*At)) Name = At + 1;
    if (Name == Path && Path[0] && Path[1] == ':') Name = Path + 2; // C:NUL
    char Base[8];
    std::size_t Length = 0;
    for (; Name[Length] && Name[Length] != '.'; ++Length) {
        if (Length == sizeof Base) return false;
        const char C = Name[Length];
        Base[Length] = C >= 'a' && C <= 'z' ? char(C - 'a' + 'A') : C;
    }
    // "NUL .txt" is NUL as well.
    while (Length > 0 && Base[Length - 1] == ' ') --Length;
    const char* const Devices[] = {"CON", "PRN", "AUX", "NUL"};
    if (Length == 3)
        for (const char* Device : Devices)
            if (std::memcmp(Base, Device, 3) == 0) return true;
    return Length == 4 && (std::memcmp(Base, "COM", 3) == 0 || std::memcmp(Base, "LPT", 3) == 0) && Base[3] >= '1' &&
           Base[3] <= '9';
}

HANDLE OpenForReading(const char* Path) {
    // Sharing read only: a file that someone holds open for writing does not open.
    return CreateFileA(Path, GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
}

// The ANSI functions stop at MAX_PATH characters, even with a prefix.
bool FullFormIsShort(const char* Path) {
    char Full[MAX_PATH];
    const DWORD Length = GetFullPathNameA(Path, MAX_PATH, Full, nullptr);
    return Length > 0 && Length < MAX_PATH;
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

// Opens through the wide API: the path converted from the file APIs' code
// page, made absolute and prefixed.
HANDLE OpenLongPath(const char* Path) {
    const UINT CodePage = AreFileApisANSI() ? CP_ACP : CP_OEMCP;
    const int WideLength = MultiByteToWideChar(CodePage, 0, Path, -1, nullptr, 0);
    if (WideLength <= 0) return INVALID_HANDLE_VALUE;
    // Both texts on the heap: a long path would not fit a small thread stack.
    auto* Wide = static_cast<wchar_t*>(std::malloc(sizeof(wchar_t) * std::size_t(WideLength)));
    if (!Wide) return INVALID_HANDLE_VALUE;
    const DWORD FullRoom = MultiByteToWideChar(CodePage, 0, Path, -1, Wide, WideLength) > 0
                               ? GetFullPathNameW(Wide, 0, nullptr, nullptr)
                               : 0;
    constexpr std::size_t PrefixRoom = 8;
    auto* Prefixed = FullRoom ? static_cast<wchar_t*>(std::malloc(sizeof(wchar_t) * (PrefixRoom + FullRoom))) : nullptr;
    HANDLE File = INVALID_HANDLE_VALUE;
    if (Prefixed) {
        wchar_t* Full = Prefixed + PrefixRoom;
        const DWORD FullLength = GetFullPathNameW(Wide, FullRoom, Full, nullptr);
        if (FullLength > 0 && FullLength < FullRoom) {
            const LongPrefix Prefix = LongPrefixFor(Full);
            wchar_t* Name = Full + Prefix.Replaces - Prefix.Length;
            std::wmemcpy(Name, Prefix.Text, Prefix.Length);
            File = CreateFileW(Name, GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
        }
    }
    std::free(Prefixed);
    std::free(Wide);
    return File;
}

} // namespace

FileHandle FileOpen(const char* Path) {
    // Opening a device only to refuse it has effects of its own: a pipe's
    // server is connected, a serial port's lines may change.
    if (InDeviceNamespace(Path) || NamesReservedDevice(Path)) return NoFile;
    const HANDLE File = FullFormIsShort(Path) ? OpenForReading(Path) : OpenLongPath(Path);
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

bool FileIdentify(FileHandle File, FileIdentity& Identity) {
    BY_HANDLE_FILE_INFORMATION Info;
    if (!GetFileInformationByHandle(AsHandle(File), &Info)) return false;
    Identity = {Info.dwVolumeSerialNumber, std::uint64_t(Info.nFileIndexHigh) << 32 | Info.nFileIndexLow};
    return true;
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
