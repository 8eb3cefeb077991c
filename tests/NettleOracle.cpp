/*
 * Computes reference digests with nettle, so that tests can compare the engines with an
 * independent implementation. The three public functions choose a context type and its init,
 * update and digest functions, and one template runs them in that order over the whole input and
 * spells the result in lower-case hex.
 */
#include "NettleOracle.h"

#include <nettle/gosthash94.h>
#include <nettle/streebog.h>

namespace {

// Size must be the full digest length of the chosen algorithm. The default serves both gosthash94
// variants, and the Streebog calls pass their own.
template <typename Context, std::size_t Size = GOSTHASH94_DIGEST_SIZE>
std::string DigestWith(std::string_view Bytes, void (*Init)(Context*),
                       void (*Update)(Context*, std::size_t, const std::uint8_t*),
                       void (*Final)(Context*, std::size_t, std::uint8_t*)) {
    Context Ctx;
    Init(&Ctx);
    Update(&Ctx, Bytes.size(), reinterpret_cast<const std::uint8_t*>(Bytes.data()));
    std::uint8_t Digest[Size];
    Final(&Ctx, sizeof Digest, Digest);
    static constexpr char Hex[] = "0123456789abcdef";
    std::string Text;
    for (std::uint8_t Byte : Digest) {
        // High half first: a byte 0x3f becomes "3f".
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

std::string NettleStreebogDigest(std::string_view Bytes, unsigned Bits) {
    // Any Bits other than 256 gives the 512-bit digest.
    if (Bits == 256)
        return DigestWith<streebog256_ctx, STREEBOG256_DIGEST_SIZE>(Bytes, streebog256_init, streebog256_update,
                                                                    streebog256_digest);
    return DigestWith<streebog512_ctx, STREEBOG512_DIGEST_SIZE>(Bytes, streebog512_init, streebog512_update,
                                                                streebog512_digest);
}
