#include "DevicePaths.h"

#include <windows.h>

#include <cstddef>
#include <cstdlib>
#include <cstring>
#include <cwchar>

namespace {

bool IsSeparator(char C) { return C == '\\' || C == '/'; }

bool IsDriveLetter(char C) { return (C >= 'A' && C <= 'Z') || (C >= 'a' && C <= 'z'); }

char Upper(char C) { return C >= 'a' && C <= 'z' ? char(C - 'a' + 'A') : C; }

// Whether Text begins with Prefix in any case, as Windows compares the
// names of its namespaces; the C runtime's strnicmp would be one import more.
bool StartsWithInAnyCase(const char* Text, const char* Prefix) {
    for (; *Prefix; ++Text, ++Prefix)
        if (Upper(*Text) != Upper(*Prefix)) return false;
    return true;
}

// Whether Rest begins with a volume GUID's name, a separator and more: a
// path on that volume, not the volume itself nor its root folder (which
// Wine's attribute query cannot tell, and whose open opens the volume).
bool OnVolumeByGuid(const char* Rest) {
    if (!StartsWithInAnyCase(Rest, "Volume{")) return false;
    Rest += 7;
    while (*Rest && *Rest != '}') ++Rest;
    return Rest[0] == '}' && IsSeparator(Rest[1]) && Rest[2];
}

// The device namespace (a pipe, a port, a volume), never a file: \\.\ and,
// before anything but a path on a drive, a share or a volume GUID, the raw
// prefixes \\?\ and \??\ (say \\?\pipe\NAME, \\?\C: itself, \\?\UNC\ or
// \\?\GLOBALROOT\Device\NAME).
bool InDeviceNamespace(const char* Path) {
    if (!IsSeparator(Path[0]) || !Path[1] || !Path[2] || !IsSeparator(Path[3])) return false;
    if (IsSeparator(Path[1]) && Path[2] == '.') return true;
    if ((!IsSeparator(Path[1]) && Path[1] != '?') || Path[2] != '?') return false;
    const char* Rest = Path + 4;
    const bool OnDrive = IsDriveLetter(Rest[0]) && Rest[1] == ':' && IsSeparator(Rest[2]);
    const bool OnShare = StartsWithInAnyCase(Rest, "UNC\\") && Rest[4];
    return !OnDrive && !OnShare && !OnVolumeByGuid(Rest);
}

// A base name that Windows opens as a device in every folder: CON, PRN,
// AUX, NUL, COM1-COM9 and LPT1-LPT9 (and COM and LPT with the superscript
// digits of code page 1252), CONIN$ and CONOUT$, in any case.
bool IsDeviceBase(const char* Base, std::size_t Length) {
    const char* const Devices[] = {"CON", "PRN", "AUX", "NUL"};
    if (Length == 3)
        for (const char* Device : Devices)
            if (std::memcmp(Base, Device, 3) == 0) return true;
    if (Length == 4 && (std::memcmp(Base, "COM", 3) == 0 || std::memcmp(Base, "LPT", 3) == 0)) {
        const unsigned char Digit = static_cast<unsigned char>(Base[3]);
        return (Digit >= '1' && Digit <= '9') || Digit == 0xB9 || Digit == 0xB2 || Digit == 0xB3;
    }
    return (Length == 6 && std::memcmp(Base, "CONIN$", 6) == 0) ||
           (Length == 7 && std::memcmp(Base, "CONOUT$", 7) == 0);
}

// Whether the last component is a device name, with any extension or a
// colon after it ("nul.txt", "COM5:", "COM5 :.txt", "C:NUL").
bool NamesReservedDevice(const char* Path) {
    const char* Name = Path;
    for (const char* At = Path; *At; ++At)
        if (IsSeparator(*At)) Name = At + 1;
    if (Name == Path && Path[0] && Path[1] == ':') Name = Path + 2; // C:NUL
    char Base[8];
    std::size_t Length = 0;
    for (; Name[Length] && Name[Length] != '.' && Name[Length] != ':'; ++Length) {
        if (Length == sizeof Base) return false;
        const char C = Name[Length];
        Base[Length] = Upper(C);
    }
    // "NUL .txt" is NUL as well.
    while (Length > 0 && Base[Length - 1] == ' ') --Length;
    return IsDeviceBase(Base, Length);
}

bool ShorterThan(const char* Text, std::size_t Limit) {
    for (std::size_t i = 0; i < Limit; ++i)
        if (!Text[i]) return true;
    return false;
}

} // namespace

