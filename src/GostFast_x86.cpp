// The x86 paths: the keys and the mixing in SSE2, and the same again in AVX
// encoding (on x86-64 with BMI1 in the rounds), each chosen only when the CPU
// has what it needs.

#include "GostFast.h"

#if defined(GOST_HAVE_X86_PATHS)

#include <cpuid.h>
#include <emmintrin.h>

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

// A value as two vectors of eight 16-bit words: words 0-7 and 8-15.
struct Halves {
    __m128i Low, High;
};

__attribute__((target("sse2"))) inline Halves Xor(const Halves& A, const Halves& B) {
    return {_mm_xor_si128(A.Low, B.Low), _mm_xor_si128(A.High, B.High)};
}

__attribute__((target("sse2"))) inline Halves LoadHalves(const Word256& W) {
    return {_mm_loadu_si128(reinterpret_cast<const __m128i*>(W.data())),
            _mm_loadu_si128(reinterpret_cast<const __m128i*>(W.data() + 4))};
}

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

// The masks of a psi power's matrix, by input dword: pshufd of dword j puts
// words 2j and 2j+1 into alternate lanes ("straight"), and of the
// word-swapped input puts them the other way round ("crossed"). Lane l of
// output half h takes them where the map says so.
struct PsiMasks {
    alignas(16) std::uint16_t Lanes[8][2][2][8]; // [dword][straight, crossed][output half][lane]
};

constexpr PsiMasks MasksOf(const PsiMap& Map) {
    PsiMasks Masks{};
    for (int j = 0; j < 8; ++j)
        for (int Crossed = 0; Crossed < 2; ++Crossed)
            for (int Half = 0; Half < 2; ++Half)
                for (int l = 0; l < 8; ++l) {
                    const int Input = 2 * j + ((l & 1) ^ Crossed);
                    Masks.Lanes[j][Crossed][Half][l] = (Map[8 * Half + l] >> Input & 1) ? 0xFFFF : 0;
                }
    return Masks;
}

constexpr bool AnySet(const std::uint16_t (&Lanes)[8]) {
    for (std::uint16_t Lane : Lanes)
        if (Lane) return true;
    return false;
}

template <int N> inline constexpr PsiMasks PsiPowerMasks = MasksOf(PsiPower(N));

// The lanes of Broadcast that the matrix takes, or nothing.
template <const PsiMasks& Masks, int J, int Crossed, int Half>
__attribute__((target("sse2"))) inline __m128i Term(__m128i Broadcast) {
    if constexpr (AnySet(Masks.Lanes[J][Crossed][Half]))
        return _mm_and_si128(Broadcast,
                             _mm_load_si128(reinterpret_cast<const __m128i*>(Masks.Lanes[J][Crossed][Half])));
    else
        return _mm_setzero_si128();
}

// What input dword J adds to each output half.
template <const PsiMasks& Masks, int J>
__attribute__((target("sse2"))) inline Halves DwordTerms(const Halves& In, const Halves& Swapped) {
    const __m128i Straight = _mm_shuffle_epi32(J < 4 ? In.Low : In.High, (J % 4) * 0x55);
    const __m128i Crossed = _mm_shuffle_epi32(J < 4 ? Swapped.Low : Swapped.High, (J % 4) * 0x55);
    return {_mm_xor_si128(Term<Masks, J, 0, 0>(Straight), Term<Masks, J, 1, 0>(Crossed)),
            _mm_xor_si128(Term<Masks, J, 0, 1>(Straight), Term<Masks, J, 1, 1>(Crossed))};
}

__attribute__((target("sse2"))) inline __m128i SwapWords(__m128i X) {
    return _mm_or_si128(_mm_slli_epi32(X, 16), _mm_srli_epi32(X, 16));
}

