/*
 * Collects the processor's instruction sets from cpuid leaves 1 and 7 as flags, or gives 0 on
 * other architectures.
 */
#include "CpuFeatures.h"

#if defined(__i386__) || defined(__x86_64__)
#include <cpuid.h>

unsigned ReadCpuFeatures() {
    unsigned Features = 0, Eax, Ebx, Ecx, Edx;
    if (!__get_cpuid(1, &Eax, &Ebx, &Ecx, &Edx)) return Features;
    if (Edx & bit_MMX) Features |= CpuMmx;
    if (Edx & bit_SSE2) Features |= CpuSse2;
    if (Ecx & bit_SSSE3) Features |= CpuSsse3;
    // The wide registers need the system to save them too.
    unsigned Saved = 0, High;
    // xgetbv is an invalid instruction unless OSXSAVE is set; without it Saved stays 0 and the AVX
    // flags stay off.
    if (Ecx & bit_OSXSAVE) asm("xgetbv" : "=a"(Saved), "=d"(High) : "c"(0));
    if ((Ecx & bit_AVX) && (Saved & 6) == 6) Features |= CpuAvx;
    if (!__get_cpuid_count(7, 0, &Eax, &Ebx, &Ecx, &Edx)) return Features;
    if (Ebx & bit_BMI) Features |= CpuBmi1;
    const unsigned Avx512Vbmi = bit_AVX512F | bit_AVX512BW;
    // 0xE6 is the 6 of AVX (XMM and YMM state) plus 0xE0, the mask registers and both parts of the
    // ZMM state.
    if ((Ebx & Avx512Vbmi) == Avx512Vbmi && (Ecx & bit_AVX512VBMI) && (Saved & 0xE6) == 0xE6) Features |= CpuAvx512Vbmi;
    if (Ecx & bit_GFNI) Features |= CpuGfni;
    return Features;
}
#else
unsigned ReadCpuFeatures() { return 0; }
#endif
