#pragma once

// Plug-ins known by the names that their Init gives, as Korvex lists them:
// those of the plug-in folder, and any one named by its path.

#include "PluginLoader.h"

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

struct NamedPlugin {
    std::string Path;
    std::string Name; // what Init gives
    int DigestLength = 0;
    Plugin Loaded;
};

// Loads the plug-in at Path and asks its Init; on failure Error says why, in
// a message that names the file.
bool OpenNamedPlugin(const std::string& Path, NamedPlugin& Opened, std::string& Error);
// Adds the usable plug-ins of Folder, in the order of their file names, and
// the reason for each library of it that is not one to Skipped. With names
// Wanted, it stops once Plugins holds each of them: loading a library costs
// more than hashing a small file.
void AddPluginsIn(const std::string& Folder, std::vector<NamedPlugin>& Plugins, std::vector<std::string>& Skipped,
                  const std::vector<std::string>& Wanted = {});
// The first of Plugins whose name is Name in any case.
std::optional<std::size_t> FindPlugin(const std::vector<NamedPlugin>& Plugins, std::string_view Name);
void CloseAll(std::vector<NamedPlugin>& Plugins);

// The plug-in folder, with its final separator: beside the program in a
// build tree, where the build puts them, and otherwise where an install puts
// them, found from the program's own folder. "" when the program cannot tell
// where it is.
std::string PluginFolder();
