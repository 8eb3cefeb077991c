// A stand-in plug-in for the host's tests, made what a case needs by its
// definitions: STAND_IN_NAME and STAND_IN_LENGTH, what Init gives;
// STAND_IN_ANSWER, what GetHash writes whatever MaxLen is, in place of a
// digest of that length; STAND_IN_WITHOUT_GETHASH, no GetHash at all;
// STAND_IN_UNTERMINATED, a name that Init writes without its zero byte.
// STAND_IN_MEET, how many calls each GetHash waits to be in progress at once
// (for 2 s at most), the most that were leaving a file "most-at-once". Loaded,
// it leaves a file named "loaded-" and its name in the current folder, so that
// a host that must not load it is caught doing so.
#include "Korvex_GOST.h"

#include <cstdint>
#include <cstdio>
#include <cstring>
#ifdef STAND_IN_MEET
#include <atomic>
#include <chrono>
#include <thread>
#endif

#ifndef STAND_IN_NAME
#define STAND_IN_NAME "STAND-IN"
#endif
#ifndef STAND_IN_LENGTH
#define STAND_IN_LENGTH 64
#endif

namespace {

__attribute__((constructor)) void MarkLoaded() {
    if (std::FILE* Mark = std::fopen("loaded-" STAND_IN_NAME, "w")) std::fclose(Mark);
}

#ifdef STAND_IN_MEET
std::atomic<int> AtOnce, MostAtOnce;

void Meet() {
    const int Now = ++AtOnce;
    for (int Most = MostAtOnce; Now > Most && !MostAtOnce.compare_exchange_weak(Most, Now);) {
    }
    for (int Wait = 0; Wait < 200 && MostAtOnce < STAND_IN_MEET; ++Wait)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    --AtOnce;
}

__attribute__((destructor)) void WriteMostAtOnce() {
    if (std::FILE* Most = std::fopen("most-at-once", "w")) {
        std::fprintf(Most, "%d\n", MostAtOnce.load());
        std::fclose(Most);
    }
}
#endif

} // namespace

extern "C" {

KORVEX_EXPORT std::int32_t KORVEX_CALL Init(char* Dest, std::int32_t MaxLen) noexcept {
    if (Dest && MaxLen >= std::int32_t(sizeof STAND_IN_NAME)) {
        std::memcpy(Dest, STAND_IN_NAME, sizeof STAND_IN_NAME - 1);
#ifndef STAND_IN_UNTERMINATED
        Dest[sizeof STAND_IN_NAME - 1] = '\0';
#endif
    }
    return STAND_IN_LENGTH;
}

#ifndef STAND_IN_WITHOUT_GETHASH
KORVEX_EXPORT std::int32_t KORVEX_CALL GetHash(const char*, char* Dest, std::int32_t) noexcept {
#ifdef STAND_IN_MEET
    Meet();
#endif
#ifdef STAND_IN_ANSWER
    std::strcpy(Dest, STAND_IN_ANSWER);
    return std::int32_t(std::strlen(STAND_IN_ANSWER));
#else
    // A digest of the length given: 0123456789abcdef0123...
    for (int i = 0; i < STAND_IN_LENGTH; ++i) Dest[i] = "0123456789abcdef"[i % 16];
    Dest[STAND_IN_LENGTH] = '\0';
    return STAND_IN_LENGTH;
#endif
}
#endif
}
