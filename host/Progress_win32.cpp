#include "Progress.h"

#include <windows.h>

#include <io.h>
#include <sys/stat.h>

// The C runtime takes any character device for a terminal, NUL too; only a
// console has a console mode.
bool IsTerminal(int Fd) {
    DWORD Mode;
    return GetConsoleMode(reinterpret_cast<HANDLE>(_get_osfhandle(Fd)), &Mode) != 0;
}

std::uint64_t FileSize(const std::string& Name) {
    struct _stat64 Info;
    return _stat64(Name.c_str(), &Info) == 0 ? std::uint64_t(Info.st_size) : 0;
}
