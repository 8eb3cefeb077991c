/*
 * Turns away device paths and system special files before the C runtime sees them, then looks for
 * the reason with _stat64, an open and, at size 0, a read of one byte.
 */
#include "FileProblem.h"

#include "DevicePaths.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <io.h>
#include <sys/stat.h>
#include <windows.h>

FileProblem WhyNotHashed(const std::string& Name) {
    // What the plug-in refuses unopened, the C runtime takes for missing.
    if (RouteFor(Name.c_str()) == PathRoute::Device || IsHostSystemSpecialFile(GetFileAttributesA(Name.c_str())))
        return {0, "not a regular file"};
    struct _stat64 Info;
    if (_stat64(Name.c_str(), &Info) != 0) return {errno, std::strerror(errno)};
    if (Info.st_mode & _S_IFDIR) return {EISDIR, "Is a directory"};
    if (!(Info.st_mode & _S_IFREG)) return {0, "not a regular file"};
    // In text mode a leading Ctrl-Z would read as the end of the file, and content would look like
    // none.
    const int Fd = _open(Name.c_str(), _O_RDONLY | _O_BINARY);
    if (Fd < 0) return {errno, std::strerror(errno)};
    char Byte;
    const bool HasContent = Info.st_size == 0 && _read(Fd, &Byte, 1) == 1;
    _close(Fd);
    if (Info.st_size == 0) return {0, HasContent ? SizeZeroReason : EmptyFileReason};
    return {0, "cannot hash"};
}
