#include "ListInput.h"

#include <windows.h>

#include <fcntl.h>
#include <io.h>

int OpenListFile(const std::string& Name) { return _open(Name.c_str(), _O_RDONLY | _O_BINARY); }

// In text mode a Ctrl-Z byte would end the list there, silently.
int StandardInputInBinary() {
    _setmode(0, _O_BINARY);
    return 0;
}

void CloseListFile(int Fd) { _close(Fd); }

long ReadListBytes(int Fd, char* Buffer, std::size_t Size) { return _read(Fd, Buffer, unsigned(Size)); }

bool ListInputReady(int Fd) {
    const HANDLE Handle = reinterpret_cast<HANDLE>(_get_osfhandle(Fd));
    if (Handle == INVALID_HANDLE_VALUE) return true;
    switch (GetFileType(Handle)) {
    case FILE_TYPE_DISK: return true;
    case FILE_TYPE_PIPE: {
        DWORD Available = 0;
        // A pipe whose writer is gone reads its end at once.
        return !PeekNamedPipe(Handle, nullptr, 0, nullptr, &Available, nullptr) || Available > 0;
    }
    default: return false;
    }
}
