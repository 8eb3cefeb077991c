/*
 * Opens the file twice through the same checks, the first time only to close it again, the second
 * for one read.
 */
#include "BareFileCalls.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// stat, open, fstat: what the file layer does to open a file.
int OpenChecked(const char* Path) {
    struct stat Info;
    if (stat(Path, &Info) != 0) return -1;
    // O_NONBLOCK keeps the open of a FIFO from waiting for a writer.
    const int Fd = open(Path, O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (Fd >= 0 && fstat(Fd, &Info) != 0) {
        close(Fd);
        return -1;
    }
    return Fd;
}

} // namespace

bool BareFileCalls(const char* Path, void* Buffer, std::size_t Size) {
    const int Measured = OpenChecked(Path);
    if (Measured < 0) return false;
    close(Measured);
    const int Fd = OpenChecked(Path);
    if (Fd < 0) return false;
    // Zero bytes, as from an empty file, count as failure.
    const bool Read = read(Fd, Buffer, Size) > 0;
    close(Fd);
    return Read;
}
