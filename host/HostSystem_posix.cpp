#include "HostSystem.h"

#include <cerrno>
#include <climits>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <pthread.h>
#include <sys/ioctl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>

std::vector<std::string> ProgramArguments(int Argc, char** Argv) { return {Argv, Argv + Argc}; }

namespace {

// SIGPIPE too: a reader that goes away ends the program, and takes no copy
// with it.
constexpr int Interrupts[] = {SIGINT, SIGTERM, SIGHUP, SIGPIPE};

// What an interrupt undoes before the program ends. The handler runs on the
// main thread only, since the workers block the interrupts, and the main
// thread blocks them while it makes the copy.
volatile std::sig_atomic_t LineShown = 0;
volatile std::sig_atomic_t CopyMade = 0;
char CopyPath[PATH_MAX];

sigset_t InterruptSet() {
    sigset_t Set;
    sigemptyset(&Set);
    for (int Signal : Interrupts) sigaddset(&Set, Signal);
    return Set;
}

// Blocks the interrupts in this thread while it lives.
struct InterruptsHeld {
    sigset_t Before;
    InterruptsHeld() {
        const sigset_t Set = InterruptSet();
        pthread_sigmask(SIG_BLOCK, &Set, &Before);
    }
    ~InterruptsHeld() { pthread_sigmask(SIG_SETMASK, &Before, nullptr); }
    InterruptsHeld(const InterruptsHeld&) = delete;
    InterruptsHeld& operator=(const InterruptsHeld&) = delete;
};

void KeepInterruptHandler();

} // namespace

FileStatus StatusOf(const std::string& Name) {
    struct stat Info;
    if (stat(Name.c_str(), &Info) != 0) return {errno};
    const FileKind Kind = S_ISREG(Info.st_mode)   ? FileKind::Regular
                          : S_ISDIR(Info.st_mode) ? FileKind::Directory
                                                  : FileKind::Other;
    return {0, Kind, std::uint64_t(Info.st_size)};
}

