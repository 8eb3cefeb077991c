#pragma once

// What a code path needs of the CPU, and what a CPU has, for the engines'
// dispatchers: sets of these bits.

// CpuAvx512Vbmi is AVX-512 F, BW and VBMI, with the system saving the
// 512-bit registers and the masks.
enum CpuFeature : unsigned {
    CpuSse2 = 1,
    CpuSsse3 = 2,
    CpuAvx = 4,
    CpuBmi1 = 8,
    CpuMmx = 16,
    CpuAvx512Vbmi = 32,
    CpuGfni = 64,
};

// The words that the features are decoded from: CPUID leaf 1's ECX and
// EDX, leaf 7's EBX and ECX (0 where there is no leaf 7), and XCR0, the
// registers that the system saves (read only where leaf 1 says OSXSAVE).
struct CpuidWords {
    unsigned Leaf1Ecx = 0, Leaf1Edx = 0;
    unsigned Leaf7Ebx = 0, Leaf7Ecx = 0;
    unsigned Xcr0 = 0;
};

unsigned DecodeCpuFeatures(const CpuidWords& Words);

// Asks the CPU each time it is called (0 where it is no x86); the engines
// ask through ThisCpuFeatures, once.
unsigned ReadCpuFeatures();
