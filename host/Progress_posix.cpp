/*
 * Asks isatty and stat; stat follows links, so a link counts its target's size.
 */
#include "Progress.h"

#include <sys/stat.h>
#include <unistd.h>

bool IsTerminal(int Fd) { return isatty(Fd) == 1; }

std::uint64_t FileSize(const std::string& Name) {
    struct stat Info;
    return stat(Name.c_str(), &Info) == 0 ? std::uint64_t(Info.st_size) : 0;
}
