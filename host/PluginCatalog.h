#pragma once

// Plug-ins known by the names that their Init gives, as Korvex lists them:
// the plug-in folder's, whose files are named Korvex_*.so (Korvex_*.dll),
// and any one named by its path. The family's members are known from the
// build's table, by file name and by name, whether or not they are there. A
// run opens only the plug-ins that its options may use.

#include "HostOptions.h"
#include "PluginCalls.h"

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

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
// Why Source stands for no plug-in, as messages give it.
std::string NoUsablePlugin(const AlgorithmSource& Source);

// The plug-ins of a run: what its names stand for, and those that it was asked for.
struct RunPlugins {
    IdentifiedPlugin Named;                  // --plugin's
    PluginCatalog Catalog;                   // the plug-in folder's
    std::vector<AlgorithmSource> Algorithms; // what -a and a list's tags may name: --plugin's first
    std::vector<std::size_t> Chosen;         // in Algorithms: --plugin's, each -a's, or the default
};

// Whether a run has the plug-ins that it asks for, and if not, why not.
struct PluginChoice {
    bool Ready = false;
    std::vector<std::string> Reasons;   // the messages, in order
    std::optional<std::string> Unknown; // a name asked for that nothing gives: a usage error, after them
};

// Loads what the options ask for: the plug-in named by --plugin, and those
// of the plug-in folder that its names may stand for (-a, the default, the
// tags of a check list, --list). No name stands for two plug-ins.
PluginChoice ChoosePlugins(const Options& Opts, RunPlugins& Run);
void CloseRunPlugins(RunPlugins& Run);
