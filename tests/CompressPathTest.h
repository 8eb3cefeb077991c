#pragma once

// Runs a test once for each code path of the step function that this CPU has.

#include "GostBlocks.h"
#include "GostPaths.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <string_view>
#include <vector>

// What this CPU has, read apart from the engine: CpuFeature bits.
unsigned FeaturesOfThisCpu();
// Skips the running test where this CPU lacks what the path Name needs.
void SkipUnlessThisCpuHas(unsigned Needs, const char* Name);

// Each path of the build; one that this CPU cannot run is skipped.
class CompressPathTest : public testing::TestWithParam<CompressPath> {
protected:
    void SetUp() override;
    // The digest with this path, the message fed in the given piece lengths and then the rest.
    std::string DigestInPieces(std::string_view Message, const std::vector<std::uint32_t>& Pieces) const;
    std::string Digest(std::string_view Message) const { return DigestInPieces(Message, {}); }
};

std::vector<CompressPath> AsVector(const CompressPaths& Paths);
// A path's name as a test name, which takes no dash.
std::string TestNameOf(const char* PathName);
std::string PathTestName(const testing::TestParamInfo<CompressPath>& Info);

// Names the path in test output instead of dumping its bytes.
void PrintTo(const CompressPath& Path, std::ostream* Out);

#define INSTANTIATE_FOR_EVERY_PATH(Suite)                                                                              \
    INSTANTIATE_TEST_SUITE_P(Paths, Suite, testing::ValuesIn(AsVector(BuiltCompressPaths())), PathTestName)