// psi^N as a matrix product over 16-bit lanes, summed as a tree to keep the
// latency short.
template <int N> __attribute__((target("sse2"), always_inline)) inline Halves PsiPowerSse2(const Halves& In) {
    constexpr const PsiMasks& Masks = PsiPowerMasks<N>;
    const Halves Swapped = {SwapWords(In.Low), SwapWords(In.High)};
    const Halves D0 = DwordTerms<Masks, 0>(In, Swapped), D1 = DwordTerms<Masks, 1>(In, Swapped);
    const Halves D2 = DwordTerms<Masks, 2>(In, Swapped), D3 = DwordTerms<Masks, 3>(In, Swapped);
    const Halves D4 = DwordTerms<Masks, 4>(In, Swapped), D5 = DwordTerms<Masks, 5>(In, Swapped);
    const Halves D6 = DwordTerms<Masks, 6>(In, Swapped), D7 = DwordTerms<Masks, 7>(In, Swapped);
    return Xor(Xor(Xor(D0, D1), Xor(D2, D3)), Xor(Xor(D4, D5), Xor(D6, D7)));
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
// psi^61(H xor psi(M) xor psi^13(S)): H xor psi(M) goes to the vector unit
// while the rounds keep the integer unit busy.
template <typename Fields>
__attribute__((target("sse2"), always_inline)) inline void CompressSimd(Word256& H, const Word256& M) {
    StepKeys Keys;
    GenerateKeysSse2(H, M, Keys);
    const Halves Early = Xor(LoadHalves(H), PsiPowerSse2<1>(LoadHalves(M)));
    Word256 S;
    EncryptQuarters<Fields>(H, Keys, S);
    const Halves FromS = PsiPowerSse2<13>({_mm_setr_epi32(int(S[0]), int(S[1]), int(S[2]), int(S[3])),
                                           _mm_setr_epi32(int(S[4]), int(S[5]), int(S[6]), int(S[7]))});
    const Halves Out = PsiPowerSse2<61>(Xor(FromS, Early));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(H.data()), Out.Low);
    _mm_storeu_si128(reinterpret_cast<__m128i*>(H.data() + 4), Out.High);
}

struct CpuFeatures {
    bool Sse2 = false, Avx = false, Bmi1 = false;
};

CpuFeatures ReadCpuFeatures() {
    CpuFeatures Features;
    unsigned Eax, Ebx, Ecx, Edx;
    if (!__get_cpuid(1, &Eax, &Ebx, &Ecx, &Edx)) return Features;
    Features.Sse2 = Edx & bit_SSE2;
    // AVX needs the system to save the vector registers too.
    if ((Ecx & bit_AVX) && (Ecx & bit_OSXSAVE)) {
        unsigned Low, High;
        asm("xgetbv" : "=a"(Low), "=d"(High) : "c"(0));
        Features.Avx = (Low & 6) == 6;
    }
    if (__get_cpuid_count(7, 0, &Eax, &Ebx, &Ecx, &Edx)) Features.Bmi1 = Ebx & bit_BMI;
    return Features;
}

} // namespace

X86PathSupport ReadX86PathSupport() {
    const CpuFeatures Cpu = ReadCpuFeatures();
#if defined(__x86_64__)
    return {Cpu.Sse2, Cpu.Avx && Cpu.Bmi1};
#else
    return {Cpu.Sse2, Cpu.Avx};
#endif
}

// Each path's step, its code in the path's own encoding. Flattened into the
// run below, step and driver make one loop; the run is not cloned for the
// step alone, which would be one more copy of the rounds.
struct Sse2Step {
    __attribute__((target("sse2"))) void operator()(Word256& H, const Word256& M) const {
        CompressSimd<ShiftAndMask>(H, M);
    }
};

struct AvxStep {
    __attribute__((target("avx"))) void operator()(Word256& H, const Word256& M) const { CompressSimd<AvxFields>(H, M); }
};

__attribute__((target("sse2"), flatten, noclone)) void GostRunSse2(Word256& H, Word256* Sum, const std::uint8_t* Blocks,
                                                          std::size_t Count) {
    RunBlocks(H, Sum, Blocks, Count, Sse2Step{});
}

__attribute__((target("avx"), flatten, noclone)) void GostRunAvx(Word256& H, Word256* Sum, const std::uint8_t* Blocks,
                                                        std::size_t Count) {
    RunBlocks(H, Sum, Blocks, Count, AvxStep{});
}

// The step alone is a run of one block: a value's bytes are its block on x86.
void GostCompressSse2(Word256& H, const Word256& M) {
    GostRunSse2(H, nullptr, reinterpret_cast<const std::uint8_t*>(M.data()), 1);
}

void GostCompressAvx(Word256& H, const Word256& M) {
    GostRunAvx(H, nullptr, reinterpret_cast<const std::uint8_t*>(M.data()), 1);
}

#endif
