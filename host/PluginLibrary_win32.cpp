#include "PluginLibrary.h"
#include "PluginLoader.h"

#include <windows.h>

namespace {

std::string LastErrorText() {
    const DWORD Code = GetLastError();
    char Text[512] = {};
    const DWORD Length = FormatMessageA(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr, Code, 0,
                                        Text, sizeof Text, nullptr);
    std::string Reason(Text, Length);
    while (!Reason.empty() && (Reason.back() == '\n' || Reason.back() == '\r' || Reason.back() == ' '))
        Reason.pop_back();
    return (Reason.empty() ? "error" : Reason) + " (" + std::to_string(Code) + ")";
}

} // namespace

std::string DefaultPluginPath() {
    char Exe[MAX_PATH];
    const DWORD Length = GetModuleFileNameA(nullptr, Exe, sizeof Exe);
    std::string Dir(Exe, Length > 0 && Length < sizeof Exe ? Length : 0);
    const auto Slash = Dir.find_last_of("\\/");
    Dir.erase(Slash == std::string::npos ? 0 : Slash);
    return (Dir.empty() ? "." : Dir) + "\\Korvex_GOST.dll";
}

void* OpenLibrary(const std::string& Path, std::string& Error) {
    // A bare name would be searched for in the system's folders, not taken as the file named.
    const std::string ByPath = Path.find_first_of("\\/") == std::string::npos ? ".\\" + Path : Path;
    const HMODULE Library = LoadLibraryA(ByPath.c_str());
    if (!Library) Error = LastErrorText();
    return Library;
}

void* FindSymbol(void* Library, const char* Name) {
    return reinterpret_cast<void*>(GetProcAddress(static_cast<HMODULE>(Library), Name));
}

void CloseLibrary(void* Library) { FreeLibrary(static_cast<HMODULE>(Library)); }
