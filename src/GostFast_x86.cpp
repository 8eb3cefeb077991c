// The x86 paths: the keys and the mixing in SSE2, and the same again in AVX
// encoding (on x86-64 with BMI1 in the rounds), each chosen only when the CPU
// has what it needs. The mixing of the AVX paths, and of the SSSE3 path on
// i686, takes psi's powers as windows of its sequence, shallower after the
// rounds than the masked products.

#include "GostFast.h"

#if defined(GOST_HAVE_X86_PATHS)

#include "GostHalves.h"
#include "GostPsiProducts.h"
#include "GostPsiWindows.h"

#include <cpuid.h>

namespace {

#if defined(__x86_64__)
// Bits 8-19 of a round's input in one instruction.
struct ExtractBits {
    static std::uintptr_t Middle(std::uint32_t X) {
        std::uintptr_t Field;
        asm("bextr %k2, %k1, %k0" : "=r"(Field) : "r"(X), "r"(0x0C08u));
        return Field;
    }
};
using AvxFields = ExtractBits;
#else
// With only seven free registers, the one that would hold the control of the
// bit extraction costs more than the extraction saves.
using AvxFields = ShiftAndMask;
#endif

// A: (q0, q1, q2, q3) -> (q1, q2, q3, q0 ^ q1) on the value's 64-bit quarters.
__attribute__((target("sse2"))) inline void ShiftA(Halves& W) {
    const __m128i Top = _mm_xor_si128(W.Low, _mm_srli_si128(W.Low, 8));
    const __m128i Low = _mm_or_si128(_mm_srli_si128(W.Low, 8), _mm_slli_si128(W.High, 8));
    W.High = _mm_unpacklo_epi64(_mm_srli_si128(W.High, 8), Top);
    W.Low = Low;
}

// P: key word k gathers byte k of each 64-bit quarter.
__attribute__((target("sse2"))) inline void TransposeP(const Halves& W, std::uint32_t* Key) {
    const __m128i Quarters01 = _mm_unpacklo_epi8(W.Low, _mm_srli_si128(W.Low, 8));
    const __m128i Quarters23 = _mm_unpacklo_epi8(W.High, _mm_srli_si128(W.High, 8));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(Key), _mm_unpacklo_epi16(Quarters01, Quarters23));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(Key + 4), _mm_unpackhi_epi16(Quarters01, Quarters23));
}

__attribute__((target("sse2"), always_inline)) inline void GenerateKeysSse2(const Word256& H, const Word256& M,
                                                                            StepKeys& Keys) {
    Halves U = LoadHalves(H), V = LoadHalves(M);
    const __m128i C3Low = _mm_setr_epi32(int(0xFF00FF00), int(0xFF00FF00), 0x00FF00FF, 0x00FF00FF);
    const __m128i C3High = _mm_setr_epi32(0x00FFFF00, int(0xFF0000FF), 0x000000FF, int(0xFF00FFFF));
    for (int j = 0; j < 4; ++j) {
        TransposeP(Xor(U, V), Keys.Words[j]);
        if (j == 3) break;
        ShiftA(U);
        if (j == 1) U = Xor(U, {C3Low, C3High});
        ShiftA(V);
        ShiftA(V);
    }
}

// psi is linear, so the mixing psi^61(H xor psi(M xor psi^12(S))) is
// psi^61(H xor psi(M) xor psi^13(S)), and also psi^61(H xor psi(M)) xor
// psi^74(S): what needs no S goes to the vector unit while the rounds keep
// the integer unit busy. Each form of the powers takes the split that
// leaves it least to do after the rounds.
template <typename Fields, typename Mixing>
__attribute__((target("sse2"), always_inline)) inline void CompressSimd(Word256& H, const Word256& M) {
    StepKeys Keys;
    GenerateKeysSse2(H, M, Keys);
    Halves Early = Xor(LoadHalves(H), Mixing::template Power<1>(LoadHalves(M)));
    if constexpr (Mixing::BesideRounds) Early = Mixing::template Power<61>(Early);
    Word256 S;
    EncryptQuarters<Fields>(H, Keys, S);
    // Straight from the rounds' registers: a store and a wider load would stall.
    const Halves FromS = {_mm_setr_epi32(int(S[0]), int(S[1]), int(S[2]), int(S[3])),
                          _mm_setr_epi32(int(S[4]), int(S[5]), int(S[6]), int(S[7]))};
    if constexpr (Mixing::BesideRounds)
        StoreHalves(Xor(Early, Mixing::template Power<74>(FromS)), H);
    else
        StoreHalves(Mixing::template Power<61>(Xor(Mixing::template Power<13>(FromS), Early)), H);
}

} // namespace

unsigned ReadCpuFeatures() {
    unsigned Features = 0, Eax, Ebx, Ecx, Edx;
    if (!__get_cpuid(1, &Eax, &Ebx, &Ecx, &Edx)) return Features;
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

namespace {

// Each path's step, its code in the path's own encoding. Flattened into the
// run below, step and driver make one loop; the run is not cloned for the
// step alone, which would be one more copy of the rounds.
struct Sse2Step {
    __attribute__((target("sse2"))) void operator()(Word256& H, const Word256& M) const {
        CompressSimd<ShiftAndMask, MaskedProducts>(H, M);
    }
};

struct AvxStep {
    __attribute__((target("avx"))) void operator()(Word256& H, const Word256& M) const {
        CompressSimd<AvxFields, SequenceWindows>(H, M);
    }
};

#if defined(__i386__)
struct Ssse3Step {
    __attribute__((target("ssse3"))) void operator()(Word256& H, const Word256& M) const {
        CompressSimd<ShiftAndMask, SequenceWindows>(H, M);
    }
};
#endif

} // namespace

__attribute__((target("sse2"), flatten, noclone)) void GostRunSse2(Word256& H, Word256* Sum, const std::uint8_t* Blocks,
                                                          std::size_t Count) {
    RunBlocks(H, Sum, Blocks, Count, Sse2Step{});
}

__attribute__((target("avx"), flatten, noclone)) void GostRunAvx(Word256& H, Word256* Sum, const std::uint8_t* Blocks,
                                                        std::size_t Count) {
    RunBlocks(H, Sum, Blocks, Count, AvxStep{});
}

#if defined(__i386__)
__attribute__((target("ssse3"), flatten, noclone)) void GostRunSsse3(Word256& H, Word256* Sum,
                                                                   const std::uint8_t* Blocks, std::size_t Count) {
    RunBlocks(H, Sum, Blocks, Count, Ssse3Step{});
}
#endif

#endif
