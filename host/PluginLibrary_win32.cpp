#include "PluginLibrary.h"

#include "AnsiNames.h"
#include "DevicePaths.h"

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
const bool FileNamesHaveNoCase = true;
const char PathSeparators[] = "\\/";

std::string ProgramFolder(std::string& Why) {
    // Asked for in UTF-16, since the ANSI call gives '?' for what the code
    // page lacks: a folder that is then never found.
    std::wstring Exe(32768, L'\0');
    const DWORD Length = GetModuleFileNameW(nullptr, Exe.data(), DWORD(Exe.size()));
    if (Length == 0 || Length >= Exe.size()) {
        Why = "cannot read the program's own path: " + LastErrorText("");
        return "";
    }
    // The host names its plug-ins in the ANSI code page.
    std::string Path;
    if (!InAnsiCodePage(std::wstring_view(Exe.data(), Length), Path) || Path.empty()) {
        Why = "the program's path has characters that the code page " + std::to_string(GetACP()) + " lacks";
        return "";
    }
    if (Path.size() >= MAX_PATH) {
        Why = "the program's path is longer than " + std::to_string(MAX_PATH - 1) + " characters";
        return "";
    }
    return Path.substr(0, Path.find_last_of(PathSeparators) + 1);
}

// Read in UTF-16: the ANSI call gives a name that the code page cannot write
// by its best fit, which may be another file's ("Korvex_\u0120OST.dll" as
// Korvex_GOST.dll), or with '?' in it.
bool LibrariesIn(const std::string& Folder, std::vector<std::string>& Names, std::string& Error) {
    WIN32_FIND_DATAW Found;
    const HANDLE Search = FindFirstFileW(WideOfName(Folder + "*" + LibrarySuffix).c_str(), &Found);
    if (Search == INVALID_HANDLE_VALUE) {
        // A folder without a match is a folder that holds none.
        if (GetLastError() == ERROR_FILE_NOT_FOUND) return true;
        Error = LastErrorText(Folder);
        return false;
    }
    const std::wstring Suffix = WideOfName(LibrarySuffix);
    do {
        // The pattern also matches by the short 8.3 name, as "a.dllx" does.
        const std::wstring_view Wide = Found.cFileName;
        if (!(Found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) && Wide.size() > Suffix.size() &&
            _wcsicmp(Wide.data() + Wide.size() - Suffix.size(), Suffix.c_str()) == 0)
            Names.push_back(NameFromWide(Wide));
    } while (FindNextFileW(Search, &Found));
    FindClose(Search);
    std::sort(Names.begin(), Names.end());
    return true;
}

void* OpenLibrary(const std::string& Path, std::string& Error) {
    if (CannotBeNamed(Path)) {
        Error = CannotBeNamedReason;
        return nullptr;
    }
    // A bare name would be searched for in the system's folders, not taken as the file named.
    std::string ByPath = Path.find_first_of("\\/") == std::string::npos ? ".\\" + Path : Path;
    // To a file name without an extension LoadLibrary adds ".dll", loading
    // another file; a final dot, which Windows drops from the name, stops it.
    // An unparsed name would keep the dot.
    if (ByPath.find('.', ByPath.find_last_of("\\/") + 1) == std::string::npos) {
        if (IsUnparsed(ByPath.c_str())) {
            Error = "LoadLibrary would add .dll to this name, which has no extension";
            return nullptr;
        }
        ByPath += '.';
    }
    const HMODULE Library = LoadLibraryA(ByPath.c_str());
    if (!Library) Error = LastErrorText(Path);
    return Library;
}

void* FindSymbol(void* Library, const char* Name) {
    return reinterpret_cast<void*>(GetProcAddress(static_cast<HMODULE>(Library), Name));
}

void CloseLibrary(void* Library) { FreeLibrary(static_cast<HMODULE>(Library)); }
