// make_socket PATH: leaves a Unix socket file at PATH, as mkfifo leaves a
// FIFO, for the shell tests.

#include "UnixSocket.h"

#include <cstdio>

int main(int Argc, char** Argv) {
    if (Argc != 2) {
        std::fputs("usage: make_socket PATH\n", stderr);
        return 2;
    }
    const int Fd = BindUnixSocket(Argv[1]);
    if (Fd < 0) {
        std::perror(Argv[1]);
        return 1;
    }
    close(Fd);
    return 0;
}
