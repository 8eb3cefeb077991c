// A plug-in that lacks one entry point, for the host's error path.
#include <cstdint>

extern "C" __attribute__((visibility("default"))) std::int32_t Init(char* Dest, std::int32_t) {
    if (Dest) *Dest = '\0';
    return 64;
}
