#include "FileIO.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

FileHandle FileOpen(const char* Path, std::uint64_t& Size) {
    // Even an open that is refused afterwards would release a FIFO's waiting
    // writer, so the type is taken first, and only regular files are opened.
    struct stat Info;
    if (stat(Path, &Info) != 0 || !S_ISREG(Info.st_mode)) return NoFile;
    // Non-blocking, and checked again, in case the path changed in between.
    const int Fd = open(Path, O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (Fd < 0) return NoFile;
    if (fstat(Fd, &Info) != 0 || !S_ISREG(Info.st_mode)) {
        close(Fd);
        return NoFile;
    }
    Size = std::uint64_t(Info.st_size);
    return Fd;
}

std::int64_t FileRead(FileHandle File, void* Buffer, std::uint32_t Len) {
    for (;;) {
        const ssize_t Count = read(int(File), Buffer, Len);
        if (Count >= 0) return Count;
        if (errno != EINTR) return -1;
    }
}

void FileClose(FileHandle File) { close(int(File)); }
