/*
 * Reads lists through plain POSIX descriptors.
 */
#include "ListInput.h"

#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

int OpenListFile(const std::string& Name) { return open(Name.c_str(), O_RDONLY | O_CLOEXEC); }

int StandardInputInBinary() { return STDIN_FILENO; }

void CloseListFile(int Fd) { close(Fd); }

long ReadListBytes(int Fd, char* Buffer, std::size_t Size) { return long(read(Fd, Buffer, Size)); }

bool ListInputReady(int Fd) {
    pollfd Poll = {Fd, POLLIN, 0};
    // The zero timeout keeps poll from blocking; a hang-up, an error or poll's own -1 counts as
    // ready.
    return poll(&Poll, 1, 0) != 0;
}
