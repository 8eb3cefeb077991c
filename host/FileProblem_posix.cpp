/*
 * Asks stat first and opens only what it calls a regular file; one with a size that also opens is
 * just "cannot hash".
 */
#include "FileProblem.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

FileProblem WhyNotHashed(const std::string& Name) {
    struct stat Info;
    if (stat(Name.c_str(), &Info) != 0) return {errno, std::strerror(errno)};
    if (S_ISDIR(Info.st_mode)) return {EISDIR, std::strerror(EISDIR)};
    if (!S_ISREG(Info.st_mode)) return {0, "not a regular file"};
    // O_NONBLOCK keeps the open from waiting if a FIFO has taken the name since the stat.
    const int Fd = open(Name.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (Fd < 0) return {errno, std::strerror(errno)};
    char Byte;
    const bool HasContent = Info.st_size == 0 && read(Fd, &Byte, 1) == 1;
    close(Fd);
    if (Info.st_size == 0) return {0, HasContent ? SizeZeroReason : EmptyFileReason};
    return {0, "cannot hash"};
}
