/*
 * Looks up digests and messages in rows that are parsed once from text built into the program.
 * Lookups scan the rows in file order, so the first match wins. The tables for an algorithm leave
 * out nettle's rows and messages too long to build in memory.
 */
#include "KnownDigests.h"

#include <stdexcept>

namespace {

bool NotNettlesInMemory(const KnownRow& Row) {
    // The length comes from the repeat counts, so a message past 4 GiB is ruled out without being
    // expanded.
    return !FromNettle(Row) && MessageLength(ParseMessage(Row.Message)) <= InMemoryMessageLimit;
}

} // namespace

const std::vector<KnownRow>& KnownRows() {
    // A local static is built on the first call, so globals in other files can be initialised from
    // it whatever their order.
    static const std::vector<KnownRow> Rows = ParseKnownRows(
#include "known_digests.inc"
    );
    return Rows;
}

// The pointer is into the static rows, so it stays valid after the call.
const char* KnownDigestOf(std::string_view Algorithm, std::string_view Message) {
    for (const auto& Row : KnownRows())
        if (Row.Algorithm == Algorithm && Row.Message == Message) return Row.Digest.c_str();
    return nullptr;
}

std::string ExpectedDigestOf(std::string_view Algorithm, std::string_view Message) {
    if (const char* Digest = KnownDigestOf(Algorithm, Message)) return Digest;
    return "(known_digests.txt has no row " + std::string(Algorithm) + " | " + std::string(Message) + ")";
}

std::string MessageFrom(std::string_view Source) {
    for (const auto& Row : KnownRows())
        if (Row.Source == Source) return MessageBytes(Row.Message);
    throw std::invalid_argument("no row from " + std::string(Source));
}

std::vector<KnownDigest> PublishedDigests(std::string_view Algorithm) {
    std::vector<KnownDigest> Digests;
    for (const auto& Row : KnownRows())
        if (Row.Algorithm == Algorithm && NotNettlesInMemory(Row))
            Digests.push_back({MessageBytes(Row.Message), Row.Digest.c_str()});
    return Digests;
}

// The 512-bit rows lead; Of256 is null where no 256-bit row has the same spelling.
std::vector<StreebogKnownDigest> StreebogPublishedDigests() {
    std::vector<StreebogKnownDigest> Digests;
    for (const auto& Row : KnownRows())
        if (Row.Algorithm == "streebog/512" && NotNettlesInMemory(Row))
            Digests.push_back(
                {MessageBytes(Row.Message), Row.Digest.c_str(), KnownDigestOf("streebog/256", Row.Message)});
    return Digests;
}
