/*
 * Loads a file's version resource into a buffer and queries it for a named string or for the fixed
 * numeric version, with "(none)" for whatever cannot be read.
 */
#include "VersionResource.h"

#include <windows.h>

#include <vector>

namespace {

std::vector<char> VersionInfo(const char* Path) {
    DWORD Ignored = 0;
    // A size of 0 means failure, so an empty buffer stands for it.
    std::vector<char> Info(GetFileVersionInfoSizeA(Path, &Ignored));
    if (Info.empty() || !GetFileVersionInfoA(Path, 0, DWORD(Info.size()), Info.data())) Info.clear();
    return Info;
}

} // namespace

std::string VersionString(const char* Path, const char* Name) {
    std::vector<char> Info = VersionInfo(Path);
    char* Text = nullptr;
    UINT Length = 0;
    const std::string Key = std::string("\\StringFileInfo\\040904B0\\") + Name;
    // Text points into Info, so it is copied out before Info is destroyed.
    return !Info.empty() && VerQueryValueA(Info.data(), Key.c_str(), reinterpret_cast<void**>(&Text), &Length) && Text
               ? std::string(Text)
               : std::string("(none)");
}

std::string FixedFileVersion(const char* Path) {
    std::vector<char> Info = VersionInfo(Path);
    VS_FIXEDFILEINFO* Fixed = nullptr;
    UINT Length = 0;
    if (Info.empty() || !VerQueryValueA(Info.data(), "\\", reinterpret_cast<void**>(&Fixed), &Length)) return "(none)";
    // Each DWORD packs two 16-bit parts: 0x00010002 gives "1.2". The fourth part is left out.
    return std::to_string(HIWORD(Fixed->dwFileVersionMS)) + "." + std::to_string(LOWORD(Fixed->dwFileVersionMS)) + "." +
           std::to_string(HIWORD(Fixed->dwFileVersionLS));
}
