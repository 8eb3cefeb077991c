/*
 * Writes and reads the lines of checksum lists. Reading strips the leading blanks and the escape
 * mark, then looks for a tag: a tagged line is split at its parentheses, any other at the fixed
 * digest length, and both ways hand digest and name to Entry, which undoes the escaping. The lines
 * of one list must share one ListLayout and be read in order, since an early untagged line settles
 * how later ones are read.
 */
#include "ChecksumLines.h"

#include "TextRules.h"

#include <algorithm>

namespace {

bool NeedsEscape(std::string_view Name) { return Name.find_first_of("\\\n\r") != std::string_view::npos; }

std::string Escape(std::string_view Name) {
    std::string Out;
    for (char C : Name) {
        if (C == '\\') Out += "\\\\";
        else if (C == '\n') Out += "\\n";
        else if (C == '\r') Out += "\\r";
        else Out += C;
    }
    return Out;
}

// Gives nothing for a backslash at the end of the name, or before anything but a backslash, 'n' or
// 'r', so a malformed name rejects its whole line.
std::optional<std::string> Unescape(std::string_view Name) {
    std::string Out;
    for (std::size_t i = 0; i < Name.size(); ++i) {
        if (Name[i] != '\\') {
            Out += Name[i];
            continue;
        }
        if (++i == Name.size()) return std::nullopt;
        if (Name[i] == '\\') Out += '\\';
        else if (Name[i] == 'n') Out += '\n';
        else if (Name[i] == 'r') Out += '\r';
        else return std::nullopt;
    }
    return Out;
}

bool IsBlank(char C) { return C == ' ' || C == '\t'; }

// A NUL byte ends a name, as in coreutils; an escaped name may hold none.
std::optional<ChecksumLine> Entry(std::optional<std::string> Digest, std::string_view Name, bool Escaped) {
    const std::size_t Nul = Name.find('\0');
    if (Escaped && Nul != std::string_view::npos) return std::nullopt;
    std::optional<std::string> Unescaped = Escaped ? Unescape(Name) : std::string(Name.substr(0, Nul));
    if (!Digest || !Unescaped) return std::nullopt;
    return ChecksumLine{std::move(*Digest), std::move(*Unescaped)};
}

// "(<name>) = <digest>", after the algorithm's name; the name runs to the last ')'.
std::optional<ChecksumLine> ParseTagged(std::string_view Rest, std::size_t DigestLength, bool Escaped) {
    const std::size_t Close = Rest.rfind(')');
    if (Rest.empty() || Rest[0] != '(' || Close == std::string_view::npos || Close == 0) return std::nullopt;
    std::string_view After = Rest.substr(Close + 1);
    // With nothing but blanks left the search gives npos; the minimum keeps the cut within the
    // text, and the test for '=' then sees it empty.
    After.remove_prefix(std::min(After.find_first_not_of(" \t"), After.size()));
    if (After.empty() || After[0] != '=') return std::nullopt;
    After.remove_prefix(1);
    After.remove_prefix(std::min(After.find_first_not_of(" \t"), After.size()));
    // A NUL ends the digest, as in coreutils.
    After = After.substr(0, After.find('\0'));
    return Entry(HexDigest(After, DigestLength), Rest.substr(1, Close - 1), Escaped);
}

} // namespace

std::string FormatChecksumLine(std::string_view Digest, std::string_view Name, const LineLayout& Layout) {
    // Lines that end with NUL can carry a newline in a name as it is, so they need neither the
    // escapes nor the leading backslash.
    const bool Escaped = !Layout.Zero && NeedsEscape(Name);
    const std::string Shown = Escaped ? Escape(Name) : std::string(Name);
    std::string Line(Escaped ? "\\" : "");
    if (Layout.Tag) return Line.append(Layout.Algorithm).append(" (").append(Shown).append(") = ").append(Digest);
    return Line.append(Digest).append(Layout.Binary ? " *" : "  ").append(Shown);
}

