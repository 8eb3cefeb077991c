#pragma once

// Runs a test once for each code path in an engine's table, skipped where
// this CPU lacks what the path needs: one fixture for both engines, with one
// way of feeding a message in pieces.

#include "GostPaths.h"
#include "InPieces.h"
#include "StreebogPaths.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <ostream>
#include <random>
#include <string>
#include <string_view>
#include <vector>

// What this CPU has, read apart from the engines: CpuFeature bits.
unsigned FeaturesOfThisCpu();
// Skips the running test where this CPU lacks what the path Name needs.
void SkipUnlessThisCpuHas(unsigned Needs, const char* Name);

template <typename Path> class PathTest : public testing::TestWithParam<Path> {
protected:
    void SetUp() override { SkipUnlessThisCpuHas(this->GetParam().Needs, this->GetParam().Name); }
};

class GostPathTest : public PathTest<GostPath> {
protected:
    std::string DigestInPieces(std::string_view Message, const std::vector<std::uint32_t>& Pieces) const {
        return GostDigestWith(GetParam().Run, Message, Pieces);
    }
    std::string Digest(std::string_view Message) const { return DigestInPieces(Message, {}); }
};

class StreebogPathTest : public PathTest<StreebogPath> {
protected:
    std::string Digest(std::string_view Message, unsigned Bits, const std::vector<std::uint32_t>& Pieces = {}) const {
        return StreebogDigestWith(GetParam().Run, Message, Bits, Pieces);
    }
};

// A path's name as a test name, which takes no dash.
std::string TestNameOf(const char* PathName);

// Names the path in test output instead of dumping its bytes.
template <typename Run> void PrintTo(const CodePath<Run>& Path, std::ostream* Out) { *Out << Path.Name; }

#define KORVEX_INSTANTIATE_FOR_EVERY_PATH(Suite, Table)                                                                \
    INSTANTIATE_TEST_SUITE_P(Paths, Suite, testing::ValuesIn(Table),                                                   \
                             [](const auto& Info) { return TestNameOf(Info.param.Name); })
