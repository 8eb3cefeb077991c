#pragma once

// The form of known_digests.txt: its rows, and the messages as it spells them.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

struct KnownRow {
    std::string Algorithm, Message, Digest, Source;
};

// Whether the row's digest is nettle's, which make_vectors regenerates,
// rather than a published one.
inline bool FromNettle(const KnownRow& Row) { return Row.Source == "nettle"; }

// The row that Line holds, or none for a comment or a blank line; a line that
// is neither throws.
std::optional<KnownRow> ParseKnownLine(std::string_view Line);
std::vector<KnownRow> ParseKnownRows(std::string_view Text);

// A message is its pieces in turn, each Bytes repeated Times.
struct MessagePiece {
    std::string Bytes;
    std::uint64_t Times;
};

// The pieces of a message as the file spells it; a bad spelling throws.
std::vector<MessagePiece> ParseMessage(std::string_view Spelling);
std::uint64_t MessageLength(const std::vector<MessagePiece>& Pieces);
std::string MessageBytes(std::string_view Spelling);
