#include "CpuFeatures.h"

#if defined(__i386__) || defined(__x86_64__)
#include <cpuid.h>

unsigned ReadCpuFeatures() {
    unsigned Features = 0, Eax, Ebx, Ecx, Edx;
    if (!__get_cpuid(1, &Eax, &Ebx, &Ecx, &Edx)) return Features;
    if (Edx & bit_MMX) Features |= CpuMmx;
    if (Edx & bit_SSE2) Features |= CpuSse2;
    if (Ecx & bit_SSSE3) Features |= CpuSsse3;
    // AVX needs the system to save the vector registers too.
    if ((Ecx & bit_AVX) && (Ecx & bit_OSXSAVE)) {
        unsigned Low, High;
        asm("xgetbv" : "=a"(Low), "=d"(High) : "c"(0));
        if ((Low & 6) == 6) Features |= CpuAvx;
    }
    if (__get_cpuid_count(7, 0, &Eax, &Ebx, &Ecx, &Edx) && (Ebx & bit_BMI)) Features |= CpuBmi1;
    return Features;
}
#else
unsigned ReadCpuFeatures() { return 0; }
#endif
