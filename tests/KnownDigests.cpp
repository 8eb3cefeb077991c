/*
 * Parses the known digests once and answers lookups by searching those rows in order. Digests are
 * handed out as pointers into the rows, which stay valid because the rows are not changed after
 * parsing.
 */
#include "KnownDigests.h"

#include <stdexcept>

const std::vector<KnownRow>& KnownRows() {
    // Built at the first call, so the header's constants can use it during their own
    // initialisation, whatever the order across source files.
    static const std::vector<KnownRow> Rows = ParseKnownRows(
#include "known_digests.inc"
    );
    return Rows;
}

const char* KnownDigestOf(std::string_view InitName, std::string_view Message) {
    for (const auto& Row : KnownRows())
        if (Row.InitName == InitName && Row.Message == Message) return Row.Digest.c_str();
    return nullptr;
}

std::string MessageFrom(std::string_view Source) {
    for (const auto& Row : KnownRows())
        if (Row.Source == Source) return MessageBytes(Row.Message);
    // Thrown while one of the header's constants is being initialised, this ends the program
    // before main.
    throw std::invalid_argument("no row from " + std::string(Source));
}

std::vector<KnownDigest> PublishedDigests(std::string_view InitName) {
    std::vector<KnownDigest> Digests;
    for (const auto& Row : KnownRows())
        if (Row.InitName == InitName && !FromNettle(Row))
            Digests.push_back({MessageBytes(Row.Message), Row.Digest.c_str()});
    return Digests;
}

std::vector<KnownDigest> WithoutEmpty(std::vector<KnownDigest> Digests) {
    std::erase_if(Digests, [](const KnownDigest& Known) { return Known.Message.empty(); });
    return Digests;
}

// The 256-bit digest is found by the message's spelling and is null where no row matches; unlike
// the 512-bit one, it may come from a row that FromNettle accepts.
std::vector<StreebogKnownDigest> StreebogPublishedDigests() {
    std::vector<StreebogKnownDigest> Digests;
    for (const auto& Row : KnownRows())
        if (Row.InitName == "GOST-2012-512" && !FromNettle(Row))
            Digests.push_back(
                {MessageBytes(Row.Message), Row.Digest.c_str(), KnownDigestOf("GOST-2012-256", Row.Message)});
    return Digests;
}
