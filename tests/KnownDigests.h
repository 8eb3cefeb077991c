#pragma once

// The known digests of known_digests.txt, built into the tests, and the
// tables that the tests take from them. Each is written there once, with its
// source.

#include "KnownRows.h"

#include <string>
#include <string_view>
#include <vector>

// The rows of the file as it stood when the tests were configured.
const std::vector<KnownRow>& KnownRows();

// The digest of Message, spelled as the file spells it, through the plug-in
// whose Init gives InitName, or null where the file has none.
const char* KnownDigestOf(std::string_view InitName, std::string_view Message);

// The message of the first row from Source.
std::string MessageFrom(std::string_view Source);

struct KnownDigest {
    std::string Message;
    const char* Digest;
};

// The published digests of the plug-in whose Init gives InitName, in the
// file's order.
std::vector<KnownDigest> PublishedDigests(std::string_view InitName);

// The test parameter set.
inline const char* const EmptyDigest = KnownDigestOf("GOST", "\"\"");
inline const char* const AbcDigest = KnownDigestOf("GOST", "\"abc\"");
inline const std::vector<KnownDigest> TestSetDigests = PublishedDigests("GOST");

// Digests but the empty message's.
std::vector<KnownDigest> WithoutEmpty(std::vector<KnownDigest> Digests);

// The CryptoPro parameter set, the empty message apart.
inline const char* const CryptoProEmptyDigest = KnownDigestOf("GOST-CryptoPro", "\"\"");
inline const std::vector<KnownDigest> CryptoProDigests = WithoutEmpty(PublishedDigests("GOST-CryptoPro"));

// GOST R 34.11-2012, both digests of each message, 512-bit first.
struct StreebogKnownDigest {
    std::string Message;
    const char *Of512, *Of256;
};

inline const std::string StreebogExampleM1 = MessageFrom("RFC 6986, example M1");
inline const std::string StreebogExampleM2 = MessageFrom("RFC 6986, example M2");
std::vector<StreebogKnownDigest> StreebogPublishedDigests();
inline const std::vector<StreebogKnownDigest> StreebogDigests = StreebogPublishedDigests();

// The digest of "abc" through the plug-in whose Init gives InitName, or null
// for a name that no plug-in gives.
inline const char* AbcDigestFor(std::string_view InitName) { return KnownDigestOf(InitName, "\"abc\""); }

// The file of the large-file tests: "sparse-head", zeros, and "tail!" at 4 GiB.
inline constexpr char SparseFileMessage[] = "\"sparse-head\" + hex(00) * 4294967285 + \"tail!\"";
