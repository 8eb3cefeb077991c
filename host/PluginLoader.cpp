#include "PluginLoader.h"

#include "PluginLibrary.h"

bool LoadPlugin(const std::string& Path, LoadedPlugin& Loaded, std::string& Error) {
    Loaded.Library = OpenLibrary(Path, Error);
    if (!Loaded.Library) return false;
    Loaded.Init = reinterpret_cast<KorvexInitFunction>(FindSymbol(Loaded.Library, "Init"));
    Loaded.GetHash = reinterpret_cast<KorvexGetHashFunction>(FindSymbol(Loaded.Library, "GetHash"));
    if (!Loaded.Init || !Loaded.GetHash) {
        Error = std::string("missing export ") + (Loaded.Init ? "GetHash" : "Init");
        UnloadPlugin(Loaded);
        return false;
    }
    return true;
}

void UnloadPlugin(LoadedPlugin& Loaded) {
    if (Loaded.Library) CloseLibrary(Loaded.Library);
    Loaded = {};
}

std::string DefaultPluginPath() {
    std::string Unknown;
    const std::string Folder = ProgramFolder(Unknown);
    return Folder.empty() ? "" : Folder + "Korvex_GOST" + LibrarySuffix;
}
