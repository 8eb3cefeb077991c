// Every code path of the step function, on this CPU, against the reference
// path and the known digests.

#include "FloatingPoint.h"
#include "KnownDigests.h"
#include "PathModel.h"
#include "PathTest.h"
#include "TestBytes.h"
#if defined(KORVEX_HAVE_X86_PATHS)
#include "GostPsiProducts.h"
#include "GostPsiSequence.h"
#endif

#include <cstdlib>
#include <random>

namespace {

// The names of the table's paths that this CPU runs, as the engine reads it.
std::vector<std::string> NamesThisCpuRuns() {
    std::vector<std::string> Names;
    for (const GostPath& Path : GostPaths)
        if (ThisCpuRuns(Path.Needs)) Names.push_back(Path.Name);
    return Names;
}

TEST(GostDispatcher, ThisCpuGetsTheBestPathsItHasTheFeaturesFor) {
    const std::vector<std::string> Runnable = NamesThisCpuRuns();
    EXPECT_EQ(Runnable, RunnableNames(GostModel, FeaturesOfThisCpu()));
    // Run under an emulated CPU model, the test is told which path is its best.
    if (const char* Best = std::getenv("KORVEX_BEST_PATH")) {
        EXPECT_EQ(Runnable.back(), Best) << "the best path for this CPU model";
    }
    GostContext Ctx;
    GostReset(Ctx);
    const GostPath* Chosen = nullptr;
    for (const GostPath& Path : GostPaths)
        if (Path.Run == Ctx.Run) Chosen = &Path;
    ASSERT_NE(Chosen, nullptr);
    EXPECT_EQ(Chosen->Name, Runnable.back()) << "a context does not take the fastest path";
    // This CPU's fastest path passes the check.
    EXPECT_STREQ(GostPaths[GostPathChoice().Taken].Name, Chosen->Name);
    EXPECT_FALSE(GostPathChoice().PassedOver) << "a path was passed over";
}

// Faults that a fast path could have where no test ran it, each in one kind
// of run only, after the reference path's run.
void WrongInSingleBlocks(Word256& H, Word256* Sum, const std::uint8_t* Blocks, std::size_t Count) {
    GostRunReference(H, Sum, Blocks, Count);
    if (Count == 1) H[0] ^= 1;
}
void WrongInLongerRuns(Word256& H, Word256* Sum, const std::uint8_t* Blocks, std::size_t Count) {
    GostRunReference(H, Sum, Blocks, Count);
    if (Count > 2) H[7] ^= 0x80000000;
}
void WrongInTheClosingSteps(Word256& H, Word256* Sum, const std::uint8_t* Blocks, std::size_t Count) {
    GostRunReference(H, Sum, Blocks, Count);
    if (!Sum) H[3] ^= 1u << 9;
}
void WrongInTheSum(Word256& H, Word256* Sum, const std::uint8_t* Blocks, std::size_t Count) {
    GostRunReference(H, Sum, Blocks, Count);
    if (Sum && Count) (*Sum)[5] ^= 1;
}
void WrongWhenMisaligned(Word256& H, Word256* Sum, const std::uint8_t* Blocks, std::size_t Count) {
    GostRunReference(H, Sum, Blocks, Count);
    if (reinterpret_cast<std::uintptr_t>(Blocks) % 4) H[1] ^= 2;
}

// Tables for the choice alone: none of these paths is in the engine's.
constexpr GostPath FastestWrong[] = {
    {"reference", GostRunReference, 0},
    {"interleaved", GostRunInterleaved, 0},
    {"wrong in single blocks", WrongInSingleBlocks, 0},
    {"wrong in longer runs", WrongInLongerRuns, 0},
    {"wrong in the closing steps", WrongInTheClosingSteps, 0},
    {"wrong in the sum", WrongInTheSum, 0},
    {"wrong when misaligned", WrongWhenMisaligned, 0},
};
constexpr GostPath OnlyASlowerOneWrong[] = {
    {"reference", GostRunReference, 0},
    {"wrong in the closing steps", WrongInTheClosingSteps, 0},
    {"interleaved", GostRunInterleaved, 0},
};
constexpr GostPath AllButTheFirstWrong[] = {
    {"reference", GostRunReference, 0},
    {"wrong in the sum", WrongInTheSum, 0},
    {"wrong in longer runs", WrongInLongerRuns, 0},
};

template <const auto& Table> void ExpectTheChoice(const char* Taken, bool PassedOver) {
    const PathChoice Choice = ChoosePathOf<Table, GostRunPassesTheCheck>();
    ASSERT_LT(Choice.Taken, std::size(Table));
    EXPECT_STREQ(Table[Choice.Taken].Name, Taken);
    EXPECT_EQ(Choice.PassedOver, PassedOver) << Taken;
    for (const auto& [Message, Expected] : TestSetDigests)
        EXPECT_EQ(GostDigestWith(Table[Choice.Taken].Run, Message), Expected) << Taken;
}

TEST(GostDispatcher, PassesOverFastPathsThatGiveAWrongDigest) {
    ExpectTheChoice<FastestWrong>("interleaved", true);
    ExpectTheChoice<OnlyASlowerOneWrong>("interleaved", false);
    ExpectTheChoice<AllButTheFirstWrong>("reference", true);
}

// The check hashes a message, so a choice made more than once a process
// would cost every small file.
unsigned Checks = 0;
bool CountedPasses(GostRunFunction Run) {
    ++Checks;
    return GostRunPassesTheCheck(Run);
}

TEST(GostDispatcher, ChoosesOnceAProcess) {
    for (int Call = 0; Call < 100; ++Call) {
        const PathChoice Choice = KeptPathOf<FastestWrong, CountedPasses>();
        EXPECT_STREQ(FastestWrong[Choice.Taken].Name, "interleaved");
        EXPECT_TRUE(Choice.PassedOver);
    }
    EXPECT_EQ(Checks, std::size(FastestWrong) - 1);
}

class GostOnEveryPath : public GostPathTest {};
KORVEX_INSTANTIATE_FOR_EVERY_PATH(GostOnEveryPath, GostPaths);

TEST_P(GostOnEveryPath, StepAgreesWithTheReferenceOnRandomValues) {
    std::mt19937 Generator(99);
    for (int Trial = 0; Trial < 2000; ++Trial) {
        Word256 H, M;
        for (auto& Word : H) Word = Generator();
        for (auto& Word : M) Word = Trial % 7 == 0 ? 0xFFFFFFFF : Generator();
        Word256 Expected = H, Actual = H;
        GostCompress(Expected, M);
        std::uint8_t Block[32];
        for (int i = 0; i < 32; ++i) Block[i] = std::uint8_t(M[i / 4] >> (8 * (i % 4)));
        GetParam().Run(Actual, nullptr, Block, 1);
        ASSERT_EQ(Actual, Expected) << "trial " << Trial;
    }
}

// After a path, floating point as a 32-bit caller does it still works.
TEST_P(GostOnEveryPath, LeavesFloatingPointWorking) {
    ASSERT_EQ(Digest(std::string(1000, 'x')).size(), 64u);
    EXPECT_TRUE(X87ArithmeticWorks());
}

// The sum as 32-bit additions with carries, and the reference step block by block.
void ReferenceRun(Word256& H, Word256* Sum, const std::uint8_t* Bytes, std::size_t Count) {
    for (std::size_t Block = 0; Block < Count; ++Block, Bytes += 32) {
        Word256 M;
        for (int i = 0; i < 8; ++i)
            M[i] = std::uint32_t(Bytes[4 * i]) | std::uint32_t(Bytes[4 * i + 1]) << 8 |
                   std::uint32_t(Bytes[4 * i + 2]) << 16 | std::uint32_t(Bytes[4 * i + 3]) << 24;
        if (Sum) {
            std::uint64_t Carry = 0;
            for (int i = 0; i < 8; ++i) {
                Carry += std::uint64_t((*Sum)[i]) + M[i];
                (*Sum)[i] = std::uint32_t(Carry);
                Carry >>= 32;
            }
        }
        GostCompress(H, M);
    }
}

TEST_P(GostOnEveryPath, RunsOfBlocksAgreeWithTheReferenceAtAnyAlignment) {
    std::mt19937 Generator(7);
    const auto Bytes = PseudoRandomBytes(32 * 40 + 3, 11);
    for (std::size_t Count : {0, 1, 2, 3, 40})
        for (std::size_t Offset : {0, 1, 3}) {
            Word256 H, Sum;
            for (auto& Word : H) Word = Generator();
            // All-ones words, so that carries ripple through the sum.
            for (std::size_t i = 0; i < 8; ++i) Sum[i] = i % 3 == 0 ? Generator() : 0xFFFFFFFF;
            Word256 ExpectedH = H, ExpectedSum = Sum, BareH = H;
            ReferenceRun(ExpectedH, &ExpectedSum, Bytes.data() + Offset, Count);
            GetParam().Run(H, &Sum, Bytes.data() + Offset, Count);
            EXPECT_EQ(H, ExpectedH) << Count << " blocks at offset " << Offset;
            EXPECT_EQ(Sum, ExpectedSum) << Count << " blocks at offset " << Offset;
            GetParam().Run(BareH, nullptr, Bytes.data() + Offset, Count);
            EXPECT_EQ(BareH, ExpectedH) << Count << " blocks at offset " << Offset << ", no sum";
        }
}

TEST_P(GostOnEveryPath, KnownDigestsOfTestParameterSet) {
    for (const auto& [Message, Expected] : TestSetDigests)
        EXPECT_EQ(Digest(Message), Expected) << '"' << Message.substr(0, 60) << '"';
    for (const auto& Vector : FileVectors)
        EXPECT_EQ(Digest(AsText(FileVectorBytes(Vector))), Vector.Digest) << Vector.Size << " bytes";
}

// x^N modulo psi's polynomial, against the windows' exponents: both sides
// times x^16, so that every exponent is whole.
TEST(PsiSequence, SumToTheirPowerModuloThePolynomial) {
    constexpr std::uint32_t Polynomial = 0x1900F; // x^16 + x^15 + x^12 + x^3 + x^2 + x + 1
    const auto PowerOfX = [](int N) {
        std::uint32_t Power = 1;
        for (int i = 0; i < N; ++i) {
            Power <<= 1;
            if (Power & 0x10000) Power ^= Polynomial;
        }
        return Power;
    };
    const auto SumOfWindows = [&](const auto& Exponents) {
        std::uint32_t Sum = 0;
        for (int Exponent : Exponents) Sum ^= PowerOfX(Exponent + 16);
        return Sum;
    };
    EXPECT_EQ(SumOfWindows(Psi61Windows), PowerOfX(61 + 16));
    EXPECT_EQ(SumOfWindows(Psi74Windows), PowerOfX(74 + 16));
}

#if defined(KORVEX_HAVE_X86_PATHS)
// psi by its definition: the words move down one, and the new top one is
// the xor of words 0, 1, 2, 3, 12 and 15.
Word256 PsiTimes(Word256 Value, int Times) {
    for (int t = 0; t < Times; ++t) {
        std::uint16_t Words[16];
        for (int i = 0; i < 16; ++i) Words[i] = std::uint16_t(Value[i / 2] >> (16 * (i % 2)));
        const std::uint16_t Top = Words[0] ^ Words[1] ^ Words[2] ^ Words[3] ^ Words[12] ^ Words[15];
        for (int i = 0; i < 15; ++i) Words[i] = Words[i + 1];
        Words[15] = Top;
        for (int i = 0; i < 8; ++i) Value[i] = Words[2 * i] | std::uint32_t(Words[2 * i + 1]) << 16;
    }
    return Value;
}

constexpr int MixingPowers[] = {1, 13, 61, 74};

struct PsiForms {
    Word256 Products[4], Windows[4];
    // psi^74 as the sum of its two parts, the soon and the late.
    Word256 Parts74;
};

template <typename Mixing, std::size_t... I>
__attribute__((target("ssse3"))) void PowersOf(const Halves& In, Word256* Out, std::index_sequence<I...>) {
    (StoreHalves(Mixing::template Power<MixingPowers[I]>(In), Out[I]), ...);
}

// psi, psi^13, psi^61 and psi^74 of Value in both of the x86 paths' forms,
// and psi^74 in the parts that the x86-64 run takes.
__attribute__((target("ssse3"))) PsiForms ComputePsiForms(const Word256& Value) {
    PsiForms Forms;
    PowersOf<MaskedProducts>(LoadHalves(Value), Forms.Products, std::make_index_sequence<4>{});
    PowersOf<SequenceWindows>(LoadHalves(Value), Forms.Windows, std::make_index_sequence<4>{});
    const SequenceWindows::SplitPower Parts = SequenceWindows::Power74Parts(LoadHalves(Value));
    StoreHalves(Xor(Parts.Soon, Parts.Late), Forms.Parts74);
    return Forms;
}

TEST(PsiSequence, PowersAgreeWithTheDefinitionAndTheProducts) {
    if (!(FeaturesOfThisCpu() & CpuSsse3)) GTEST_SKIP() << "this CPU has no SSSE3";
    std::mt19937 Generator(61);
    for (int Trial = 0; Trial < 2000; ++Trial) {
        Word256 Value;
        for (auto& Word : Value) Word = Trial < 16 ? 1u << (2 * Trial) : Generator();
        const PsiForms Forms = ComputePsiForms(Value);
        for (int i = 0; i < 4; ++i) {
            const Word256 Expected = PsiTimes(Value, MixingPowers[i]);
            ASSERT_EQ(Forms.Products[i], Expected) << "product, psi^" << MixingPowers[i] << ", trial " << Trial;
            ASSERT_EQ(Forms.Windows[i], Expected) << "windows, psi^" << MixingPowers[i] << ", trial " << Trial;
        }
        ASSERT_EQ(Forms.Parts74, PsiTimes(Value, 74)) << "parts, psi^74, trial " << Trial;
    }
}
#endif

} // namespace
