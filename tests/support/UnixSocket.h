#pragma once

// A Unix socket bound at a path, which leaves a socket file there.

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <string>

// The socket's descriptor, or -1 where Path cannot take one.
inline int BindUnixSocket(const std::string& Path) {
    sockaddr_un Address{};
    if (Path.size() >= sizeof Address.sun_path) return -1;
    Address.sun_family = AF_UNIX;
    Path.copy(Address.sun_path, Path.size());
    const int Fd = socket(AF_UNIX, SOCK_STREAM, 0);
    if (Fd >= 0 && bind(Fd, reinterpret_cast<sockaddr*>(&Address), sizeof Address) == 0) return Fd;
    if (Fd >= 0) close(Fd);
    return -1;
}
