#include "TestBytes.h"

#include <random>

std::vector<std::uint8_t> PseudoRandomBytes(std::size_t Count, std::uint32_t Seed) {
    std::mt19937 Generator(Seed);
    std::vector<std::uint8_t> Bytes(Count);
    for (auto& Byte : Bytes) Byte = static_cast<std::uint8_t>(Generator());
    return Bytes;
}
