// Every code path of the step function, on this CPU, against the reference
// path and the known digests.

#include "CompressPathTest.h"
#include "TestBytes.h"

#include <random>

namespace {

// Names are compared in order, because the check below takes the last path as the fastest. A CPU
// without some feature fails here, so that skipped paths cannot pass for tested ones.
TEST(CompressPaths, ThisCpuRunsEveryPathItWasBuiltWith) {
    std::vector<std::string> Names;
    for (const auto& Path : PathsOfThisCpu()) Names.push_back(Path.Name);
    std::vector<std::string> Expected = {"reference", "interleaved"};
#if defined(__x86_64__)
    Expected.insert(Expected.end(), {"sse2", "avx-bmi"});
#elif defined(__i386__)
    Expected.insert(Expected.end(), {"sse2", "avx"});
#endif
    EXPECT_EQ(Names, Expected) << "a path was not built, or this CPU lacks its features";
    GostContext Ctx;
    GostReset(Ctx);
    // The reset has to pick the list's last entry, compared by function, not by name.
    EXPECT_EQ(Ctx.Step, PathsOfThisCpu().back().Compress) << "the fastest path is not the one in use";
}

class GostPaths : public CompressPathTest {};
INSTANTIATE_FOR_EVERY_PATH(GostPaths);

TEST_P(GostPaths, StepAgreesWithTheReferenceOnRandomValues) {
    // The fixed seed gives the same values on every run, so a reported trial number can be
    // reproduced.
    std::mt19937 Generator(99);
    for (int Trial = 0; Trial < 2000; ++Trial) {
        Word256 H, M;
        for (auto& Word : H) Word = Generator();
        // Trials 0, 7, 14 and so on, 286 of the 2000, take a message of all ones, which random
        // words would practically never give.
        for (auto& Word : M) Word = Trial % 7 == 0 ? 0xFFFFFFFF : Generator();
        // Both calls update their state in place, so each starts from its own copy of H.
        Word256 Expected = H, Actual = H;
        GostCompress(Expected, M);
        GetParam().Compress(Actual, M);
        ASSERT_EQ(Actual, Expected) << "trial " << Trial;
    }
}

TEST_P(GostPaths, KnownDigestsOfTestParameterSet) {
    const std::pair<std::string_view, std::string_view> Vectors[] = {
        {"", "ce85b99cc46752fffee35cab9a7b0278abb4c2d2055cff685af4912c49490f8d"},
        {"This is message, length=32 bytes", "b1c466d37519b82e8319819ff32595e047a28cb6f83eff1c6916a815a637fffa"},
        {"Suppose the original message has length = 50 bytes",
         "471aba57a60a770d3a76130635c1fbea4ef14de51f78b4ae57dd893b62f55208"},
        {"abc", "f3134348c44fb1b2a277729e2285ebb5cb5e0f29c975bc753b70497c06a4d51d"},
    };
    // The lengths 0, 32, 50 and 3 cover an empty message, exactly one 256-bit block, a block with
    // 18 bytes left over, and a partial block alone.
    for (const auto& [Message, Expected] : Vectors) EXPECT_EQ(Digest(Message), Expected) << '"' << Message << '"';
    for (const auto& Vector : FileVectors)
        EXPECT_EQ(Digest(AsText(FileVectorBytes(Vector))), Vector.Digest) << Vector.Size << " bytes";
}

} // namespace