int ReadOneByte(const std::string& Name) {
    const int Fd = open(Name.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (Fd < 0) return -errno;
    char Byte;
    const ssize_t Count = read(Fd, &Byte, 1);
    const int Error = errno;
    close(Fd);
    return Count < 0 ? -Error : int(Count);
}

int OpenListFile(const std::string& Name) { return open(Name.c_str(), O_RDONLY | O_CLOEXEC); }

int StandardInputInBinary() { return STDIN_FILENO; }

void CloseListFile(int Fd) { close(Fd); }

long ReadListBytes(int Fd, char* Buffer, std::size_t Size) { return long(read(Fd, Buffer, Size)); }

bool ListInputReady(int Fd) {
    pollfd Poll = {Fd, POLLIN, 0};
    return poll(&Poll, 1, 0) != 0;
}

int MakePrivateFile(PrivateFile& File) {
    const char* Folder = std::getenv("TMPDIR");
    File.Folder = Folder && *Folder ? Folder : P_tmpdir;
    std::string Name = File.Folder + "/korvex-host-XXXXXX";
    if (Name.size() >= sizeof CopyPath) return ENAMETOOLONG;
    // Known to the handler from the moment that it exists. mkostemp makes it
    // new (O_EXCL) with mode 0600.
    const InterruptsHeld Held;
    const int Fd = mkostemp(Name.data(), O_CLOEXEC);
    if (Fd < 0) return errno;
    std::memcpy(CopyPath, Name.c_str(), Name.size() + 1);
    CopyMade = 1;
    KeepInterruptHandler();
    File.Path = std::move(Name);
    File.Handle = Fd;
    return 0;
}

int WritePrivateFile(PrivateFile& File, const char* Bytes, std::size_t Count) {
    while (Count > 0) {
        const ssize_t Written = write(int(File.Handle), Bytes, Count);
        if (Written < 0 && errno != EINTR) return errno;
        if (Written > 0) Bytes += Written, Count -= std::size_t(Written);
    }
    return 0;
}

int ClosePrivateFile(PrivateFile& File) {
    const int Fd = int(File.Handle);
    File.Handle = -1;
    return Fd < 0 || close(Fd) == 0 ? 0 : errno;
}

void RemovePrivateFile(PrivateFile& File) {
    ClosePrivateFile(File);
    if (File.Path.empty()) return;
    // Removed before the handler forgets it: an interrupt between the two
    // only removes it again.
    unlink(File.Path.c_str());
    CopyMade = 0;
    KeepInterruptHandler();
    File.Path.clear();
}

namespace {

void* RunWorker(void* Record) {
    auto* W = static_cast<Worker*>(Record);
    W->Run(W->Argument);
    return nullptr;
}

} // namespace

bool StartWorker(Worker& W) {
    pthread_attr_t Attributes;
    if (pthread_attr_init(&Attributes) != 0) return false;
    pthread_attr_setstacksize(&Attributes, WorkerStackBytes);
    pthread_t Thread;
    // The worker starts with the interrupts blocked, and keeps them so.
    bool Started;
    {
        const InterruptsHeld Held;
        Started = pthread_create(&Thread, &Attributes, RunWorker, &W) == 0;
    }
    pthread_attr_destroy(&Attributes);
    if (Started) W.Handle = std::uintptr_t(Thread);
    return Started;
}

void JoinWorker(Worker& W) { pthread_join(pthread_t(W.Handle), nullptr); }

unsigned MostWorkers() {
    // Each holds a descriptor; a few are kept for the standard streams, the
    // list being read and the plug-in.
    constexpr rlim_t Kept = 16;
    rlimit Limit;
    if (getrlimit(RLIMIT_NOFILE, &Limit) != 0 || Limit.rlim_cur == RLIM_INFINITY) return UINT_MAX;
    return unsigned(std::clamp<rlim_t>(Limit.rlim_cur > Kept ? Limit.rlim_cur - Kept : 1, 1, UINT_MAX));
}

bool IsTerminal(int Fd) { return isatty(Fd) == 1; }

bool IsPipe(int Fd) {
    struct stat Info;
    return fstat(Fd, &Info) == 0 && S_ISFIFO(Info.st_mode);
}

std::size_t TerminalWidth(int Fd) {
    winsize Size;
    return ioctl(Fd, TIOCGWINSZ, &Size) == 0 ? Size.ws_col : 0;
}

namespace {

void Write(const char* Bytes, std::size_t Count) {
    while (Count > 0) {
        const ssize_t Written = write(STDERR_FILENO, Bytes, Count);
        if (Written <= 0 && errno != EINTR) return;
        if (Written > 0) Bytes += Written, Count -= std::size_t(Written);
    }
}

void BlankLine() {
    static constexpr char Blanks[] = "                                                                ";
    std::size_t Left = TerminalWidth(STDERR_FILENO);
    Write("\r", 1);
    for (Left = Left ? Left - 1 : 79; Left > 0;) {
        const std::size_t Count = std::min(Left, sizeof Blanks - 1);
        Write(Blanks, Count);
        Left -= Count;
    }
    Write("\r", 1);
}

// Only what a signal handler may call.
void UndoThenEnd(int Signal) {
    const int Kept = errno;
    if (LineShown) BlankLine();
    if (CopyMade) unlink(CopyPath);
    errno = Kept;
    signal(Signal, SIG_DFL);
    raise(Signal);
}

// The handler is in place while it has something to undo, and only ever
// over the default action: a signal ignored from the start is never taken.
void KeepInterruptHandler() {
    struct sigaction Action = {};
    Action.sa_handler = LineShown || CopyMade ? UndoThenEnd : SIG_DFL;
    Action.sa_mask = InterruptSet();
    for (int Signal : Interrupts) {
        struct sigaction Now;
        if (sigaction(Signal, nullptr, &Now) == 0 && Now.sa_handler != SIG_IGN) sigaction(Signal, &Action, nullptr);
    }
}

} // namespace

void BlankLineOnInterrupt(bool On) {
    LineShown = On;
    KeepInterruptHandler();
}

static_assert(WholeWriteBytes <= PIPE_BUF);

void AppendAsWritten(std::string& To, std::string_view Bytes) { To.append(Bytes); }

bool WriteStandardOutput(const char* Bytes, std::size_t Count) {
    while (Count > 0) {
        const ssize_t Written = write(STDOUT_FILENO, Bytes, Count);
        if (Written < 0 && errno == EINTR) continue;
        if (Written < 0) return false;
        if (Written == 0) {
            errno = EIO;
            return false;
        }
        Bytes += Written, Count -= std::size_t(Written);
    }
    return true;
}

bool ReaderWentAway(int Error) { return Error == EPIPE; }
