#pragma once

// Every system call of korvex-host but the plug-in library's, one unit per
// system: files as the reasons for a file not hashed need them, check lists,
// threads, the terminal and output errors. What is decided from them is
// written once, in portable code.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// The program's arguments, as every name of the host is written: on Windows
// read in UTF-16, each in the ANSI code page when it writes it exactly, else
// as a name that cannot be named (AnsiNames.h). None when they cannot be read.
std::vector<std::string> ProgramArguments(int Argc, char** Argv);

// Files.

enum class FileKind { Regular, Directory, Other };

struct FileStatus {
    int Error = 0; // the errno of a failed query, as POSIX gives it; then nothing else holds
    FileKind Kind = FileKind::Other;
    std::uint64_t Size = 0;
};

// What the name's file is, following links. On Windows a device, or a path
// that the plug-in refuses unopened, is Other, never missing.
FileStatus StatusOf(const std::string& Name);
// Opens the file without waiting on it (no FIFO or terminal is opened by the
// callers) and reads one byte: 1 when it did, 0 at the end, or -errno.
int ReadOneByte(const std::string& Name);

// Check lists, and standard input as its copy reads it.

// A descriptor, or -1 with errno set.
int OpenListFile(const std::string& Name);
int StandardInputInBinary();
void CloseListFile(int Fd);
// The count of bytes read, 0 at the end, -1 with errno on failure.
long ReadListBytes(int Fd, char* Buffer, std::size_t Size);
// Whether a read would return at once: there is input, or an end or error.
bool ListInputReady(int Fd);

// A copy of standard input, which the plug-ins can only read by path: a file
// in the temporary folder (TMPDIR, or the system's), made new, so that no
// file already there is taken for it, and readable by this user alone. One
// at a time: from its making until its removal an interrupt removes it
// before the program ends.

struct PrivateFile {
    std::string Folder;        // where it is made, for messages
    std::string Path;          // once made
    std::intptr_t Handle = -1; // the system's, while open for writing
};

// 0, or the errno of the failure, the file then not made.
int MakePrivateFile(PrivateFile& File);
// All the bytes, or the errno of the failure.
int WritePrivateFile(PrivateFile& File, const char* Bytes, std::size_t Count);
// Done writing: it stays for the plug-ins to read. 0, or the errno of the failure.
int ClosePrivateFile(PrivateFile& File);
// Closes it if need be, and removes it.
void RemovePrivateFile(PrivateFile& File);

// Threads with a small stack. One that cannot be started is reported, never
// thrown, so that the work goes on without it.

struct Worker {
    void (*Run)(void* Argument);
    void* Argument;
    std::uintptr_t Handle; // the system's, once started
};

// The record must stay where it is until JoinWorker.
bool StartWorker(Worker& W);
void JoinWorker(Worker& W);

// Hashing needs little stack; a small one lets many threads fit even the
// 32-bit address space.
inline constexpr std::uint32_t WorkerStackBytes = 256 * 1024;

// How many workers can hash at once in this process, each with a file open
// and a read buffer taken; more would make files fail that would otherwise
// hash.
unsigned MostWorkers();

// The terminal and the output.

bool IsTerminal(int Fd);
// A pipe, whose reader may well write to the same screen (as "| head" does).
bool IsPipe(int Fd);
// The columns of the terminal on Fd, or 0 when it does not tell.
std::size_t TerminalWidth(int Fd);
// While On, an interrupt (SIGINT, SIGTERM, SIGHUP; Ctrl-C, Ctrl-Break on
// Windows) first blanks the line of standard error's terminal where the
// cursor is, and then ends the program as it would have ended it. A signal
// that the program was started to ignore stays ignored: no handler is ever
// put in its place.
void BlankLineOnInterrupt(bool On);
// The most that one write to a pipe puts in it whole (PIPE_BUF on POSIX
// systems), however many write to it.
inline constexpr std::size_t WholeWriteBytes = 4096;
// Appends Bytes as standard output takes them: on Windows each newline as
// CR LF, as the C runtime's text mode writes it.
void AppendAsWritten(std::string& To, std::string_view Bytes);
// Writes them all to standard output in one call of the system, but where it
// takes part and the rest follows. False with errno set on failure.
bool WriteStandardOutput(const char* Bytes, std::size_t Count);
// True when the reader of the output went away (as "| head -1" does): there
// is nobody left to tell. Called right after the write failed, with its errno.
bool ReaderWentAway(int Error);