// After these prefixes no "..", "/" or trailing dot or space is undone. Only
// the all-backslash spelling counts: a prefix with a forward slash in it
// (//?/C:/dir/nul, \\?/C:\dir\nul) is taken as a parsed path, so a device
// name in it is refused, though Windows may open a file for some of these;
// refusing a file is the safe direction, opening a device is not. Each
// character is read only once those before it are known not to end the text.
bool IsUnparsed(const char* Path) {
    return Path[0] == '\\' && (Path[1] == '\\' || Path[1] == '?') && Path[2] == '?' && Path[3] == '\\';
}

// Opening a device only to refuse it has effects of its own: a pipe's server
// is connected, a serial port's lines may change. Behind \\?\ or \??\ no
// name is a device's: Windows opens "nul" there as a file. The ANSI functions
// stop at MAX_PATH characters, even with a prefix, so a longer path takes the
// wide ones. The full form also shows what Windows takes for a device,
// whatever the spelling: it is in \\.\ then.
PathRoute RouteFor(const char* Path) {
    if (InDeviceNamespace(Path)) return PathRoute::Device;
    if (IsUnparsed(Path)) return ShorterThan(Path, MAX_PATH) ? PathRoute::Ansi : PathRoute::Wide;
    if (NamesReservedDevice(Path)) return PathRoute::Device;
    char Full[MAX_PATH];
    const DWORD Length = GetFullPathNameA(Path, MAX_PATH, Full, nullptr);
    if (Length == 0 || Length >= MAX_PATH) return PathRoute::Wide;
    return InDeviceNamespace(Full) ? PathRoute::Device : PathRoute::Ansi;
}

bool IsHostSystemSpecialFile(unsigned long Attributes) {
    return Attributes == INVALID_FILE_ATTRIBUTES && GetLastError() == ERROR_INVALID_PARAMETER;
}

namespace {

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
WidePath Absolute(const wchar_t* Wide) {
    const DWORD FullRoom = GetFullPathNameW(Wide, 0, nullptr, nullptr);
    constexpr std::size_t PrefixRoom = 8;
    auto* Prefixed = FullRoom ? static_cast<wchar_t*>(std::malloc(sizeof(wchar_t) * (PrefixRoom + FullRoom))) : nullptr;
    if (!Prefixed) return {nullptr, nullptr};
    wchar_t* Full = Prefixed + PrefixRoom;
    const DWORD FullLength = GetFullPathNameW(Wide, FullRoom, Full, nullptr);
    if (FullLength == 0 || FullLength >= FullRoom) return {Prefixed, nullptr};
    const LongPrefix Prefix = LongPrefixFor(Full);
    wchar_t* Name = Full + Prefix.Replaces - Prefix.Length;
    std::wmemcpy(Name, Prefix.Text, Prefix.Length);
    return {Prefixed, Name};
}

} // namespace

WidePath WidePathFor(const char* Path) {
    const UINT CodePage = AreFileApisANSI() ? CP_ACP : CP_OEMCP;
    const int WideLength = MultiByteToWideChar(CodePage, 0, Path, -1, nullptr, 0);
    if (WideLength <= 0) return {nullptr, nullptr};
    // On the heap: a long path would not fit a small thread stack.
    auto* Wide = static_cast<wchar_t*>(std::malloc(sizeof(wchar_t) * std::size_t(WideLength)));
    if (!Wide) return {nullptr, nullptr};
    if (MultiByteToWideChar(CodePage, 0, Path, -1, Wide, WideLength) <= 0) return {Wide, nullptr};
    if (IsUnparsed(Path)) return {Wide, Wide};
    const WidePath Made = Absolute(Wide);
    std::free(Wide);
    return Made;
}
