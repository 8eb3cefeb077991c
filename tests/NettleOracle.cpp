#include "NettleOracle.h"

#include <nettle/gosthash94.h>

#include <random>

std::string NettleDigest(std::string_view Bytes) {
    gosthash94_ctx Ctx;
    gosthash94_init(&Ctx);
    gosthash94_update(&Ctx, Bytes.size(), reinterpret_cast<const std::uint8_t*>(Bytes.data()));
    std::uint8_t Digest[GOSTHASH94_DIGEST_SIZE];
    gosthash94_digest(&Ctx, sizeof Digest, Digest);
    static constexpr char Hex[] = "0123456789abcdef";
    std::string Text;
    for (std::uint8_t Byte : Digest) {
        Text += Hex[Byte >> 4];
        Text += Hex[Byte & 15];
    }
    return Text;
}

std::vector<std::uint8_t> PseudoRandomBytes(std::size_t Count, std::uint32_t Seed) {
    std::mt19937 Generator(Seed);
    std::vector<std::uint8_t> Bytes(Count);
    for (auto& Byte : Bytes) Byte = static_cast<std::uint8_t>(Generator());
    return Bytes;
}
