#include "PluginLibrary.h"

#include <dirent.h>
#include <dlfcn.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstring>
#include <string_view>

const char LibrarySuffix[] = ".so";
const bool FileNamesHaveNoCase = false;
const char PathSeparators[] = "/";

std::string ProgramFolder(std::string& Why) {
    char Exe[PATH_MAX];
    const ssize_t Length = readlink("/proc/self/exe", Exe, sizeof Exe);
    if (Length <= 0 || std::size_t(Length) >= sizeof Exe) {
        Why = std::string("cannot read /proc/self/exe: ") + (Length < 0 ? std::strerror(errno) : "too long");
        return "";
    }
    const std::string Path(Exe, std::size_t(Length));
    return Path.substr(0, Path.find_last_of(PathSeparators) + 1);
}

bool LibrariesIn(const std::string& Folder, std::vector<std::string>& Names, std::string& Error) {
    DIR* Listing = opendir(Folder.c_str());
    if (!Listing) {
        Error = std::strerror(errno);
        return false;
    }
    const std::string_view Suffix = LibrarySuffix;
    while (const dirent* Entry = readdir(Listing)) {
        const std::string_view Name = Entry->d_name;
        struct stat Info;
        if (Name.ends_with(Suffix) && stat((Folder + Entry->d_name).c_str(), &Info) == 0 && S_ISREG(Info.st_mode))
            Names.emplace_back(Name);
    }
    closedir(Listing);
    std::sort(Names.begin(), Names.end());
    return true;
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
