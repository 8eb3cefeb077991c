#pragma once

// Runs a test once for each code path of the Streebog engine that the build
// has, skipped where this CPU lacks its features.

#include "CompressPathTest.h"
#include "StreebogPaths.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <string_view>
#include <vector>

// The digest text of Message through Run, fed in the given piece lengths, then the rest.
inline std::string StreebogDigestWith(StreebogRunFunction Run, std::string_view Message, unsigned Bits,
                                      const std::vector<std::uint32_t>& Pieces = {}) {
    StreebogContext Ctx;
    StreebogReset(Ctx, Bits);
    std::size_t At = 0;
    for (std::uint32_t Piece : Pieces) {
        StreebogUpdateUsing(Ctx, Message.data() + At, Piece, Run);
        At += Piece;
    }
    StreebogUpdateUsing(Ctx, Message.data() + At, std::uint32_t(Message.size() - At), Run);
    const StreebogText Text = StreebogFinalUsing(Ctx, Run);
    return {Text.Chars.data(), Text.Length};
}

class StreebogPathTest : public testing::TestWithParam<StreebogPath> {
protected:
    void SetUp() override { SkipUnlessThisCpuHas(GetParam().Needs, GetParam().Name); }

    std::string Digest(std::string_view Message, unsigned Bits, const std::vector<std::uint32_t>& Pieces = {}) const {
        return StreebogDigestWith(GetParam().Run, Message, Bits, Pieces);
    }
};

// Names the path in test output instead of dumping its bytes.
inline void PrintTo(const StreebogPath& Path, std::ostream* Out) { *Out << Path.Name; }

#define INSTANTIATE_FOR_EVERY_STREEBOG_PATH(Suite)                                                                     \
    INSTANTIATE_TEST_SUITE_P(                                                                                          \
        Paths, Suite, testing::ValuesIn(StreebogPaths),                                                                \
        [](const testing::TestParamInfo<StreebogPath>& Info) { return TestNameOf(Info.param.Name); })
