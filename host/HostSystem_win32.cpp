#include "HostSystem.h"

#include "DevicePaths.h"

#include <windows.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <fcntl.h>
#include <io.h>
#include <process.h>
#include <sys/stat.h>

namespace {

// The C runtime says ENOENT where a folder on the way is a file ("abc/x",
// "abc\x", "abc/" of a file abc), which POSIX, and so the messages and
// --ignore-missing, tell apart as ENOTDIR.
int AsPosixTells(const std::string& Name, int Error) {
    if (Error != ENOENT) return Error;
    for (std::size_t At = Name.find_first_of("/\\", 1); At != std::string::npos;
         At = Name.find_first_of("/\\", At + 1)) {
        const DWORD Attributes = GetFileAttributesA(Name.substr(0, At).c_str());
        if (Attributes != INVALID_FILE_ATTRIBUTES && !(Attributes & FILE_ATTRIBUTE_DIRECTORY)) return ENOTDIR;
    }
    return Error;
}

HANDLE HandleOf(int Fd) { return reinterpret_cast<HANDLE>(_get_osfhandle(Fd)); }

int ErrnoOf(DWORD Code) {
    switch (Code) {
    case ERROR_FILE_NOT_FOUND:
    case ERROR_PATH_NOT_FOUND: return ENOENT;
    case ERROR_ACCESS_DENIED:
    case ERROR_SHARING_VIOLATION: return EACCES;
    default: return EIO;
    }
}

// A path that the plug-in opens through the wide API (over MAX_PATH, or
// unparsed) is asked of in the same way: the C runtime's narrow calls would
// take it for missing, and --ignore-missing would pass over it.
FileStatus WideStatusOf(const std::string& Name) {
    const WidePath Wide = WidePathFor(Name.c_str());
    FileStatus Status;
    WIN32_FILE_ATTRIBUTE_DATA Data;
    if (!Wide.Name) Status = {EINVAL};
    else if (IsHostSystemSpecialFile(GetFileAttributesW(Wide.Name))) Status = {0, FileKind::Other, 0};
    else if (!GetFileAttributesExW(Wide.Name, GetFileExInfoStandard, &Data)) Status = {ErrnoOf(GetLastError())};
    else
        Status = {0, (Data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) ? FileKind::Directory : FileKind::Regular,
                  std::uint64_t(Data.nFileSizeHigh) << 32 | Data.nFileSizeLow};
    std::free(Wide.Block);
    return Status;
}

// A descriptor for reading, or -1 with errno set.
int OpenForReading(const std::string& Name) {
    if (RouteFor(Name.c_str()) != PathRoute::Wide) {
        const int Fd = _open(Name.c_str(), _O_RDONLY | _O_BINARY);
        if (Fd < 0) errno = AsPosixTells(Name, errno);
        return Fd;
    }
    const WidePath Wide = WidePathFor(Name.c_str());
    const int Fd = Wide.Name ? _wopen(Wide.Name, _O_RDONLY | _O_BINARY) : -1;
    if (!Wide.Name) errno = EINVAL;
    std::free(Wide.Block);
    return Fd;
}

} // namespace

FileStatus StatusOf(const std::string& Name) {
    const PathRoute Route = RouteFor(Name.c_str());
    if (Route == PathRoute::Wide) return WideStatusOf(Name);
    // What the plug-in refuses unopened, the C runtime takes for missing.
    if (Route == PathRoute::Device || IsHostSystemSpecialFile(GetFileAttributesA(Name.c_str())))
        return {0, FileKind::Other, 0};
    struct _stat64 Info;
    if (_stat64(Name.c_str(), &Info) != 0) return {AsPosixTells(Name, errno)};
    const FileKind Kind = (Info.st_mode & _S_IFREG)   ? FileKind::Regular
                          : (Info.st_mode & _S_IFDIR) ? FileKind::Directory
                                                      : FileKind::Other;
    return {0, Kind, std::uint64_t(Info.st_size)};
}

int ReadOneByte(const std::string& Name) {
    const int Fd = OpenForReading(Name);
    if (Fd < 0) return -errno;
    char Byte;
    const int Count = _read(Fd, &Byte, 1);
    const int Error = errno;
    _close(Fd);
    return Count < 0 ? -Error : Count;
}

int OpenListFile(const std::string& Name) { return OpenForReading(Name); }

// In text mode a Ctrl-Z byte would end the list there, silently.
int StandardInputInBinary() {
    _setmode(0, _O_BINARY);
    return 0;
}

void CloseListFile(int Fd) { _close(Fd); }

long ReadListBytes(int Fd, char* Buffer, std::size_t Size) { return _read(Fd, Buffer, unsigned(Size)); }

bool ListInputReady(int Fd) {
    const HANDLE Handle = HandleOf(Fd);
    if (Handle == INVALID_HANDLE_VALUE) return true;
    switch (GetFileType(Handle)) {
    case FILE_TYPE_DISK: return true;
    case FILE_TYPE_PIPE: {
        DWORD Available = 0;
        // A pipe whose writer is gone reads its end at once.
        return !PeekNamedPipe(Handle, nullptr, 0, nullptr, &Available, nullptr) || Available > 0;
    }
    default: return false;
    }
}

namespace {

unsigned __stdcall RunWorker(void* Record) {
    auto* W = static_cast<Worker*>(Record);
    W->Run(W->Argument);
    return 0;
}

} // namespace

