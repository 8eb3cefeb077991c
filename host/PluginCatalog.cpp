#include "PluginCatalog.h"

#include "PluginFolder.h"
#include "PluginLibrary.h"
#include "TextRules.h"

#include <algorithm>
#include <string_view>

namespace {

constexpr FamilyMember Family[] = {
#include "PluginFamily.inc"
};

const FamilyMember* MemberOfFile(std::string_view FileName) {
    for (const FamilyMember& Member : Family)
        if (SameFileName(FileName, std::string(Member.File) + LibrarySuffix)) return &Member;
    return nullptr;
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

std::string NoUsablePlugin(const AlgorithmSource& Source) {
    return "no usable plug-in " + Source.Name + ": " + Source.Missing;
}

namespace {

// The plug-in folder's files named as plug-ins, each with the member that its
// name names, none opened. False, with the reason in Catalog.Unreadable, when
// no folder can be read.
bool ReadPluginFolder(PluginCatalog& Catalog) {
    std::vector<std::string> Names;
    if (!FindPluginFolder(Catalog.Folder, Names, Catalog.Unreadable)) return false;
    Catalog.Files.reserve(Names.size());
    for (const std::string& Name : Names) {
        PluginFile& File = Catalog.Files.emplace_back();
        File.Path = Catalog.Folder + Name;
        File.Member = MemberOfFile(Name);
    }
    return true;
}

// Opens each file that may give Name, in any case: the member's of that name,
// and each one that is no member's, whose name only its Init tells.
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

AlgorithmSource SourceOf(const IdentifiedPlugin& Plugin) { return {Plugin.Name, Plugin.DigestLength, &Plugin, ""}; }

// The names of the catalog's opened, usable plug-ins, in the order of their
// files, and then each member of the family that none of them gives.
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

constexpr const char* DefaultAlgorithm = "GOST";

std::optional<std::size_t> FindAlgorithm(const std::vector<AlgorithmSource>& Algorithms, std::string_view Name) {
    for (std::size_t i = 0; i < Algorithms.size(); ++i)
        if (SameInAnyCase(Algorithms[i].Name, Name)) return i;
    return std::nullopt;
}

PluginChoice Ready() { return {true, {}, std::nullopt}; }

PluginChoice Refused(std::vector<std::string> Reasons) { return {false, std::move(Reasons), std::nullopt}; }

std::vector<std::string> AskedNames(const Options& Opts) {
    return Opts.Algorithms.empty() ? std::vector<std::string>{DefaultAlgorithm} : Opts.Algorithms;
}

// --list looks names up only for --info, and to refuse one that no plug-in gives.
bool LooksNamesUp(const Options& Opts) { return !Opts.List || !Opts.Algorithms.empty() || Opts.Info; }

PluginChoice NoFolder(const PluginCatalog& Catalog) {
    return Refused({Catalog.Unreadable + "; name a plug-in with --plugin"});
}

// Opens the folder's plug-ins that the run's names may stand for: hashing
// needs only the names asked for, a check list's tags and the list any. When
// the run looks names up, a name that two give is refused (any name, for a
// check), and the names are taken after --plugin's.
PluginChoice OpenFolder(const Options& Opts, const std::vector<std::string>& Asked, RunPlugins& Run) {
    if (Opts.Check || Opts.List) OpenAllPlugins(Run.Catalog);
    else
        for (const std::string& Name : Asked) OpenPluginsThatMayGive(Run.Catalog, Name);
    if (!LooksNamesUp(Opts)) return Ready();
    const std::vector<std::string> Clashing = Opts.Check ? std::vector<std::string>{} : Asked;
    if (std::vector<std::string> Clashes = NameClashes(Run.Catalog, Clashing); !Clashes.empty())
        return Refused(std::move(Clashes));
    for (AlgorithmSource& Each : AlgorithmsOf(Run.Catalog)) Run.Algorithms.push_back(std::move(Each));
    return Ready();
}

// --plugin's, the one chosen; a check's tags and the list also name the
// folder's, which a check may do without: it still has its untagged lines.
PluginChoice ChooseNamed(const Options& Opts, RunPlugins& Run) {
    std::string Error;
    if (!IdentifyPlugin(Opts.PluginPath, Run.Named, Error)) return Refused({Error});
    Run.Algorithms.push_back(SourceOf(Run.Named));
    Run.Chosen.push_back(0);
    if (!Opts.Check && !Opts.List) return Ready();
    if (!ReadPluginFolder(Run.Catalog) && Opts.List) return NoFolder(Run.Catalog);
    return OpenFolder(Opts, AskedNames(Opts), Run);
}

// Each name asked for, as the folder's plug-ins give it.
PluginChoice ChooseByName(const Options& Opts, const std::vector<std::string>& Asked, RunPlugins& Run) {
    for (const std::string& Name : Asked) {
        const std::optional<std::size_t> Found = FindAlgorithm(Run.Algorithms, Name);
        if (!Found) return {false, LeftOut(Run.Catalog), Name};
        // A check fails the lines of a plug-in that is not there, if it meets any.
        if (const AlgorithmSource& Source = Run.Algorithms[*Found]; !Source.Plugin && !Opts.Check) {
            std::vector<std::string> Reasons = LeftOut(Run.Catalog);
            std::erase(Reasons, Source.Missing);
            Reasons.push_back(NoUsablePlugin(Source));
            return Refused(std::move(Reasons));
        }
        Run.Chosen.push_back(*Found);
    }
    return Ready();
}

} // namespace

PluginChoice ChoosePlugins(const Options& Opts, RunPlugins& Run) {
    if (!Opts.PluginPath.empty()) return ChooseNamed(Opts, Run);
    if (!ReadPluginFolder(Run.Catalog)) return NoFolder(Run.Catalog);
    const std::vector<std::string> Asked = AskedNames(Opts);
    PluginChoice Opened = OpenFolder(Opts, Asked, Run);
    if (!Opened.Ready || !LooksNamesUp(Opts)) return Opened;
    return ChooseByName(Opts, Asked, Run);
}

void CloseRunPlugins(RunPlugins& Run) {
    CloseAllPlugins(Run.Catalog);
    UnloadPlugin(Run.Named.Loaded);
}
