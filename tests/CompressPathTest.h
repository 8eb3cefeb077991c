#pragma once

// Runs a test once for each code path of the step function that this CPU has.

#include "GostSteps.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <string_view>
#include <vector>

class CompressPathTest : public testing::TestWithParam<CompressPath> {
protected:
    // The digest with this path, the message fed in the given piece lengths and then the rest.
    std::string DigestInPieces(std::string_view Message, const std::vector<std::uint32_t>& Pieces) const;
    std::string Digest(std::string_view Message) const { return DigestInPieces(Message, {}); }
};

std::vector<CompressPath> PathsOfThisCpu();
std::string PathTestName(const testing::TestParamInfo<CompressPath>& Info);

// Names the path in test output instead of dumping its bytes.
void PrintTo(const CompressPath& Path, std::ostream* Out);

#define INSTANTIATE_FOR_EVERY_PATH(Suite) \
    INSTANTIATE_TEST_SUITE_P(Paths, Suite, testing::ValuesIn(PathsOfThisCpu()), PathTestName)
