/*
 * Computes digests with nettle and spells them as lowercase hex. NettleHashOf picks a hash
 * description by name, and NettleDigestWith runs its init, update and digest in that order.
 */
#include "NettleOracle.h"

#include <nettle/nettle-meta.h>

#include <vector>

const nettle_hash* NettleHashOf(std::string_view Algorithm) {
    if (Algorithm == "gost94/Test") return &nettle_gosthash94;
    if (Algorithm == "gost94/CryptoPro") return &nettle_gosthash94cp;
    if (Algorithm == "streebog/256") return &nettle_streebog256;
    if (Algorithm == "streebog/512") return &nettle_streebog512;
    return nullptr;
}

std::string HexOf(const std::uint8_t* Bytes, std::size_t Count) {
    static constexpr char Hex[] = "0123456789abcdef";
    std::string Text;
    // The high half goes first, so 0x3a becomes "3a".
    for (std::size_t i = 0; i < Count; ++i) Text += {Hex[Bytes[i] >> 4], Hex[Bytes[i] & 15]};
    return Text;
}

std::string NettleDigestWith(const nettle_hash& Hash, std::string_view Bytes) {
    // The sizes come from the description, so one function serves hashes of different state and
    // digest lengths.
    std::vector<std::uint8_t> Context(Hash.context_size), Digest(Hash.digest_size);
    Hash.init(Context.data());
    Hash.update(Context.data(), Bytes.size(), reinterpret_cast<const std::uint8_t*>(Bytes.data()));
    Hash.digest(Context.data(), Digest.size(), Digest.data());
    return HexOf(Digest.data(), Digest.size());
}
