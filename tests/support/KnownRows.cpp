/*
 * Parses a table of known digests, four fields to a line split at bars, and the small language
 * that its messages are written in. ParseMessage reads a spelling through SpellingReader into
 * pieces with repeat counts. The length is worked out from those counts, and the bytes are either
 * streamed in runs or built whole. Malformed input throws std::invalid_argument.
 */
#include "KnownRows.h"

#include "TestBytes.h"

#include <algorithm>
#include <charconv>
#include <stdexcept>

namespace {

std::string_view Trimmed(std::string_view Text) {
    const auto First = Text.find_first_not_of(' ');
    if (First == Text.npos) return {};
    return Text.substr(First, Text.find_last_not_of(' ') - First + 1);
}

// The spelling read from the front, word by word.
struct SpellingReader {
    // Rest shrinks as words are taken; Spelling stays whole for the error text.
    std::string_view Spelling, Rest;

    [[noreturn]] void Fail() const { throw std::invalid_argument("bad message: " + std::string(Spelling)); }

    bool Take(std::string_view Word) {
        if (!Rest.starts_with(Word)) return false;
        Rest.remove_prefix(Word.size());
        return true;
    }
    void Expect(std::string_view Word) {
        if (!Take(Word)) Fail();
    }
    // Drops End along with the text before it. There is no escape, so a quoted atom cannot hold a
    // quote.
    std::string_view Until(char End) {
        const auto At = Rest.find(End);
        if (At == Rest.npos) Fail();
        const auto Text = Rest.substr(0, At);
        Rest.remove_prefix(At + 1);
        return Text;
    }
    std::uint64_t Number() {
        std::uint64_t Value = 0;
        const auto [End, Error] = std::from_chars(Rest.data(), Rest.data() + Rest.size(), Value);
        // Reached by a missing number and by one that does not fit 64 bits.
        if (Error != std::errc()) Fail();
        Rest.remove_prefix(std::size_t(End - Rest.data()));
        return Value;
    }
    std::string Hex(std::string_view Digits) const {
        if (Digits.size() % 2) Fail();
        std::string Bytes;
        for (std::size_t i = 0; i < Digits.size(); i += 2) {
            unsigned Byte = 0;
            const char* End = Digits.data() + i + 2;
            // Both digits must be consumed: for "4g" the parse stops after the 4, short of End.
            if (std::from_chars(Digits.data() + i, End, Byte, 16).ptr != End) Fail();
            Bytes += char(Byte);
        }
        return Bytes;
    }
    std::string Atom() {
        if (Take("\"")) return std::string(Until('"'));
        if (Take("hex(")) return Hex(Until(')'));
        Expect("random(");
        const auto Count = Number();
        Expect(", ");
        const auto Seed = Number();
        Expect(")");
        return std::string(AsText(PseudoRandomBytes(Count, std::uint32_t(Seed))));
    }
};

} // namespace

std::optional<KnownRow> ParseKnownLine(std::string_view Line) {
    // A # starts a comment in the first column only.
    if (Trimmed(Line).empty() || Line.starts_with('#')) return std::nullopt;
    std::vector<std::string> Fields;
    for (std::size_t Start = 0;;) {
        const auto Bar = Line.find('|', Start);
        // For the last field Bar is npos, and substr cuts the oversized count to the end of the
        // line.
        Fields.emplace_back(Trimmed(Line.substr(Start, Bar - Start)));
        if (Bar == Line.npos) break;
        Start = Bar + 1;
    }
    // A bar inside a message makes a fifth field, so such a row is refused here.
    if (Fields.size() != 4 || Fields[2].empty()) throw std::invalid_argument("bad row: " + std::string(Line));
    return KnownRow{Fields[0], Fields[1], Fields[2], Fields[3]};
}

std::vector<KnownRow> ParseKnownRows(std::string_view Text) {
    std::vector<KnownRow> Rows;
    while (!Text.empty()) {
        const auto End = Text.find('\n');
        if (auto Row = ParseKnownLine(Text.substr(0, End))) Rows.push_back(std::move(*Row));
        Text.remove_prefix(End == Text.npos ? Text.size() : End + 1);
    }
    return Rows;
}

// A count applies only to the atom before it: "ab" + hex(00) * 3 gives "ab" once and a zero byte
// three times, 5 bytes in all.
std::vector<MessagePiece> ParseMessage(std::string_view Spelling) {
    SpellingReader Reader{Spelling, Spelling};
    std::vector<MessagePiece> Pieces;
    do {
        MessagePiece Piece{Reader.Atom(), 1};
        if (Reader.Take(" * ")) Piece.Times = Reader.Number();
        Pieces.push_back(std::move(Piece));
    } while (Reader.Take(" + "));
    if (!Reader.Rest.empty()) Reader.Fail();
    return Pieces;
}

std::uint64_t MessageLength(const std::vector<MessagePiece>& Pieces) {
    std::uint64_t Length = 0;
    for (const auto& Piece : Pieces) Length += Piece.Bytes.size() * Piece.Times;
    return Length;
}

void StreamMessage(const std::vector<MessagePiece>& Pieces, const std::function<void(std::string_view)>& Take) {
    for (const auto& Piece : Pieces) {
        // Whole copies only, and at least one: a 3-byte piece goes 349525 times into a run of
        // 1048575 bytes. The inner max keeps an empty piece from dividing by zero.
        const std::uint64_t PerRun =
            std::max<std::uint64_t>(1, (1 << 20) / std::max<std::size_t>(Piece.Bytes.size(), 1));
        std::string Run;
        for (std::uint64_t i = 0; i < std::min(PerRun, Piece.Times); ++i) Run += Piece.Bytes;
        for (std::uint64_t Left = Piece.Times; Left > 0;) {
            const std::uint64_t Now = std::min(PerRun, Left);
            // The view is into Run, which ends with this piece, so Take must not keep it. The last
            // run may be shorter.
            Take(std::string_view(Run).substr(0, Now * Piece.Bytes.size()));
            Left -= Now;
        }
    }
}

std::string MessageBytes(std::string_view Spelling) {
    std::string Bytes;
    for (const auto& Piece : ParseMessage(Spelling))
        for (std::uint64_t i = 0; i < Piece.Times; ++i) Bytes += Piece.Bytes;
    return Bytes;
}
