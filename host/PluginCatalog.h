#pragma once

// Plug-ins known by the names that their Init gives, as Korvex lists them:
// the plug-in folder's, whose files are named Korvex_*.so (Korvex_*.dll),
// and any one named by its path. The family's members are known from the
// build's table, by file name and by name, whether or not they are there.

#include "PluginCalls.h"

#include <string>
#include <string_view>
#include <vector>

// The start of every plug-in's file name; LibrarySuffix ends it.
extern const char PluginFilePrefix[];

// A member of the family, as the build's table has it.
struct FamilyMember {
    const char* File; // without the suffix
    const char* Name;
    int DigestLength;
};

// A file of the plug-in folder that is named as a plug-in.
struct PluginFile {
    std::string Path;
    const FamilyMember* Member = nullptr; // the one its file name names, which it must be
    bool Opened = false;
    bool Usable = false;
    std::string WhyLeftOut;
    IdentifiedPlugin Plugin;
};

struct PluginCatalog {
    std::string Folder;            // with its final separator
    std::string Unreadable;        // why no folder was read, if none was
    std::vector<PluginFile> Files; // in the order of their names, and never moved once read
};

// Finds the plug-in folder and its files named as plug-ins, and opens none:
// beside the program when plug-ins are there (a build tree), else where an
// install puts them, found from the program's own folder. False, with the
// reason in Catalog.Unreadable, when neither can be read.
bool ReadPluginFolder(PluginCatalog& Catalog);
// Opens each file that may give Name, in any case: the member's of that name,
// and each one that is no member's, whose name only its Init tells.
void OpenPluginsThatMayGive(PluginCatalog& Catalog, std::string_view Name);
void OpenAllPlugins(PluginCatalog& Catalog);
void CloseAllPlugins(PluginCatalog& Catalog);

// For each opened plug-in that gives a name of Names (any name, when Names is
// empty) which an earlier one gives too, in any case: a message naming both.
std::vector<std::string> NameClashes(const PluginCatalog& Catalog, const std::vector<std::string>& Names);
// Why each file that was opened was left out.
std::vector<std::string> LeftOut(const PluginCatalog& Catalog);

// What a name stands for: the plug-in that gives it, or, for a member of the
// family that no usable plug-in gives, why none does.
struct AlgorithmSource {
    std::string Name;
    int DigestLength = 0;
    const IdentifiedPlugin* Plugin = nullptr;
    std::string Missing;
};
AlgorithmSource SourceOf(const IdentifiedPlugin& Plugin);
// The names of the catalog's opened, usable plug-ins, in the order of their
// files, and then each member of the family that none of them gives.
std::vector<AlgorithmSource> AlgorithmsOf(const PluginCatalog& Catalog);
