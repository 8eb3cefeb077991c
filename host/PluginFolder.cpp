#include "PluginFolder.h"

#include "AnsiNames.h"
#include "PluginLibrary.h"
#include "TextRules.h"

const char PluginFilePrefix[] = KORVEX_PLUGIN_FILE_PREFIX;

bool SameFileName(std::string_view A, std::string_view B) { return FileNamesHaveNoCase ? SameInAnyCase(A, B) : A == B; }

namespace {

bool NamedAsPlugin(std::string_view FileName) {
    const std::string_view Prefix = PluginFilePrefix, Suffix = LibrarySuffix;
    return FileName.size() > Prefix.size() + Suffix.size() && SameFileName(FileName.substr(0, Prefix.size()), Prefix);
}

bool IsSeparator(char C) { return std::string_view(PathSeparators).find(C) != std::string_view::npos; }

// Folder, which ends with a separator, then Relative, each of whose leading
// ".." takes off one folder: the paths shown stay plain.
std::string Beneath(std::string Folder, std::string_view Relative) {
    while (Relative.size() >= 3 && Relative.starts_with("..") && IsSeparator(Relative[2]) && Folder.size() > 1) {
        const std::size_t Up = Folder.find_last_of(PathSeparators, Folder.size() - 2);
        if (Up == std::string::npos) break;
        Folder.resize(Up + 1);
        Relative.remove_prefix(3);
    }
    return Folder.append(Relative);
}

// The names of Folder's files that are named as plug-ins.
bool PluginFilesIn(const std::string& Folder, std::vector<std::string>& Names, std::string& Error) {
    if (!LibrariesIn(Folder, Names, Error)) return false;
    std::erase_if(Names, [](const std::string& Name) { return !NamedAsPlugin(AsGiven(Name)); });
    return true;
}

} // namespace

bool FindPluginFolder(std::string& Folder, std::vector<std::string>& Names, std::string& Unreadable) {
    std::string Why;
    const std::string Program = ProgramFolder(Why);
    if (Program.empty()) {
        Unreadable = "cannot find the plug-in folder: " + Why;
        return false;
    }
    std::string Error;
    Folder = Program;
    if (!PluginFilesIn(Program, Names, Error) || Names.empty()) {
        Names.clear();
        Folder = Beneath(Program, KORVEX_INSTALLED_PLUGINS);
        if (!PluginFilesIn(Folder, Names, Error)) {
            Unreadable = "cannot read the plug-in folder " + Folder + ": " + Error;
            return false;
        }
    }
    return true;
}
