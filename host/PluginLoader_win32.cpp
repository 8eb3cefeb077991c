/*
 * Loads a plug-in with LoadLibraryA and looks up its two entry points by name. LoadPlugin reports
 * a load failure through LastErrorText and undoes a load that lacks an export through
 * UnloadPlugin. DefaultPluginPath builds the path of the plug-in from the program's own.
 */
#include "PluginLoader.h"

#include <windows.h>

namespace {

std::string LastErrorText() {
    // Read first, since a later system call may overwrite the thread's last error.
    const DWORD Code = GetLastError();
    char Text[512] = {};
    const DWORD Length = FormatMessageA(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr, Code, 0,
                                        Text, sizeof Text, nullptr);
    std::string Reason(Text, Length);
    // System messages end in a line break, which would part the reason from the code put after it.
    while (!Reason.empty() && (Reason.back() == '\n' || Reason.back() == '\r' || Reason.back() == ' '))
        Reason.pop_back();
    return (Reason.empty() ? "error" : Reason) + " (" + std::to_string(Code) + ")";
}

template <typename Function>
Function Lookup(HMODULE Library, const char* Name) {
    // The step through void* avoids a compiler warning about casting between unlike function
    // types.
    return reinterpret_cast<Function>(reinterpret_cast<void*>(GetProcAddress(Library, Name)));
}

} // namespace

std::string DefaultPluginPath() {
    char Exe[MAX_PATH];
    const DWORD Length = GetModuleFileNameA(nullptr, Exe, sizeof Exe);
    // GetModuleFileNameA returns the full buffer size when it had to cut the path, so only a
    // smaller length stands for a whole one.
    std::string Dir(Exe, Length > 0 && Length < sizeof Exe ? Length : 0);
    const auto Slash = Dir.find_last_of("\\/");
    Dir.erase(Slash == std::string::npos ? 0 : Slash);
    return (Dir.empty() ? "." : Dir) + "\\Korvex_GOST.dll";
}

bool LoadPlugin(const std::string& Path, Plugin& Loaded, std::string& Error) {
    // A bare name would be searched for in the system's folders, not taken as the file named.
    const std::string ByPath = Path.find_first_of("\\/") == std::string::npos ? ".\\" + Path : Path;
    const HMODULE Library = LoadLibraryA(ByPath.c_str());
    if (!Library) {
        Error = LastErrorText();
        return false;
    }
    Loaded.Library = Library;
    Loaded.Init = Lookup<KorvexInitFunction>(Library, "Init");
    Loaded.GetHash = Lookup<KorvexGetHashFunction>(Library, "GetHash");
    if (!Loaded.Init || !Loaded.GetHash) {
        Error = std::string("missing export ") + (Loaded.Init ? "GetHash" : "Init");
        UnloadPlugin(Loaded);
        return false;
    }
    return true;
}

void UnloadPlugin(Plugin& Loaded) {
    if (Loaded.Library) FreeLibrary(static_cast<HMODULE>(Loaded.Library));
    // With the fields null, a second call does nothing and no pointer into the unloaded library
    // remains.
    Loaded = {};
}