bool StartWorker(Worker& W) {
    // A reservation, not a commitment: otherwise each thread reserves the
    // program's default of 2 MiB, and a few hundred fill the address space.
    W.Handle = _beginthreadex(nullptr, WorkerStackBytes, RunWorker, &W, STACK_SIZE_PARAM_IS_A_RESERVATION, nullptr);
    return W.Handle != 0;
}

void JoinWorker(Worker& W) {
    const HANDLE Thread = reinterpret_cast<HANDLE>(W.Handle);
    WaitForSingleObject(Thread, INFINITE);
    CloseHandle(Thread);
}

// Each thread costs address space beyond the stack it asks for (Wine
// reserves at least 1 MiB for any), and in a 32-bit process a thousand of
// them leave too little for the files' buffers.
unsigned MostWorkers() { return sizeof(void*) == 4 ? 256 : UINT_MAX; }

// The C runtime takes any character device for a terminal, NUL too; only a
// console has a console mode.
bool IsTerminal(int Fd) {
    DWORD Mode;
    return GetConsoleMode(HandleOf(Fd), &Mode) != 0;
}

bool IsPipe(int Fd) { return GetFileType(HandleOf(Fd)) == FILE_TYPE_PIPE; }

std::size_t TerminalWidth(int Fd) {
    CONSOLE_SCREEN_BUFFER_INFO Info;
    return GetConsoleScreenBufferInfo(HandleOf(Fd), &Info) ? std::size_t(Info.dwSize.X) : 0;
}

namespace {

// Runs on a thread of its own, which the system starts for the event.
BOOL WINAPI BlankLineThenEnd(DWORD) {
    const HANDLE Console = HandleOf(2);
    CONSOLE_SCREEN_BUFFER_INFO Info;
    if (GetConsoleScreenBufferInfo(Console, &Info)) {
        const COORD Start = {0, Info.dwCursorPosition.Y};
        DWORD Written;
        FillConsoleOutputCharacterA(Console, ' ', DWORD(Info.dwSize.X), Start, &Written);
        SetConsoleCursorPosition(Console, Start);
    }
    // Not handled: the system's own handler ends the program.
    return FALSE;
}

} // namespace

void BlankLineOnInterrupt(bool On) { SetConsoleCtrlHandler(BlankLineThenEnd, On); }

void AppendAsWritten(std::string& To, std::string_view Bytes) {
    for (std::size_t At = 0; At < Bytes.size();) {
        const std::size_t Newline = std::min(Bytes.find('\n', At), Bytes.size());
        To.append(Bytes.substr(At, Newline - At));
        if (Newline < Bytes.size()) To.append("\r\n");
        At = Newline + 1;
    }
}

// Through the system, not the C runtime, whose text mode would write a long
// piece in several calls that end anywhere.
bool WriteStandardOutput(const char* Bytes, std::size_t Count) {
    const HANDLE Output = HandleOf(1);
    while (Count > 0) {
        DWORD Written = 0;
        if (Output == INVALID_HANDLE_VALUE || !WriteFile(Output, Bytes, DWORD(Count), &Written, nullptr)) {
            switch (Output == INVALID_HANDLE_VALUE ? ERROR_INVALID_HANDLE : GetLastError()) {
            case ERROR_INVALID_HANDLE: errno = EBADF; break;
            case ERROR_DISK_FULL:
            case ERROR_HANDLE_DISK_FULL: errno = ENOSPC; break;
            case ERROR_BROKEN_PIPE:
            case ERROR_NO_DATA:
            case ERROR_PIPE_NOT_CONNECTED: errno = EPIPE; break;
            default: errno = EIO;
            }
            return false;
        }
        if (Written == 0) {
            errno = EIO;
            return false;
        }
        Bytes += Written, Count -= Written;
    }
    return true;
}

// The C runtime reports a closed pipe as EINVAL; the system's own code tells.
bool ReaderWentAway(int Error) {
    const DWORD Code = GetLastError();
    return Error == EPIPE || Code == ERROR_BROKEN_PIPE || Code == ERROR_NO_DATA || Code == ERROR_PIPE_NOT_CONNECTED;
}

// winpthread, which the C++ runtime links in, imports GetTickCount64 (from
// Windows Vista on) for timed waits that this program never makes, and so
// the program would not start on Windows XP. Its import is defined here
// instead, with a count of milliseconds that XP has: the system's is never
// imported.
namespace {

ULONGLONG WINAPI MillisecondsSinceStart() {
    LARGE_INTEGER Count, Frequency;
    QueryPerformanceCounter(&Count);
    QueryPerformanceFrequency(&Frequency);
    const ULONGLONG Ticks = ULONGLONG(Count.QuadPart), PerSecond = ULONGLONG(Frequency.QuadPart);
    return Ticks / PerSecond * 1000 + Ticks % PerSecond * 1000 / PerSecond;
}

} // namespace

#ifdef __i386__
#define TICK_COUNT_IMPORT "__imp__GetTickCount64@0"
#else
#define TICK_COUNT_IMPORT "__imp_GetTickCount64"
#endif
extern "C" ULONGLONG(WINAPI* const TickCountImport)() __asm__(TICK_COUNT_IMPORT) = MillisecondsSinceStart;
