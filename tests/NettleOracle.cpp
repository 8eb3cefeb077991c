#include "NettleOracle.h"

#include <nettle/gosthash94.h>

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
