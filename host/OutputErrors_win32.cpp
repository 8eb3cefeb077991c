#include "OutputErrors.h"

#include <windows.h>

#include <cerrno>

// The C runtime reports a closed pipe as EINVAL; the system's own code tells.
bool ReaderWentAway(int Error) {
    const DWORD Code = GetLastError();
    return Error == EPIPE || Code == ERROR_BROKEN_PIPE || Code == ERROR_NO_DATA || Code == ERROR_PIPE_NOT_CONNECTED;
}
