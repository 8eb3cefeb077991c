/*
 * Loads a plug-in through dlopen and fills a Plugin with the library handle and its two entry
 * points. LoadPlugin undoes a half-complete load through UnloadPlugin. After a success the caller
 * calls UnloadPlugin once the pointers are no longer in use.
 */
#include "PluginLoader.h"

#include <dlfcn.h>
#include <unistd.h>

#include <climits>

std::string DefaultPluginPath() {
    char Exe[PATH_MAX];
    // readlink writes no terminating zero, so the string is built from the returned length.
    const ssize_t Length = readlink("/proc/self/exe", Exe, sizeof Exe - 1);
    std::string Dir = Length > 0 ? std::string(Exe, std::size_t(Length)) : std::string(".");
    Dir.erase(Dir.find_last_of('/') == std::string::npos ? 0 : Dir.find_last_of('/'));
    return (Dir.empty() ? "." : Dir) + "/Korvex_GOST.so";
}

bool LoadPlugin(const std::string& Path, Plugin& Loaded, std::string& Error) {
    // Without a slash dlopen would search the library path, not the named file.
    const std::string ByPath = Path.find('/') == std::string::npos ? "./" + Path : Path;
    // RTLD_NOW makes an unresolved symbol fail here, with a reason, rather than at the first call.
    Loaded.Library = dlopen(ByPath.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!Loaded.Library) {
        Error = dlerror();
        return false;
    }
    Loaded.Init = reinterpret_cast<KorvexInitFunction>(dlsym(Loaded.Library, "Init"));
    Loaded.GetHash = reinterpret_cast<KorvexGetHashFunction>(dlsym(Loaded.Library, "GetHash"));
    if (!Loaded.Init || !Loaded.GetHash) {
        // The message is built before UnloadPlugin, which clears the Init it depends on.
        Error = std::string("missing export ") + (Loaded.Init ? "GetHash" : "Init");
        UnloadPlugin(Loaded);
        return false;
    }
    return true;
}

void UnloadPlugin(Plugin& Loaded) {
    if (Loaded.Library) dlclose(Loaded.Library);
    Loaded = {};
}
