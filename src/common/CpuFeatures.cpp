/*
 * Turns CPUID and XCR0 words into CpuFeature bits. ReadCpuFeatures gathers the words from the
 * hardware, and DecodeCpuFeatures interprets them without touching it, so made-up words decode the
 * same way on any machine. Words that were not read stay zero and decode as absent features.
 */
#include "CpuFeatures.h"

#if defined(__i386__) || defined(__x86_64__)
#include <cpuid.h>
#endif

namespace {

constexpr unsigned Bit(int N) { return 1u << N; }

} // namespace

unsigned DecodeCpuFeatures(const CpuidWords& Words) {
    unsigned Features = 0;
    if (Words.Leaf1Edx & Bit(23)) Features |= CpuMmx;
    if (Words.Leaf1Edx & Bit(26)) Features |= CpuSse2;
    if (Words.Leaf1Ecx & Bit(9)) Features |= CpuSsse3;
    // The wide registers need the system to save them too: XCR0's SSE and
    // AVX bits, and for AVX-512 its opmask and both ZMM bits as well.
    const unsigned Saved = Words.Leaf1Ecx & Bit(27) ? Words.Xcr0 : 0;
    // Ymm is 0x06 and Zmm is 0xE6, so an XCR0 of 0x07 admits AVX but not AVX-512.
    const unsigned Ymm = Bit(1) | Bit(2), Zmm = Ymm | Bit(5) | Bit(6) | Bit(7);
    if ((Words.Leaf1Ecx & Bit(28)) && (Saved & Ymm) == Ymm) Features |= CpuAvx;
    if (Words.Leaf7Ebx & Bit(3)) Features |= CpuBmi1;
    const unsigned Avx512FAndBw = Bit(16) | Bit(30);
    if ((Words.Leaf7Ebx & Avx512FAndBw) == Avx512FAndBw && (Words.Leaf7Ecx & Bit(1)) && (Saved & Zmm) == Zmm)
        Features |= CpuAvx512Vbmi;
    if (Words.Leaf7Ecx & Bit(8)) Features |= CpuGfni;
    return Features;
}

unsigned ReadCpuFeatures() {
    CpuidWords Words;
#if defined(__i386__) || defined(__x86_64__)
    unsigned Eax, Ebx, Ecx, Edx;
    if (!__get_cpuid(1, &Eax, &Ebx, &Words.Leaf1Ecx, &Words.Leaf1Edx)) return 0;
    // xgetbv raises an invalid-opcode fault unless the system has enabled it, which this bit
    // reports.
    if (Words.Leaf1Ecx & bit_OSXSAVE) {
        unsigned High;
        asm("xgetbv" : "=a"(Words.Xcr0), "=d"(High) : "c"(0));
    }
    if (__get_cpuid_count(7, 0, &Eax, &Ebx, &Ecx, &Edx)) {
        Words.Leaf7Ebx = Ebx;
        Words.Leaf7Ecx = Ecx;
    }
#endif
    return DecodeCpuFeatures(Words);
}
