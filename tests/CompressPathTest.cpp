/*
 * Drives one compression path at a time for the parameterised tests: a message goes through a
 * fresh context in chosen pieces, with the parameter's run function used for both the updates and
 * the final step. Before each test the path's needs are held against features asked of the
 * compiler's built-in checks, so an error in the engine's own reader cannot decide what is tested
 * here.
 */
#include "CompressPathTest.h"

#include <algorithm>

std::string CompressPathTest::DigestInPieces(std::string_view Message, const std::vector<std::uint32_t>& Pieces) const {
    GostContext Ctx;
    GostReset(Ctx);
    std::size_t At = 0;
    for (std::uint32_t Piece : Pieces) {
        GostUpdateUsing(Ctx, Message.data() + At, Piece, GetParam().Run);
        At += Piece;
    }
    // The pieces may not exceed the message, or this length would wrap: 10 bytes with pieces 3 and
    // 4 leave 3.
    GostUpdateUsing(Ctx, Message.data() + At, std::uint32_t(Message.size() - At), GetParam().Run);
    const DigestText Text = GostFinalUsing(Ctx, GetParam().Run);
    return {Text.begin(), Text.end()};
}

unsigned FeaturesOfThisCpu() {
    unsigned Features = 0;
#if defined(GOST_HAVE_X86_PATHS)
    __builtin_cpu_init();
    if (__builtin_cpu_supports("mmx")) Features |= CpuMmx;
    if (__builtin_cpu_supports("sse2")) Features |= CpuSse2;
    if (__builtin_cpu_supports("ssse3")) Features |= CpuSsse3;
    if (__builtin_cpu_supports("avx")) Features |= CpuAvx;
    if (__builtin_cpu_supports("bmi")) Features |= CpuBmi1;
    // One bit stands for three CPU features, so all three must be present.
    if (__builtin_cpu_supports("avx512f") && __builtin_cpu_supports("avx512bw") && __builtin_cpu_supports("avx512vbmi"))
        Features |= CpuAvx512Vbmi;
    if (__builtin_cpu_supports("gfni")) Features |= CpuGfni;
#endif
    return Features;
}

void SkipUnlessThisCpuHas(unsigned Needs, const char* Name) {
    // The skip returns from this helper only; gtest then leaves out the test body because SetUp
    // was marked skipped.
    if (Needs & ~FeaturesOfThisCpu()) GTEST_SKIP() << "this CPU cannot run the " << Name << " path";
}

void CompressPathTest::SetUp() { SkipUnlessThisCpuHas(GetParam().Needs, GetParam().Name); }

std::vector<CompressPath> AsVector(const CompressPaths& Paths) { return {Paths.Paths, Paths.Paths + Paths.Count}; }

std::string TestNameOf(const char* PathName) {
    std::string Name = PathName;
    std::replace(Name.begin(), Name.end(), '-', '_');
    return Name;
}

std::string PathTestName(const testing::TestParamInfo<CompressPath>& Info) { return TestNameOf(Info.param.Name); }

void PrintTo(const CompressPath& Path, std::ostream* Out) { *Out << Path.Name; }
