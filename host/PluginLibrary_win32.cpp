/*
 * Finds and loads DLLs through the ANSI calls of the Windows API. ProgramFolder and LibrariesIn
 * build full paths that can go straight to OpenLibrary, whose handle serves FindSymbol until
 * CloseLibrary. When a load fails, LastErrorText turns the system's error code into the reason
 * given.
 */
#include "PluginLibrary.h"

#include <windows.h>

#include <algorithm>
#include <cstring>
#include <string_view>

namespace {

// The system's text for the last error, with its %1 filled in by Path and
// any other insert left out.
std::string LastErrorText(const std::string& Path) {
    // Taken before anything else, as later calls may replace the code.
    const DWORD Code = GetLastError();
    char Text[512] = {};
    // No insert arguments are passed, so the flag that leaves inserts unexpanded is needed; the
    // loop below handles them.
    const DWORD Length = FormatMessageA(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr, Code, 0,
                                        Text, sizeof Text, nullptr);
    std::string Reason;
    for (DWORD i = 0; i < Length; ++i) {
        // For Path "a.dll", "%1 is bad" becomes "a.dll is bad", while "%2" vanishes. Only one
        // digit is taken, so "%12" gives the path and then "2".
        if (Text[i] != '%' || i + 1 == Length || Text[i + 1] < '1' || Text[i + 1] > '9') {
            Reason += Text[i];
            continue;
        }
        if (Text[++i] == '1') Reason += Path;
    }
    // System messages end with a line break, which would split the text from the code added after
    // it.
    while (!Reason.empty() && (Reason.back() == '\n' || Reason.back() == '\r' || Reason.back() == ' '))
        Reason.pop_back();
    return (Reason.empty() ? "error" : Reason) + " (" + std::to_string(Code) + ")";
}

} // namespace

const char LibrarySuffix[] = ".dll";
const char PathSeparators[] = "\\/";

std::string ProgramFolder() {
    char Exe[MAX_PATH];
    const DWORD Length = GetModuleFileNameA(nullptr, Exe, sizeof Exe);
    // A path too long for the array is cut and the array's size returned, so that length counts as
    // failure.
    if (Length == 0 || Length >= sizeof Exe) return "";
    const std::string Path(Exe, Length);
    const auto Slash = Path.find_last_of(PathSeparators);
    if (Slash == std::string::npos) return "";
    return Path.substr(0, Slash + 1);
}

std::vector<std::string> LibrariesIn(const std::string& Folder) {
    std::vector<std::string> Paths;
    WIN32_FIND_DATAA Found;
    const HANDLE Search = FindFirstFileA((Folder + "*" + LibrarySuffix).c_str(), &Found);
    if (Search == INVALID_HANDLE_VALUE) return Paths;
    const std::string_view Suffix = LibrarySuffix;
    do {
        // The pattern also matches by the short 8.3 name, as "a.dllx" does.
        const std::string Name = Found.cFileName;
        // The size test leaves out a file named just ".dll"; the suffix matches in any case, so
        // "A.DLL" is listed.
        if (!(Found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) && Name.size() > Suffix.size() &&
            _stricmp(Name.c_str() + Name.size() - Suffix.size(), LibrarySuffix) == 0)
            Paths.push_back(Folder + Name);
    } while (FindNextFileA(Search, &Found));
    FindClose(Search);
    // Sorted by character code, so "B.dll" comes before "a.dll".
    std::sort(Paths.begin(), Paths.end());
    return Paths;
}

void* OpenLibrary(const std::string& Path, std::string& Error) {
    // A bare name would be searched for in the system's folders, not taken as the file named.
    const std::string ByPath = Path.find_first_of("\\/") == std::string::npos ? ".\\" + Path : Path;
    const HMODULE Library = LoadLibraryA(ByPath.c_str());
    if (!Library) Error = LastErrorText(Path);
    return Library;
}

void* FindSymbol(void* Library, const char* Name) {
    return reinterpret_cast<void*>(GetProcAddress(static_cast<HMODULE>(Library), Name));
}

void CloseLibrary(void* Library) { FreeLibrary(static_cast<HMODULE>(Library)); }
