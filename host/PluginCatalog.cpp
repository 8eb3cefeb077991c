/*
 * Opens plug-ins, finds them by the names they report, and works out which folder to search.
 * OpenNamedPlugin accepts a library only with a digest length from 1 to 4096, and AddPluginsIn
 * runs it over a folder, sorting the outcomes into Plugins and Skipped. Entries keep their
 * libraries loaded until CloseAll, so that comes after their last use.
 */
#include "PluginCatalog.h"

#include "PluginLibrary.h"

#include <algorithm>

namespace {

// The longest digest text that the host takes from a plug-in.
constexpr int MostDigestLength = 4096;

bool SameInAnyCase(std::string_view A, std::string_view B) {
    const auto Lower = [](char C) { return C >= 'A' && C <= 'Z' ? char(C - 'A' + 'a') : C; };
    return A.size() == B.size() &&
           std::equal(A.begin(), A.end(), B.begin(), [&](char X, char Y) { return Lower(X) == Lower(Y); });
}

bool IsSeparator(char C) { return std::string_view(PathSeparators).find(C) != std::string_view::npos; }

// Folder, which ends with a separator, then Relative, each of whose leading
// ".." takes off one folder: the paths shown stay plain.
std::string Beneath(std::string Folder, std::string_view Relative) {
    // With Folder "/usr/bin/" and Relative "../lib/", the search starts before the final '/',
    // finds the one at 4 and leaves "/usr/" and "lib/". At "/" no folder is left to take off, so a
    // further ".." stays in the path.
    while (Relative.size() >= 3 && Relative.starts_with("..") && IsSeparator(Relative[2]) && Folder.size() > 1) {
        const std::size_t Up = Folder.find_last_of(PathSeparators, Folder.size() - 2);
        if (Up == std::string::npos) break;
        Folder.resize(Up + 1);
        Relative.remove_prefix(3);
    }
    return Folder.append(Relative);
}

} // namespace

bool OpenNamedPlugin(const std::string& Path, NamedPlugin& Opened, std::string& Error) {
    Opened.Path = Path;
    if (!LoadPlugin(Path, Opened.Loaded, Error)) {
        Error = "cannot load plug-in " + Path + ": " + Error;
        return false;
    }
    char Name[256] = {};
    // Init is told of 255 bytes, so the last zero of the array still ends a name that fills them.
    Opened.DigestLength = Opened.Loaded.Init(Name, sizeof Name - 1);
    Opened.Name = Name;
    if (Opened.DigestLength >= 1 && Opened.DigestLength <= MostDigestLength) return true;
    Error = "plug-in " + Path + " reports an unusable digest length " + std::to_string(Opened.DigestLength);
    UnloadPlugin(Opened.Loaded);
    return false;
}

void AddPluginsIn(const std::string& Folder, std::vector<NamedPlugin>& Plugins, std::vector<std::string>& Skipped,
                  const std::vector<std::string>& Wanted) {
    const auto Known = [&](const std::string& Name) { return FindPlugin(Plugins, Name).has_value(); };
    for (const std::string& Path : LibrariesIn(Folder)) {
        // Checked before each load, so no library is opened once the names are found. all_of is
        // true for an empty list, hence the test for that first.
        if (!Wanted.empty() && std::all_of(Wanted.begin(), Wanted.end(), Known)) return;
        NamedPlugin Opened;
        std::string Error;
        if (OpenNamedPlugin(Path, Opened, Error)) Plugins.push_back(std::move(Opened));
        else Skipped.push_back(std::move(Error));
    }
}

std::optional<std::size_t> FindPlugin(const std::vector<NamedPlugin>& Plugins, std::string_view Name) {
    for (std::size_t i = 0; i < Plugins.size(); ++i)
        if (SameInAnyCase(Plugins[i].Name, Name)) return i;
    return std::nullopt;
}

void CloseAll(std::vector<NamedPlugin>& Plugins) {
    for (NamedPlugin& Each : Plugins) UnloadPlugin(Each.Loaded);
    Plugins.clear();
}

std::string PluginFolder() {
    const std::string Folder = ProgramFolder();
    if (Folder.empty()) return Folder;
    const std::vector<std::string> Beside = LibrariesIn(Folder);
    // Both paths start with the same ProgramFolder text, so comparing them whole is enough.
    if (std::find(Beside.begin(), Beside.end(), DefaultPluginPath()) != Beside.end()) return Folder;
    return Beneath(Folder, KORVEX_INSTALLED_PLUGINS);
}
