#pragma once

// Loads a hash plug-in the way Korvex does: by path, then its two entry
// points by name.

#include "Korvex_GOST.h"
#include "PluginLibrary.h"

#include <string>

// A plug-in's library, loaded, and its two entry points.
struct LoadedPlugin {
    void* Library = nullptr;
    KorvexInitFunction Init = nullptr;
    KorvexGetHashFunction GetHash = nullptr;
};

// On failure Error holds the loader's reason.
bool LoadPlugin(const std::string& Path, LoadedPlugin& Loaded, std::string& Error);
void UnloadPlugin(LoadedPlugin& Loaded);
// The test set's plug-in beside this executable, or "" when the executable's
// own path cannot be had.
std::string DefaultPluginPath();
