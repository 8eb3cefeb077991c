#pragma once

// A message fed to an engine in pieces, through a path named by its run: the
// one way the tests and the fuzzer do it.

#include "GostBlocks.h"
#include "StreebogBlocks.h"

#include <cstdint>
#include <random>
#include <string>
#include <string_view>
#include <vector>

// Random piece lengths, each below Most, that add up to Length.
std::vector<std::uint32_t> RandomPieces(std::size_t Length, std::uint32_t Most, std::mt19937& Generator);

// The digest text of Message through Run, fed in the given piece lengths and then the rest.
std::string GostDigestWith(GostRunFunction Run, std::string_view Message,
                           const std::vector<std::uint32_t>& Pieces = {});
std::string StreebogDigestWith(StreebogRunFunction Run, std::string_view Message, unsigned Bits,
                               const std::vector<std::uint32_t>& Pieces = {});
