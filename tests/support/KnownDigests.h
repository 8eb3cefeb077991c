#pragma once

// The known digests of known_digests.txt, built into the tests, and the
// tables that the tests take from them. Each is written there once, with its
// source.

#include "KnownRows.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// The rows of the file as it stood when the tests were configured.
const std::vector<KnownRow>& KnownRows();

// The digest of Message, spelled as the file spells it, by Algorithm (a row's
// engine/set of the family's table), or null where the file has none.
const char* KnownDigestOf(std::string_view Algorithm, std::string_view Message);
// The same as text to compare with, which says that the file lacks the row
// where it does, so that a missing row fails a test instead of crashing it.
std::string ExpectedDigestOf(std::string_view Algorithm, std::string_view Message);

// The message of the first row from Source.
std::string MessageFrom(std::string_view Source);

struct KnownDigest {
    std::string Message;
    const char* Digest;
};

// The digests by Algorithm that are not nettle's, in the file's order: the
// published ones, and the engine's for a set that no oracle has. Only
// messages that a test may build in memory: longer ones are the large-file
// tests', which read a sparse file or stream.
inline constexpr std::uint64_t InMemoryMessageLimit = std::uint64_t(1) << 26;
std::vector<KnownDigest> PublishedDigests(std::string_view Algorithm);

// GOST R 34.11-94 with the test parameter set, which the tests of one
// plug-in's files take.
inline constexpr char TestSet[] = "gost94/Test";
inline const char* const EmptyDigest = KnownDigestOf(TestSet, "\"\"");
inline const char* const AbcDigest = KnownDigestOf(TestSet, "\"abc\"");
inline const std::vector<KnownDigest> TestSetDigests = PublishedDigests(TestSet);

// GOST R 34.11-2012 with a digest of Bits, 256 or 512.
inline std::string StreebogAlgorithm(unsigned Bits) { return "streebog/" + std::to_string(Bits); }

// GOST R 34.11-2012, both digests of each message, 512-bit first, of the
// published messages that fit in memory.
struct StreebogKnownDigest {
    std::string Message;
    const char *Of512, *Of256;
};

inline const std::string StreebogExampleM1 = MessageFrom("RFC 6986, example M1");
inline const std::string StreebogExampleM2 = MessageFrom("RFC 6986, example M2");
std::vector<StreebogKnownDigest> StreebogPublishedDigests();
inline const std::vector<StreebogKnownDigest> StreebogDigests = StreebogPublishedDigests();

// The digest of "abc" by Algorithm, or null for one that the file lacks.
inline const char* AbcDigestFor(std::string_view Algorithm) { return KnownDigestOf(Algorithm, "\"abc\""); }

// The file of the large-file tests: "sparse-head", zeros, and "tail!" at 4 GiB.
inline constexpr char SparseFileMessage[] = "\"sparse-head\" + hex(00) * 4294967285 + \"tail!\"";
