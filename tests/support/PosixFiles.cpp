/*
 * Makes a FIFO, a bound socket and a sparse file for POSIX tests, and counts the process's open
 * descriptors.
 */
#include "PosixFiles.h"

#include "UnixSocket.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <stdexcept>

SpecialFiles::SpecialFiles(const TempDir& Dir)
    : Fifo(Dir.Join("fifo")), Socket(Dir.Join("socket")), SocketFd(BindUnixSocket(Socket)) {
    if (mkfifo(Fifo.c_str(), 0600) != 0 || SocketFd < 0) {
        // The destructor does not run when the constructor throws, so the descriptor is closed
        // here.
        if (SocketFd >= 0) close(SocketFd);
        throw std::runtime_error("cannot make the FIFO and the socket");
    }
}

SpecialFiles::~SpecialFiles() { close(SocketFd); }

std::size_t OpenDescriptors() {
    // The count includes the descriptor that the iteration itself holds, so compare two counts
    // rather than reading one alone.
    return std::size_t(std::distance(std::filesystem::directory_iterator("/proc/self/fd"), {}));
}

std::string SparseFilePastFourGibibytes(const TempDir& Dir) {
    const std::string Path = Dir.Write("sparse", "sparse-head");
    const int Fd = open(Path.c_str(), O_WRONLY);
    // The 11 head bytes and 4294967285 zeros come before the tail, 4294967301 bytes in all.
    const bool Written = Fd >= 0 && pwrite(Fd, "tail!", 5, off_t(4) << 30) == 5;
    if (Fd >= 0) close(Fd);
    return Written ? Path : "";
}
