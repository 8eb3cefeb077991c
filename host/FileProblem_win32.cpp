#include "FileProblem.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <io.h>
#include <sys/stat.h>

FileProblem WhyNotHashed(const std::string& Name) {
    struct _stat64 Info;
    if (_stat64(Name.c_str(), &Info) != 0) return {errno, std::strerror(errno)};
    if (Info.st_mode & _S_IFDIR) return {EISDIR, "Is a directory"};
    if (!(Info.st_mode & _S_IFREG)) return {0, "not a regular file"};
    const int Fd = _open(Name.c_str(), _O_RDONLY | _O_BINARY);
    if (Fd < 0) return {errno, std::strerror(errno)};
    _close(Fd);
    if (Info.st_size == 0) return {0, EmptyFileReason};
    return {0, "cannot hash"};
}
