#include "HostSystem.h"

#include <cerrno>
#include <climits>
#include <csignal>
#include <fcntl.h>
#include <poll.h>
#include <pthread.h>
#include <sys/ioctl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>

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
    const bool Started = pthread_create(&Thread, &Attributes, RunWorker, &W) == 0;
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

constexpr int Interrupts[] = {SIGINT, SIGTERM};

void Write(const char* Bytes, std::size_t Count) {
    while (Count > 0) {
        const ssize_t Written = write(STDERR_FILENO, Bytes, Count);
        if (Written <= 0 && errno != EINTR) return;
        if (Written > 0) Bytes += Written, Count -= std::size_t(Written);
    }
}

// Only what a signal handler may call.
void BlankLineThenEnd(int Signal) {
    const int Kept = errno;
    static constexpr char Blanks[] = "                                                                ";
    std::size_t Left = TerminalWidth(STDERR_FILENO);
    Write("\r", 1);
    for (Left = Left ? Left - 1 : 79; Left > 0;) {
        const std::size_t Count = std::min(Left, sizeof Blanks - 1);
        Write(Blanks, Count);
        Left -= Count;
    }
    Write("\r", 1);
    errno = Kept;
    signal(Signal, SIG_DFL);
    raise(Signal);
}

} // namespace

void BlankLineOnInterrupt(bool On) {
    struct sigaction Action = {};
    Action.sa_handler = On ? BlankLineThenEnd : SIG_DFL;
    sigemptyset(&Action.sa_mask);
    for (int Signal : Interrupts) {
        struct sigaction Before;
        if (sigaction(Signal, &Action, &Before) == 0 && Before.sa_handler == SIG_IGN)
            sigaction(Signal, &Before, nullptr);
    }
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
