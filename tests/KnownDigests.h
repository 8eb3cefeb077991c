#pragma once

// Published digests of GOST R 34.11-94, each with its source, for every C++
// test that needs one; known_digests.txt gives the shell tests theirs. Each
// was also checked against nettle's gosthash94 and gosthash94cp.

#include <string>
#include <vector>

struct KnownDigest {
    std::string Message;
    const char* Digest;
};

// The test parameter set.
inline constexpr char EmptyDigest[] = "ce85b99cc46752fffee35cab9a7b0278abb4c2d2055cff685af4912c49490f8d";
inline constexpr char AbcDigest[] = "f3134348c44fb1b2a277729e2285ebb5cb5e0f29c975bc753b70497c06a4d51d";

inline const std::vector<KnownDigest> TestSetDigests = {
    // The standard's two worked examples (GOST R 34.11-94, appendix A).
    {"This is message, length=32 bytes", "b1c466d37519b82e8319819ff32595e047a28cb6f83eff1c6916a815a637fffa"},
    {"Suppose the original message has length = 50 bytes",
     "471aba57a60a770d3a76130635c1fbea4ef14de51f78b4ae57dd893b62f55208"},
    // The common test vectors of the hash, as its references publish them.
    {"", EmptyDigest},
    {"abc", AbcDigest},
    // Sums that carry through many words: a carry dropped in a run shows.
    {std::string(128, 'U'), "53a3a3ed25180cef0c1d85a074273e551c25660a87062a52d926a9e8fe5733a4"},
    {std::string(1000000, 'a'), "5c00ccc2734cdd3332d3d4749576e3c1a7dbaf0e7ea74e9fa602413c90a129fa"},
};

// The CryptoPro parameter set (RFC 4357's boxes), the same common vectors.
inline constexpr char CryptoProEmptyDigest[] = "981e5f3ca30c841487830f84fb433e13ac1101569b9c13584ac483234cd656c0";

inline const std::vector<KnownDigest> CryptoProDigests = {
    {"abc", "b285056dbf18d7392d7677369524dd14747459ed8143997e163b2986f92fd42c"},
    {"message digest", "bc6041dd2aa401ebfa6e9886734174febdb4729aa972d60f549ac39b29721ba0"},
    {"The quick brown fox jumps over the lazy dog", "9004294a361a508c586fe53d1f1b02746765e71b765472786e4770d565830a76"},
    {std::string(1000000, 'a'), "8693287aa62f9478f7cb312ec0866b6c4e4a0f11160441e8f4ffcd2715dd554f"},
};
