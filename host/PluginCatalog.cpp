#include "PluginCatalog.h"

#include "AnsiNames.h"
#include "PluginLibrary.h"
#include "TextRules.h"

#include <algorithm>

const char PluginFilePrefix[] = KORVEX_PLUGIN_FILE_PREFIX;

namespace {

constexpr FamilyMember Family[] = {
#include "PluginFamily.inc"
};

bool SameFileName(std::string_view A, std::string_view B) { return FileNamesHaveNoCase ? SameInAnyCase(A, B) : A == B; }

bool NamedAsPlugin(std::string_view FileName) {
    const std::string_view Prefix = PluginFilePrefix, Suffix = LibrarySuffix;
    return FileName.size() > Prefix.size() + Suffix.size() && SameFileName(FileName.substr(0, Prefix.size()), Prefix);
}

const FamilyMember* MemberOfFile(std::string_view FileName) {
    for (const FamilyMember& Member : Family)
        if (SameFileName(FileName, std::string(Member.File) + LibrarySuffix)) return &Member;
    return nullptr;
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

void Open(PluginFile& File) {
    if (File.Opened) return;
    File.Opened = true;
    File.Usable = IdentifyPlugin(File.Path, File.Plugin, File.WhyLeftOut);
    const FamilyMember* Member = File.Member;
    if (!File.Usable || !Member ||
        (File.Plugin.Name == Member->Name && File.Plugin.DigestLength == Member->DigestLength))
        return;
    // Its file name says which member it is: it may not give another name,
    // which a run that needs that name would not look for here.
    File.WhyLeftOut = "plug-in " + File.Path + " gives " + QuotedName(File.Plugin.Name) + " " +
                      std::to_string(File.Plugin.DigestLength) + ", where the family's " + Member->File + " gives " +
                      Member->Name + " " + std::to_string(Member->DigestLength);
    File.Usable = false;
    UnloadPlugin(File.Plugin.Loaded);
}

const FamilyMember* MemberNamed(std::string_view Name) {
    for (const FamilyMember& Member : Family)
        if (SameInAnyCase(Name, Member.Name)) return &Member;
    return nullptr;
}

bool UsableMember(const PluginCatalog& Catalog, const FamilyMember& Member) {
    return std::any_of(Catalog.Files.begin(), Catalog.Files.end(),
                       [&](const PluginFile& File) { return File.Member == &Member && File.Usable; });
}

std::string WhyMissing(const PluginCatalog& Catalog, const FamilyMember& Member) {
    if (!Catalog.Unreadable.empty()) return Catalog.Unreadable;
    for (const PluginFile& File : Catalog.Files)
        if (File.Member == &Member && !File.WhyLeftOut.empty()) return File.WhyLeftOut;
    return "no " + std::string(Member.File) + LibrarySuffix + " in " + Catalog.Folder;
}

} // namespace

bool ReadPluginFolder(PluginCatalog& Catalog) {
    std::string Why;
    const std::string Program = ProgramFolder(Why);
    if (Program.empty()) {
        Catalog.Unreadable = "cannot find the plug-in folder: " + Why;
        return false;
    }
    std::vector<std::string> Names;
    std::string Error;
    Catalog.Folder = Program;
    if (!PluginFilesIn(Program, Names, Error) || Names.empty()) {
        Names.clear();
        Catalog.Folder = Beneath(Program, KORVEX_INSTALLED_PLUGINS);
        if (!PluginFilesIn(Catalog.Folder, Names, Error)) {
            Catalog.Unreadable = "cannot read the plug-in folder " + Catalog.Folder + ": " + Error;
            return false;
        }
    }
    Catalog.Files.reserve(Names.size());
    for (const std::string& Name : Names) {
        PluginFile& File = Catalog.Files.emplace_back();
        File.Path = Catalog.Folder + Name;
        File.Member = MemberOfFile(Name);
    }
    return true;
}

void OpenPluginsThatMayGive(PluginCatalog& Catalog, std::string_view Name) {
    for (PluginFile& File : Catalog.Files)
        if (!File.Member || SameInAnyCase(File.Member->Name, Name)) Open(File);
}

void OpenAllPlugins(PluginCatalog& Catalog) {
    for (PluginFile& File : Catalog.Files) Open(File);
}

void CloseAllPlugins(PluginCatalog& Catalog) {
    for (PluginFile& File : Catalog.Files) UnloadPlugin(File.Plugin.Loaded);
    Catalog.Files.clear();
}

std::vector<std::string> NameClashes(const PluginCatalog& Catalog, const std::vector<std::string>& Names) {
    std::vector<std::string> Clashes;
    const auto Asked = [&](const std::string& Name) {
        return Names.empty() || std::any_of(Names.begin(), Names.end(),
                                            [&](const std::string& Each) { return SameInAnyCase(Each, Name); });
    };
    for (auto Later = Catalog.Files.begin(); Later != Catalog.Files.end(); ++Later) {
        if (!Later->Usable || !Asked(Later->Plugin.Name)) continue;
        const auto Earlier = std::find_if(Catalog.Files.begin(), Later, [&](const PluginFile& File) {
            return File.Usable && SameInAnyCase(File.Plugin.Name, Later->Plugin.Name);
        });
        if (Earlier != Later)
            Clashes.push_back("plug-ins " + Earlier->Path + " and " + Later->Path + " both give the name " +
                              Later->Plugin.Name + ": neither is used");
        // A member's name is its own file's: another file that gives it
        // while the member is missing or broken would stand in for it unseen.
        else if (const FamilyMember* Member = MemberNamed(Later->Plugin.Name);
                 Member && !Later->Member && !UsableMember(Catalog, *Member))
            Clashes.push_back("plug-in " + Later->Path + " gives the name " + Later->Plugin.Name + " of the family's " +
                              Member->File + LibrarySuffix +
                              ", which is not usable here: " + WhyMissing(Catalog, *Member));
    }
    return Clashes;
}

std::vector<std::string> LeftOut(const PluginCatalog& Catalog) {
    std::vector<std::string> Reasons;
    for (const PluginFile& File : Catalog.Files)
        if (File.Opened && !File.Usable) Reasons.push_back(File.WhyLeftOut);
    return Reasons;
}

AlgorithmSource SourceOf(const IdentifiedPlugin& Plugin) { return {Plugin.Name, Plugin.DigestLength, &Plugin, ""}; }

std::vector<AlgorithmSource> AlgorithmsOf(const PluginCatalog& Catalog) {
    std::vector<AlgorithmSource> Sources;
    for (const PluginFile& File : Catalog.Files)
        if (File.Usable) Sources.push_back(SourceOf(File.Plugin));
    for (const FamilyMember& Member : Family)
        if (std::none_of(Sources.begin(), Sources.end(),
                         [&](const AlgorithmSource& Given) { return SameInAnyCase(Given.Name, Member.Name); }))
            Sources.push_back({Member.Name, Member.DigestLength, nullptr, WhyMissing(Catalog, Member)});
    return Sources;
}
