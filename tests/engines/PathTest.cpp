/*
 * Turns the compiler's CPU queries into a bit mask, against which each path's needs are held
 * before its test runs.
 */
#include "PathTest.h"

#include <algorithm>

unsigned FeaturesOfThisCpu() {
    unsigned Features = 0;
#if defined(KORVEX_HAVE_X86_PATHS)
    __builtin_cpu_init();
    if (__builtin_cpu_supports("mmx")) Features |= CpuMmx;
    if (__builtin_cpu_supports("sse2")) Features |= CpuSse2;
    if (__builtin_cpu_supports("ssse3")) Features |= CpuSsse3;
    if (__builtin_cpu_supports("avx")) Features |= CpuAvx;
    if (__builtin_cpu_supports("bmi")) Features |= CpuBmi1;
    // One bit stands for three features, so it is set only when all are present.
    if (__builtin_cpu_supports("avx512f") && __builtin_cpu_supports("avx512bw") && __builtin_cpu_supports("avx512vbmi"))
        Features |= CpuAvx512Vbmi;
    if (__builtin_cpu_supports("gfni")) Features |= CpuGfni;
#endif
    return Features;
}

void SkipUnlessThisCpuHas(unsigned Needs, const char* Name) {
    // The mask keeps the needed bits that are missing; a skip during SetUp also keeps the test
    // body from running.
    if (Needs & ~FeaturesOfThisCpu()) GTEST_SKIP() << "this CPU cannot run the " << Name << " path";
}

std::string TestNameOf(const char* PathName) {
    std::string Name = PathName;
    // "avx-bmi" becomes "avx_bmi".
    std::replace(Name.begin(), Name.end(), '-', '_');
    return Name;
}
