#pragma once

// Runs a test once for each code path of the Streebog engine that the build
// has, skipped where this CPU lacks its features.

#include "CompressPathTest.h"
#include "StreebogPaths.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

class StreebogPathTest : public testing::TestWithParam<StreebogPath> {
protected:
    void SetUp() override { SkipUnlessThisCpuHas(GetParam().Needs, GetParam().Name); }

    // The digest text of Message fed in the given piece lengths, then the rest.
    std::string Digest(std::string_view Message, unsigned Bits, const std::vector<std::uint32_t>& Pieces = {}) const {
        StreebogContext Ctx;
        StreebogReset(Ctx, Bits);
        std::size_t At = 0;
        for (std::uint32_t Piece : Pieces) {
            StreebogUpdateUsing(Ctx, Message.data() + At, Piece, GetParam().Run);
            At += Piece;
        }
        StreebogUpdateUsing(Ctx, Message.data() + At, std::uint32_t(Message.size() - At), GetParam().Run);
        const StreebogText Text = StreebogFinalUsing(Ctx, GetParam().Run);
        return {Text.Chars.data(), Text.Length};
    }
};

// The path's name as a test name, which takes no dash.
inline std::string StreebogPathTestName(const testing::TestParamInfo<StreebogPath>& Info) {
    std::string Name = Info.param.Name;
    for (char& C : Name)
        if (C == '-') C = '_';
    return Name;
}

#define INSTANTIATE_FOR_EVERY_STREEBOG_PATH(Suite)                                                                     \
    INSTANTIATE_TEST_SUITE_P(Paths, Suite, testing::ValuesIn(StreebogPaths), StreebogPathTestName)
