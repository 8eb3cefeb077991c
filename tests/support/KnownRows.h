#pragma once

// The form of known_digests.txt: its rows, and the messages as it spells them.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

struct KnownRow {
    std::string Algorithm, Message, Digest, Source;
};

// Where a row's digest comes from: nettle's, and the engine's own for a set
// that no oracle has, make_vectors regenerates; a published one it checks.
inline constexpr std::string_view NettleSource = "nettle";
inline constexpr std::string_view EngineSource = "engine, reference path";
inline bool FromNettle(const KnownRow& Row) { return Row.Source == NettleSource; }
inline bool FromEngine(const KnownRow& Row) { return Row.Source == EngineSource; }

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
// Feeds the message to Take in runs of about 1 MiB, so that a piece repeated
// past 4 GiB is streamed rather than built.
void StreamMessage(const std::vector<MessagePiece>& Pieces, const std::function<void(std::string_view)>& Take);
std::string MessageBytes(std::string_view Spelling);
