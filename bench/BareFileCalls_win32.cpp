#include "BareFileCalls.h"

#include <windows.h>

// What the file layer does to open a file of a short path (its full form,
// its attributes, the open and the handle's type and information); then the
// read and the close.
bool BareFileCalls(const char* Path, void* Buffer, std::size_t Size) {
    char Full[MAX_PATH];
    if (GetFullPathNameA(Path, MAX_PATH, Full, nullptr) == 0 || GetFileAttributesA(Path) == INVALID_FILE_ATTRIBUTES)
        return false;
    const HANDLE File = CreateFileA(Path, GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
    if (File == INVALID_HANDLE_VALUE) return false;
    BY_HANDLE_FILE_INFORMATION Info;
    DWORD Count = 0;
    const bool Read = GetFileType(File) == FILE_TYPE_DISK && GetFileInformationByHandle(File, &Info) &&
                      ReadFile(File, Buffer, DWORD(Size), &Count, nullptr) && Count > 0;
    CloseHandle(File);
    return Read;
}
