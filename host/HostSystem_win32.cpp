#include "HostSystem.h"

#include "AnsiNames.h"
#include "DevicePaths.h"

#include <windows.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <io.h>
#include <process.h>
#include <sys/stat.h>

namespace {

DWORD AttributesOf(const char* Name) { return GetFileAttributesA(Name); }
DWORD AttributesOf(const wchar_t* Name) { return GetFileAttributesW(Name); }

// The C runtime says ENOENT where a folder on the way is a file ("abc/x",
// "abc\x", "abc/" of a file abc), and so does the wide API, which POSIX,
// and so the messages and --ignore-missing, tell apart as ENOTDIR. The
// folders on the way start after From characters (a wide path's prefix).
template <class Char> int AsPosixTells(const std::basic_string<Char>& Name, int Error, std::size_t From = 1) {
    if (Error != ENOENT) return Error;
    const Char Separators[] = {Char('/'), Char('\\'), Char(0)};
    for (std::size_t At = Name.find_first_of(Separators, From); At != Name.npos;
         At = Name.find_first_of(Separators, At + 1)) {
        const DWORD Attributes = AttributesOf(Name.substr(0, At).c_str());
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
    case ERROR_DISK_FULL:
    case ERROR_HANDLE_DISK_FULL: return ENOSPC;
    case ERROR_WRITE_PROTECT: return EROFS;
    case ERROR_FILENAME_EXCED_RANGE: return ENAMETOOLONG;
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
    constexpr std::size_t PrefixLength = 4; // \\?\, which names no folder
    if (!Wide.Name) Status = {EINVAL};
    else if (IsHostSystemSpecialFile(GetFileAttributesW(Wide.Name))) Status = {0, FileKind::Other, 0};
    else if (!GetFileAttributesExW(Wide.Name, GetFileExInfoStandard, &Data)) {
        const int Error = ErrnoOf(GetLastError());
        Status = {AsPosixTells(std::wstring(Wide.Name), Error, PrefixLength)};
    } else if (!(Data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) && (Name.back() == '/' || Name.back() == '\\'))
        Status = {ENOTDIR}; // "abc/" of a file abc
    else
        Status = {0, (Data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) ? FileKind::Directory : FileKind::Regular,
                  std::uint64_t(Data.nFileSizeHigh) << 32 | Data.nFileSizeLow};
    std::free(Wide.Block);
    return Status;
}

// A descriptor for reading, or -1 with errno set. Only the host reads a
// file that cannot be named (a check list), through its wide name.
int OpenForReading(const std::string& Name) {
    if (CannotBeNamed(Name)) return _wopen(WideOfName(Name).c_str(), _O_RDONLY | _O_BINARY);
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

// Whether the C runtime expands wildcards, as it does for its ANSI parse.
extern "C" int _dowildcard;
// The C runtime's own parse of the command line, in UTF-16 (it starts
// programs built with -municode so). Its ANSI one gives each character that
// the code page lacks by a best fit, which may name another file ("\u0120.txt"
// as G.txt), or as '?'.
extern "C" int __cdecl __wgetmainargs(int* Argc, wchar_t*** Argv, wchar_t*** Environment, int Expand, int* StartupInfo);

std::vector<std::string> ProgramArguments(int, char**) {
    int WideArgc = 0;
    wchar_t** WideArgv = nullptr;
    wchar_t** Environment = nullptr;
    int NewMode = 0;
    std::vector<std::string> Arguments;
    if (__wgetmainargs(&WideArgc, &WideArgv, &Environment, _dowildcard, &NewMode) < 0 || !WideArgv) return Arguments;
    for (int i = 0; i < WideArgc; ++i) Arguments.push_back(NameFromWide(WideArgv[i]));
    return Arguments;
}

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

// What the console's handler undoes before the program ends. It runs on a
// thread of its own, so the copy's name and state change under a spin lock
// that it takes too.
volatile LONG LineShown = 0;
volatile LONG StateHeld = 0;
bool CopyMade = false;
bool Ending = false;    // the handler runs: no copy is made any more
bool HandlerIn = false; // added once, however many want it
char CopyPath[MAX_PATH + 1];

void HoldState() {
    while (InterlockedExchange(&StateHeld, 1) != 0) Sleep(0);
}

void ReleaseState() { InterlockedExchange(&StateHeld, 0); }

void KeepInterruptHandler();

} // namespace

int MakePrivateFile(PrivateFile& File) {
    wchar_t WideFolder[MAX_PATH + 1];
    const DWORD Length = GetTempPathW(MAX_PATH + 1, WideFolder);
    if (Length == 0 || Length > MAX_PATH) return ErrnoOf(GetLastError());
    // The plug-in takes the copy's name in the ANSI code page: a folder that
    // it cannot write exactly would name another.
    std::string Ansi;
    if (!InAnsiCodePage({WideFolder, Length}, Ansi)) {
        File.Folder = AsGiven(NameFromWide({WideFolder, Length}));
        return EILSEQ;
    }
    File.Folder = Ansi;
    const char* Folder = Ansi.c_str();
    // Made new (CREATE_NEW), opened by nothing else while it is written; a
    // name taken is tried again under the next one. Its delete is shared,
    // so that an interrupt during the copy can remove it.
    const unsigned long Process = GetCurrentProcessId(), Start = GetTickCount();
    int Error = EEXIST;
    for (unsigned long Attempt = 0; Attempt < 100 && Error == EEXIST; ++Attempt) {
        char Name[MAX_PATH + 64];
        std::snprintf(Name, sizeof Name, "%skorvex-host-%lx-%lx.tmp", Folder, Process, Start + Attempt);
        if (std::strlen(Name) > MAX_PATH) return ENAMETOOLONG;
        HoldState();
        const HANDLE Handle = Ending ? INVALID_HANDLE_VALUE
                                     : CreateFileA(Name, GENERIC_WRITE, FILE_SHARE_DELETE, nullptr, CREATE_NEW,
                                                   FILE_ATTRIBUTE_TEMPORARY, nullptr);
        const DWORD Code = GetLastError();
        const bool Stopped = Ending;
        if (Handle != INVALID_HANDLE_VALUE) {
            std::memcpy(CopyPath, Name, std::strlen(Name) + 1);
            CopyMade = true;
        }
        ReleaseState();
        if (Handle != INVALID_HANDLE_VALUE) {
            KeepInterruptHandler();
            File.Path = Name;
            File.Handle = reinterpret_cast<std::intptr_t>(Handle);
            return 0;
        }
        Error = Stopped ? EINTR : Code == ERROR_FILE_EXISTS || Code == ERROR_ALREADY_EXISTS ? EEXIST : ErrnoOf(Code);
    }
    return Error;
}

int WritePrivateFile(PrivateFile& File, const char* Bytes, std::size_t Count) {
    const HANDLE Handle = reinterpret_cast<HANDLE>(File.Handle);
    while (Count > 0) {
        DWORD Written = 0;
        const DWORD Asked = DWORD(std::min<std::size_t>(Count, 1u << 30));
        if (!WriteFile(Handle, Bytes, Asked, &Written, nullptr)) return ErrnoOf(GetLastError());
        Bytes += Written, Count -= Written;
    }
    return 0;
}

int ClosePrivateFile(PrivateFile& File) {
    const HANDLE Handle = reinterpret_cast<HANDLE>(File.Handle);
    File.Handle = -1;
    return Handle == INVALID_HANDLE_VALUE || CloseHandle(Handle) ? 0 : ErrnoOf(GetLastError());
}

void RemovePrivateFile(PrivateFile& File) {
    ClosePrivateFile(File);
    if (File.Path.empty()) return;
    HoldState();
    DeleteFileA(File.Path.c_str());
    CopyMade = false;
    ReleaseState();
    KeepInterruptHandler();
    File.Path.clear();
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

void BlankLine() {
    const HANDLE Console = HandleOf(2);
    CONSOLE_SCREEN_BUFFER_INFO Info;
    if (GetConsoleScreenBufferInfo(Console, &Info)) {
        const COORD Start = {0, Info.dwCursorPosition.Y};
        DWORD Written;
        FillConsoleOutputCharacterA(Console, ' ', DWORD(Info.dwSize.X), Start, &Written);
        SetConsoleCursorPosition(Console, Start);
    }
}

// Removes the copy, once the plug-in that may be reading it lets it go;
// none is made after.
void RemoveCopy() {
    char Path[MAX_PATH + 1] = "";
    HoldState();
    Ending = true;
    if (CopyMade) std::memcpy(Path, CopyPath, sizeof Path);
    ReleaseState();
    if (!*Path) return;
    while (!DeleteFileA(Path) && GetLastError() == ERROR_SHARING_VIOLATION) Sleep(10);
}

// Runs on a thread of its own, which the system starts for the event.
BOOL WINAPI UndoThenEnd(DWORD) {
    if (LineShown) BlankLine();
    RemoveCopy();
    // Not handled: the system's own handler ends the program.
    return FALSE;
}

// In place while it has something to undo.
// On the main thread only, which alone changes what it reads.
void KeepInterruptHandler() {
    const bool Wanted = LineShown || CopyMade;
    if (Wanted != HandlerIn) SetConsoleCtrlHandler(UndoThenEnd, Wanted);
    HandlerIn = Wanted;
}

} // namespace

void BlankLineOnInterrupt(bool On) {
    InterlockedExchange(&LineShown, On);
    KeepInterruptHandler();
}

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
