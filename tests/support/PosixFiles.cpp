#include "PosixFiles.h"

#include <fcntl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <filesystem>
#include <stdexcept>

SpecialFiles::SpecialFiles(const TempDir& Dir)
    : Fifo(Dir.Join("fifo")), Socket(Dir.Join("socket")), SocketFd(socket(AF_UNIX, SOCK_STREAM, 0)) {
    sockaddr_un Address{};
    Address.sun_family = AF_UNIX;
    Socket.copy(Address.sun_path, sizeof Address.sun_path - 1);
    if (mkfifo(Fifo.c_str(), 0600) != 0 || SocketFd < 0 ||
        bind(SocketFd, reinterpret_cast<sockaddr*>(&Address), sizeof Address) != 0)
        throw std::runtime_error("cannot make the FIFO and the socket");
}

SpecialFiles::~SpecialFiles() { close(SocketFd); }

std::size_t OpenDescriptors() {
    return std::size_t(std::distance(std::filesystem::directory_iterator("/proc/self/fd"), {}));
}

std::string SparseFilePastFourGibibytes(const TempDir& Dir) {
    const std::string Path = Dir.Write("sparse", "sparse-head");
    const int Fd = open(Path.c_str(), O_WRONLY);
    const bool Written = Fd >= 0 && pwrite(Fd, "tail!", 5, off_t(4) << 30) == 5;
    if (Fd >= 0) close(Fd);
    return Written ? Path : "";
}
