// The plug-in's fixed cost per file: GetHash over many small files against
// the bare system calls that hashing them is made of, alternating, best of
// several rounds. It prints figures and judges nothing.
// Usage: small-files-bench [PLUGIN [FILES [ROUNDS]]]

#include "BareFileCalls.h"
#include "PluginLoader.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

namespace {

// Seconds per file of the best round.
double BestPerFile(const std::vector<std::string>& Files, int Rounds, const std::function<bool(const char*)>& Call) {
    double Best = 1e300;
    for (int Round = 0; Round < Rounds; ++Round) {
        const auto Start = std::chrono::steady_clock::now();
        // One timing spans the whole list, so the clock's own cost is spread over all the files. A
        // failed call ends the program, since a round that skipped work would look too fast.
        for (const std::string& File : Files)
            if (!Call(File.c_str())) {
                std::fprintf(stderr, "small-files-bench: %s failed\n", File.c_str());
                std::exit(2);
            }
        Best = std::min(Best, std::chrono::duration<double>(std::chrono::steady_clock::now() - Start).count());
    }
    // Files must not be empty, or this divides by zero; main keeps the count at 1 or more.
    return Best / double(Files.size());
}

} // namespace

int main(int Argc, char** Argv) {
    const std::string PluginPath = Argc > 1 ? Argv[1] : DefaultPluginPath();
    const int FileCount = Argc > 2 ? std::max(1, std::atoi(Argv[2])) : 2000;
    const int Rounds = Argc > 3 ? std::max(1, std::atoi(Argv[3])) : 7;
    LoadedPlugin Loaded;
    std::string Error;
    if (!LoadPlugin(PluginPath, Loaded, Error)) {
        std::fprintf(stderr, "small-files-bench: cannot load %s: %s\n", PluginPath.c_str(), Error.c_str());
        return 2;
    }
    const auto Folder = std::filesystem::temp_directory_path() / ("small-files-bench-" + std::to_string(std::rand()));
    std::filesystem::create_directories(Folder);
    std::printf("%-28s %14s %18s %8s\n", "files", "GetHash, us", "bare calls, us", "ratio");
    double FirstCall = 0, SecondCall = 0;
    for (const std::size_t Size : {std::size_t(100), std::size_t(1024)}) {
        std::vector<std::string> Files;
        const std::string Bytes(Size, 'k');
        for (int i = 0; i < FileCount; ++i) {
            Files.push_back((Folder / (std::to_string(Size) + "-" + std::to_string(i))).string());
            std::ofstream(Files.back(), std::ios::binary) << Bytes;
        }
        std::vector<char> Buffer(64 * 1024);
        const auto GetHash = [&](const char* Path) {
            char Dest[4097];
            return Loaded.GetHash(Path, Dest, 4096) > 0;
        };
        // The process's first call chooses the engine's path, and checks it
        // on a known message: a cost once a process, beside the next call's.
        if (FirstCall == 0) {
            FirstCall = BestPerFile({Files[0]}, 1, GetHash);
            SecondCall = BestPerFile({Files[1 % Files.size()]}, 1, GetHash);
        }
        double Plugin = 1e300, Bare = 1e300;
        // Alternating, so that drift in the machine's load hits both alike.
        for (int Pass = 0; Pass < 3; ++Pass) {
            Plugin = std::min(Plugin, BestPerFile(Files, Rounds, GetHash));
            Bare = std::min(Bare, BestPerFile(Files, Rounds, [&](const char* Path) {
                                return BareFileCalls(Path, Buffer.data(), Buffer.size());
                            }));
        }
        const std::string Label = std::to_string(FileCount) + " files of " + std::to_string(Size) + " bytes";
        std::printf("%-28s %14.2f %18.2f %8.2f\n", Label.c_str(), Plugin * 1e6, Bare * 1e6, Plugin / Bare);
    }
    std::printf("%-28s %14.2f %18s\n%-28s %14.2f %18s\n", "the process's first call", FirstCall * 1e6,
                "(checks the path)", "its second", SecondCall * 1e6, "(another file)");
    std::filesystem::remove_all(Folder);
    UnloadPlugin(Loaded);
}
