#include "PluginLibrary.h"

#include <dlfcn.h>
#include <unistd.h>

#include <climits>

std::string DefaultPluginPath() {
    char Exe[PATH_MAX];
    const ssize_t Length = readlink("/proc/self/exe", Exe, sizeof Exe);
    if (Length <= 0 || std::size_t(Length) >= sizeof Exe) return "";
    const std::string Path(Exe, std::size_t(Length));
    const std::size_t Slash = Path.find_last_of('/');
    if (Slash == std::string::npos) return "";
    return Path.substr(0, Slash + 1) + "Korvex_GOST.so";
}

void* OpenLibrary(const std::string& Path, std::string& Error) {
    // Without a slash dlopen would search the library path, not take the named file.
    const std::string ByPath = Path.find('/') == std::string::npos ? "./" + Path : Path;
    void* Library = dlopen(ByPath.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!Library) Error = dlerror();
    return Library;
}

void* FindSymbol(void* Library, const char* Name) { return dlsym(Library, Name); }

void CloseLibrary(void* Library) { dlclose(Library); }
