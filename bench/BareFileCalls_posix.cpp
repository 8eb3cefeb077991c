#include "BareFileCalls.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

// stat, open, fstat: what the file layer does to open a file; then the read
// and the close.
bool BareFileCalls(const char* Path, void* Buffer, std::size_t Size) {
    struct stat Info;
    if (stat(Path, &Info) != 0) return false;
    const int Fd = open(Path, O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (Fd < 0) return false;
    const bool Read = fstat(Fd, &Info) == 0 && read(Fd, Buffer, Size) > 0;
    close(Fd);
    return Read;
}
