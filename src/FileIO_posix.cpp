/*
 * Implements the file layer on POSIX descriptors, kept as FileHandle values. FileOpen lets only
 * regular files through, and its caller ends each successful open with FileClose.
 */
#include "FileIO.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

FileHandle FileOpen(const std::string& Path) {
    // Non-blocking, so that a FIFO with no writer cannot hang the open.
    const int Fd = open(Path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (Fd < 0) return NoFile;
    struct stat Info;
    // Checking the open descriptor, not the path, ensures that the file checked is the one read.
    if (fstat(Fd, &Info) != 0 || !S_ISREG(Info.st_mode)) {
        close(Fd);
        return NoFile;
    }
    return Fd;
}

std::int64_t FileSize(FileHandle File) {
    struct stat Info;
    if (fstat(int(File), &Info) != 0) return -1;
    return Info.st_size;
}

bool FileSeek(FileHandle File, std::uint64_t Offset) {
    // off_t is signed, so a larger offset would turn negative.
    if (Offset > std::uint64_t(INT64_MAX)) return false;
    return lseek(int(File), off_t(Offset), SEEK_SET) == off_t(Offset);
}

std::int64_t FileRead(FileHandle File, void* Buffer, std::uint32_t Len) {
    for (;;) {
        const ssize_t Count = read(int(File), Buffer, Len);
        if (Count >= 0) return Count;
        // A signal that interrupts the read before any data arrives is no failure, so the read is
        // tried again.
        if (errno != EINTR) return -1;
    }
}

void FileClose(FileHandle File) { close(int(File)); }
