// A plug-in whose Init reports the digest length that KORVEX_TEST_LENGTH
// gives, for the host's checks of that length.
#include <cstdint>
#include <cstdlib>
#include <cstring>

extern "C" __attribute__((visibility("default"))) std::int32_t Init(char* Dest, std::int32_t) {
    if (Dest) std::strcpy(Dest, "ANY");
    const char* Length = std::getenv("KORVEX_TEST_LENGTH");
    return Length ? std::atoi(Length) : 0;
}

extern "C" __attribute__((visibility("default"))) std::int32_t GetHash(const char*, char* Dest, std::int32_t) {
    if (Dest) *Dest = '\0';
    return 0;
}