namespace {

std::string EscapedName(std::string_view Name) {
    std::string Printed(1, '\\');
    return Printed.append(Escape(Name));
}

} // namespace

std::string VerdictName(std::string_view Name) {
    // Only a newline sets off the escaping, but then backslashes and carriage returns are escaped
    // too; a name with a backslash alone is shown unchanged.
    return Name.find('\n') == std::string_view::npos ? std::string(Name) : EscapedName(Name);
}

namespace {

// The line without its leading blanks and the backslash that marks escaped
// names.
std::string_view Unmarked(std::string_view Line, bool& Escaped) {
    Line.remove_prefix(std::min(Line.find_first_not_of(" \t"), Line.size()));
    Escaped = !Line.empty() && Line[0] == '\\';
    if (Escaped) Line.remove_prefix(1);
    return Line;
}

// The first of Algorithms whose name the line starts with, as a word of its own.
std::optional<std::size_t> Tag(std::string_view Line, std::span<const ListAlgorithm> Algorithms) {
    for (std::size_t i = 0; i < Algorithms.size(); ++i) {
        const std::string_view Name = Algorithms[i].Name;
        // The size test makes sure there is a character after the name to look at. That character
        // keeps a name "AB" from claiming the line "ABC (f) = ...".
        if (!Name.empty() && Line.size() > Name.size() && Line.starts_with(Name) &&
            (Line[Name.size()] == ' ' || Line[Name.size()] == '('))
            return i;
    }
    return std::nullopt;
}

} // namespace

std::optional<ChecksumLine> ParseChecksumLine(std::string_view Line, std::span<const ListAlgorithm> Algorithms,
                                              std::size_t Untagged, ListLayout& Layout) {
    bool Escaped;
    Line = Unmarked(Line, Escaped);
    // A matching tag is final: if the rest does not parse, the line is not tried again as an
    // untagged one.
    if (const std::optional<std::size_t> Tagged = Tag(Line, Algorithms)) {
        std::string_view Rest = Line.substr(Algorithms[*Tagged].Name.size());
        if (Rest[0] == ' ') Rest.remove_prefix(1);
        std::optional<ChecksumLine> Read = ParseTagged(Rest, Algorithms[*Tagged].DigestLength, Escaped);
        if (Read) Read->Algorithm = *Tagged;
        return Read;
    }
    // The digest, one blank or tab, and the name, which may begin with a
    // type mark: ' ' for text or '*' for binary.
    const std::size_t DigestLength = Algorithms[Untagged].DigestLength;
    // The 2 stands for the blank and at least one character of name: a digest of 64 digits needs a
    // line of 66 or more. Name is therefore never empty below.
    if (Line.size() < DigestLength + 2 || !IsBlank(Line[DigestLength])) return std::nullopt;
    std::optional<std::string> Digest = HexDigest(Line.substr(0, DigestLength), DigestLength);
    if (!Digest) return std::nullopt;
    std::string_view Name = Line.substr(DigestLength + 1);
    // A single character is the name itself, even ' ' or '*', since a type mark would leave no
    // name after it.
    if (Name.size() == 1 || (Name[0] != ' ' && Name[0] != '*')) {
        if (Layout.Blanks == ListLayout::Standard) return std::nullopt;
        Layout.Blanks = ListLayout::Reversed;
    } else if (Layout.Blanks != ListLayout::Reversed) {
        Layout.Blanks = ListLayout::Standard;
        Name.remove_prefix(1);
    }
    std::optional<ChecksumLine> Read = Entry(std::move(Digest), Name, Escaped);
    if (Read) Read->Algorithm = Untagged;
    return Read;
}

std::size_t LineAlgorithm(std::string_view Line, std::span<const ListAlgorithm> Algorithms, std::size_t Untagged) {
    bool Escaped;
    // Uses the same Unmarked and Tag as ParseChecksumLine, so both settle on the same algorithm
    // for a line.
    return Tag(Unmarked(Line, Escaped), Algorithms).value_or(Untagged);
}
