/*
 * Opens the file twice through the same checks, closing the first handle unread and making one
 * ReadFile call on the second.
 */
#include "BareFileCalls.h"

#include <windows.h>

namespace {

// What the file layer does to open a file of a short path.
HANDLE OpenChecked(const char* Path) {
    char Full[MAX_PATH];
    if (GetFullPathNameA(Path, MAX_PATH, Full, nullptr) == 0) return INVALID_HANDLE_VALUE;
    const HANDLE File = CreateFileA(Path, GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
    BY_HANDLE_FILE_INFORMATION Info;
    // The order matters: an invalid handle reaches neither query, and a pipe or a console is
    // refused by its type.
    if (File != INVALID_HANDLE_VALUE &&
        (GetFileType(File) != FILE_TYPE_DISK || !GetFileInformationByHandle(File, &Info))) {
        CloseHandle(File);
        return INVALID_HANDLE_VALUE;
    }
    return File;
}

} // namespace

bool BareFileCalls(const char* Path, void* Buffer, std::size_t Size) {
    const HANDLE Measured = OpenChecked(Path);
    if (Measured == INVALID_HANDLE_VALUE) return false;
    CloseHandle(Measured);
    const HANDLE File = OpenChecked(Path);
    if (File == INVALID_HANDLE_VALUE) return false;
    DWORD Count = 0;
    // ReadFile succeeds with a Count of 0 at end of file, so an empty file gives false only
    // through the second test.
    const bool Read = ReadFile(File, Buffer, DWORD(Size), &Count, nullptr) && Count > 0;
    CloseHandle(File);
    return Read;
}
