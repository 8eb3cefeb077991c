/*
 * Makes and deletes test files and folders, mostly through wide calls on paths prefixed so that
 * Windows neither normalizes them nor holds them to MAX_PATH.
 */
#include "WindowsFiles.h"

#include <winioctl.h>

namespace {

// Each byte is widened by itself, which is right only for ASCII paths.
std::wstring Unparsed(const std::string& Path) { return L"\\\\?\\" + std::wstring(Path.begin(), Path.end()); }

} // namespace

bool MakeFolder(const std::string& Path) { return CreateDirectoryW(Unparsed(Path).c_str(), nullptr); }

// Each pass adds 61 characters and creates one level, since CreateDirectoryW does not make missing
// parents. From 40 characters, a Length of 450 takes 7 passes and ends at 467.
std::string NestedFolders(const TempDir& Dir, std::size_t Length) {
    std::string Path = Dir.Path.string();
    const std::string Component(60, 'd');
    while (Path.size() < Length) {
        Path += "\\" + Component;
        if (!MakeFolder(Path)) return "";
    }
    return Path;
}

// Takes over the handle and closes it even when the write fails; a failed open may be passed
// straight in.
bool WriteAll(HANDLE File, std::string_view Bytes) {
    if (File == INVALID_HANDLE_VALUE) return false;
    DWORD Written = 0;
    const bool Done = WriteFile(File, Bytes.data(), DWORD(Bytes.size()), &Written, nullptr) && Written == Bytes.size();
    CloseHandle(File);
    return Done;
}

bool WriteNewFile(const std::string& Path, std::string_view Bytes) {
    return WriteAll(CreateFileW(Unparsed(Path).c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, 0, nullptr), Bytes);
}

bool DeleteUnparsed(const std::string& Path) { return DeleteFileW(Unparsed(Path).c_str()); }

std::string SparseFilePastFourGibibytes(const TempDir& Dir) {
    const std::string Path = Dir.Join("sparse");
    const HANDLE File = CreateFileA(Path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, 0, nullptr);
    if (File == INVALID_HANDLE_VALUE) return "";
    // Sparse where the file system can be told so, so that the zeros take no space.
    DWORD Returned;
    DeviceIoControl(File, FSCTL_SET_SPARSE, nullptr, 0, nullptr, 0, &Returned, nullptr);
    DWORD Written = 0;
    LARGE_INTEGER Tail;
    // Widened before the shift, as 4 << 30 does not fit an int. Writing there extends the file to
    // 4294967301 bytes.
    Tail.QuadPart = LONGLONG(4) << 30;
    const bool Done = WriteFile(File, "sparse-head", 11, &Written, nullptr) && Written == 11 &&
                      SetFilePointerEx(File, Tail, nullptr, FILE_BEGIN) &&
                      WriteFile(File, "tail!", 5, &Written, nullptr) && Written == 5;
    CloseHandle(File);
    return Done ? Path : "";
}
