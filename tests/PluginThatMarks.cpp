// A plug-in that leaves a file named "loaded" in the current folder as soon
// as it is loaded: a host that must never load it can be caught doing so.
#include <cstdio>

__attribute__((constructor)) static void MarkLoaded() {
    if (std::FILE* Mark = std::fopen("loaded", "w")) std::fclose(Mark);
}
