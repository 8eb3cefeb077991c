// What the CPU's words give, and each engine's paths against the tests' own
// model of them.

#include "PathModel.h"
#include "PathTest.h"
#include "StreebogPaths.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// The bits as the processor manuals number them.
constexpr unsigned Mmx = 1u << 23, Sse2 = 1u << 26;                         // leaf 1, EDX
constexpr unsigned Ssse3 = 1u << 9, OsXsave = 1u << 27, Avx = 1u << 28;     // leaf 1, ECX
constexpr unsigned Bmi1 = 1u << 3, Avx512F = 1u << 16, Avx512Bw = 1u << 30; // leaf 7, EBX
constexpr unsigned Avx512Vbmi = 1u << 1, Gfni = 1u << 8;                    // leaf 7, ECX
// XCR0: SSE and AVX (bits 1, 2), and AVX-512's opmask, upper halves of
// ZMM0-15 and ZMM16-31 (bits 5, 6, 7).
constexpr unsigned SavesSseAndAvx = 0x6, SavesAvx512 = 0xE6;
constexpr unsigned NoOpmask = 0xC6, NoUpperHalves = 0xA6, NoHighRegisters = 0x66;

TEST(CpuFeatures, DecodedFromTheCpuidWordsAndXcr0) {
    const struct {
        const char* Name;
        CpuidWords Words;
        unsigned Features;
    } Cases[] = {
        {"nothing", {}, 0},
        {"MMX, SSE2, SSSE3", {.Leaf1Ecx = Ssse3, .Leaf1Edx = Mmx | Sse2}, CpuMmx | CpuSse2 | CpuSsse3},
        {"AVX, saved", {.Leaf1Ecx = OsXsave | Avx, .Xcr0 = SavesSseAndAvx}, CpuAvx},
        {"AVX, not saved", {.Leaf1Ecx = OsXsave | Avx, .Xcr0 = 0x2}, 0},
        {"AVX, XCR0 not to be read", {.Leaf1Ecx = Avx, .Xcr0 = SavesSseAndAvx}, 0},
        {"BMI1", {.Leaf7Ebx = Bmi1}, CpuBmi1},
        {"AVX-512 VBMI, saved",
         {.Leaf1Ecx = OsXsave, .Leaf7Ebx = Avx512F | Avx512Bw, .Leaf7Ecx = Avx512Vbmi, .Xcr0 = SavesAvx512},
         CpuAvx512Vbmi},
        {"AVX-512 VBMI, only the AVX registers saved",
         {.Leaf1Ecx = OsXsave, .Leaf7Ebx = Avx512F | Avx512Bw, .Leaf7Ecx = Avx512Vbmi, .Xcr0 = SavesSseAndAvx},
         0},
        {"AVX-512 VBMI, no opmask saved",
         {.Leaf1Ecx = OsXsave, .Leaf7Ebx = Avx512F | Avx512Bw, .Leaf7Ecx = Avx512Vbmi, .Xcr0 = NoOpmask},
         0},
        {"AVX-512 VBMI, no upper halves of ZMM0-15 saved",
         {.Leaf1Ecx = OsXsave, .Leaf7Ebx = Avx512F | Avx512Bw, .Leaf7Ecx = Avx512Vbmi, .Xcr0 = NoUpperHalves},
         0},
        {"AVX-512 VBMI, no ZMM16-31 saved",
         {.Leaf1Ecx = OsXsave, .Leaf7Ebx = Avx512F | Avx512Bw, .Leaf7Ecx = Avx512Vbmi, .Xcr0 = NoHighRegisters},
         0},
        {"AVX-512 VBMI without BW",
         {.Leaf1Ecx = OsXsave, .Leaf7Ebx = Avx512F, .Leaf7Ecx = Avx512Vbmi, .Xcr0 = SavesAvx512},
         0},
        {"AVX-512 F and BW without VBMI",
         {.Leaf1Ecx = OsXsave, .Leaf7Ebx = Avx512F | Avx512Bw, .Xcr0 = SavesAvx512},
         0},
        {"GFNI", {.Leaf7Ecx = Gfni}, CpuGfni},
        {"AVX-512 VBMI and GFNI",
         {.Leaf1Ecx = OsXsave, .Leaf7Ebx = Avx512F | Avx512Bw, .Leaf7Ecx = Avx512Vbmi | Gfni, .Xcr0 = SavesAvx512},
         CpuAvx512Vbmi | CpuGfni},
    };
    for (const auto& C : Cases) EXPECT_EQ(DecodeCpuFeatures(C.Words), C.Features) << C.Name;
}

// Each engine's table is the model's: the same paths, in the same order,
// each needing what the model says.
template <typename Path, std::size_t Count>
void ExpectTheModel(const Path (&Table)[Count], const std::vector<ModelPath>& Model) {
    ASSERT_EQ(Count, Model.size()) << "a path was not built, or is not in the model";
    for (std::size_t i = 0; i < Count; ++i) {
        EXPECT_EQ(Table[i].Name, Model[i].Name);
        EXPECT_EQ(Table[i].Needs, Model[i].Needs) << Model[i].Name;
    }
}

TEST(PathNeeds, EachPathNeedsWhatItsInstructionsNeed) {
    ExpectTheModel(GostPaths, GostModel);
    ExpectTheModel(StreebogPaths, StreebogModel);
}

} // namespace
