#pragma once

// Published digests of GOST R 34.11-94, each with its source, for every C++
// test that needs one; known_digests.txt gives the shell tests theirs. Each
// was also checked against nettle's gosthash94 and gosthash94cp.

#include <string>
#include <string_view>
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

// GOST R 34.11-2012: RFC 6986's two examples and the common vectors, as
// nettle, libgcrypt and rhash print them (the standard prints them
// byte-reversed), 512-bit digest first.
struct StreebogKnownDigest {
    std::string Message;
    const char *Of512, *Of256;
};

// M1, and M2, Cyrillic text in Windows-1251.
inline const std::string StreebogExampleM1 = "012345678901234567890123456789012345678901234567890123456789012";
inline const std::string StreebogExampleM2 =
    "\xd1\xe5\x20\xe2\xe5\xf2\xf0\xe8\x2c\x20\xd1\xf2\xf0\xe8\xe1\xee\xe6\xe8\x20\xe2\xed\xf3\xf6\xe8"
    "\x2c\x20\xe2\xe5\xfe\xf2\xfa\x20\xf1\x20\xec\xee\xf0\xff\x20\xf1\xf2\xf0\xe5\xeb\xe0\xec\xe8\x20"
    "\xed\xe0\x20\xf5\xf0\xe0\xe1\xf0\xfb\xff\x20\xef\xeb\xfa\xea\xfb\x20\xc8\xe3\xee\xf0\xe5\xe2\xfb";

inline const std::vector<StreebogKnownDigest> StreebogDigests = {
    {"",
     "8e945da209aa869f0455928529bcae4679e9873ab707b55315f56ceb98bef0a7362f715528356ee83cda5f2aac4c6ad2ba3a715c1bcd8"
     "1cb8e9f90bf4c1c1a8a",
     "3f539a213e97c802cc229d474c6aa32a825a360b2a933a949fd925208d9ce1bb"},
    {"abc",
     "28156e28317da7c98f4fe2bed6b542d0dab85bb224445fcedaf75d46e26d7eb8d5997f3e0915dd6b7f0aab08d9c8beb0d8c64bae2ab8b"
     "3c8c6bc53b3bf0db728",
     "4e2919cf137ed41ec4fb6270c61826cc4fffb660341e0af3688cd0626d23b481"},
    {StreebogExampleM1,
     "1b54d01a4af5b9d5cc3d86d68d285462b19abc2475222f35c085122be4ba1ffa00ad30f8767b3a82384c6574f024c311e2a481332b08e"
     "f7f41797891c1646f48",
     "9d151eefd8590b89daa6ba6cb74af9275dd051026bb149a452fd84e5e57b5500"},
    {StreebogExampleM2,
     "1e88e62226bfca6f9994f1f2d51569e0daf8475a3b0fe61a5300eee46d961376035fe83549ada2b8620fcd7c496ce5b33f0cb9dddc2b6"
     "460143b03dabac9fb28",
     "9dd2fe4e90409e5da87f53976d7405b0c0cac628fc669a741d50063c557e8f50"},
    {"The quick brown fox jumps over the lazy dog",
     "d2b793a0bb6cb5904828b5b6dcfb443bb8f33efc06ad09368878ae4cdc8245b97e60802469bed1e7c21a64ff0b179a6a1e0bb74d92965"
     "450a0adab69162c00fe",
     "3e7dea7f2384b6c5a3d0e24aaa29c05e89ddd762145030ec22c71a6db8b2c1f4"},
    {std::string(64, 'a'),
     "613852076ca11156cf7d00f4feef0d5e3198e638f8e20eb02da2f5f7dca5b62dd9fb88e22e825f727ed6f25e4145dc868d0ef41e3e451"
     "e34b780e5547ade0d43",
     "c2ce0969b6e468445ecfaed89f614178f89cc37ab59523528a58745007f33ab2"},
    // The sum of this block and the padded one is 2^512: it wraps to 0.
    {std::string(64, '\xff'),
     "41629de677d7e8090c3cd70affe3300d1e1cfba2db97945ec37feb4e1375bc02a53f00370b7d715b07f37f93cac844efadbfd1b85f9dd"
     "ae3de9656c0e95affc7",
     "964a5ab60286f106288743e2fe1a422d160898ca1bd535e831aa500cfe34d7e8"},
    {std::string(128, '\xff'),
     "90a161d12ad309498d3fe5d48202d8a4e9c406d6a264aeab258ac5ecc37a7962aaf9587a5abb09b6bb81ec4b3752a3ff5a838ef175be5"
     "772056bc5fe54fcfc7e",
     "4749bfc37b7ddad7c745dc2da1fb22619f70154c064ae3b6cb34bc2b2c0827c1"},
    {std::string(1000000, 'a'),
     "d396a40b126b1f324465bfa7aa159859ab33fac02dcdd4515ad231206396a266d0102367e4c544ef47d2294064e1a25342d0cd25ae3d9"
     "04b45abb1425ae41095",
     "841af1a0b2f92a800fb1b7e4aabc8e48763153c448a0fc57c90ba830e130f152"},
};

// The digest of "abc" through the plug-in whose Init gives InitName, or null
// for a name that no plug-in gives.
inline const char* AbcDigestFor(std::string_view InitName) {
    if (InitName == "GOST") return AbcDigest;
    if (InitName == "GOST-CryptoPro") return CryptoProDigests[0].Digest;
    if (InitName == "GOST-2012-256") return StreebogDigests[1].Of256;
    if (InitName == "GOST-2012-512") return StreebogDigests[1].Of512;
    return nullptr;
}
