#include "NettleOracle.h"

#include <nettle/gosthash94.h>

namespace {

template <typename Context>
std::string DigestWith(std::string_view Bytes, void (*Init)(Context*),
                       void (*Update)(Context*, std::size_t, const std::uint8_t*),
                       void (*Final)(Context*, std::size_t, std::uint8_t*)) {
    Context Ctx;
    Init(&Ctx);
    Update(&Ctx, Bytes.size(), reinterpret_cast<const std::uint8_t*>(Bytes.data()));
    std::uint8_t Digest[GOSTHASH94_DIGEST_SIZE];
    Final(&Ctx, sizeof Digest, Digest);
    static constexpr char Hex[] = "0123456789abcdef";
    std::string Text;
    for (std::uint8_t Byte : Digest) {
        Text += Hex[Byte >> 4];
        Text += Hex[Byte & 15];
    }
    return Text;
}

} // namespace

std::string NettleDigest(std::string_view Bytes) {
    return DigestWith<gosthash94_ctx>(Bytes, gosthash94_init, gosthash94_update, gosthash94_digest);
}

std::string NettleCryptoProDigest(std::string_view Bytes) {
    return DigestWith<gosthash94cp_ctx>(Bytes, gosthash94cp_init, gosthash94cp_update, gosthash94cp_digest);
}
