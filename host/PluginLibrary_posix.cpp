/*
 * Finds and loads shared objects through dlopen and the directory calls. ProgramFolder and
 * LibrariesIn build full paths that can go straight to OpenLibrary, whose handle serves FindSymbol
 * until CloseLibrary. Failures come back as an empty string, an empty list or null.
 */
#include "PluginLibrary.h"

#include <dirent.h>
#include <dlfcn.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <climits>
#include <string_view>

const char LibrarySuffix[] = ".so";
const char PathSeparators[] = "/";

std::string ProgramFolder() {
    char Exe[PATH_MAX];
    const ssize_t Length = readlink("/proc/self/exe", Exe, sizeof Exe);
    // readlink cuts a long path without an error and adds no ending zero, so a full buffer counts
    // as failure.
    if (Length <= 0 || std::size_t(Length) >= sizeof Exe) return "";
    const std::string Path(Exe, std::size_t(Length));
    const std::size_t Slash = Path.find_last_of(PathSeparators);
    if (Slash == std::string::npos) return "";
    return Path.substr(0, Slash + 1);
}

std::vector<std::string> LibrariesIn(const std::string& Folder) {
    std::vector<std::string> Paths;
    DIR* Listing = opendir(Folder.c_str());
    if (!Listing) return Paths;
    const std::string_view Suffix = LibrarySuffix;
    while (const dirent* Entry = readdir(Listing)) {
        const std::string Path = Folder + Entry->d_name;
        struct stat Info;
        // stat follows symbolic links, so a link to a regular file is listed too.
        if (Path.ends_with(Suffix) && stat(Path.c_str(), &Info) == 0 && S_ISREG(Info.st_mode)) Paths.push_back(Path);
    }
    closedir(Listing);
    // readdir gives names in no set order.
    std::sort(Paths.begin(), Paths.end());
    return Paths;
}

void* OpenLibrary(const std::string& Path, std::string& Error) {
    // Without a slash dlopen would search the library path, not take the named file.
    const std::string ByPath = Path.find('/') == std::string::npos ? "./" + Path : Path;
    // RTLD_NOW makes unresolved symbols fail here, not at a later call.
    void* Library = dlopen(ByPath.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!Library) Error = dlerror();
    return Library;
}

void* FindSymbol(void* Library, const char* Name) { return dlsym(Library, Name); }

void CloseLibrary(void* Library) { dlclose(Library); }
