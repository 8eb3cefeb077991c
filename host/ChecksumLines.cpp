#include "ChecksumLines.h"

#include <algorithm>
#include <cwchar>
#include <cwctype>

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

bool IsHex(char C) { return (C >= '0' && C <= '9') || (C >= 'a' && C <= 'f') || (C >= 'A' && C <= 'F'); }

char Lower(char C) { return C >= 'A' && C <= 'Z' ? char(C - 'A' + 'a') : C; }

} // namespace

std::optional<std::string> HexDigest(std::string_view Text, std::size_t DigestLength) {
    if (Text.size() != DigestLength || !std::all_of(Text.begin(), Text.end(), IsHex)) return std::nullopt;
    std::string Digest(Text);
    for (char& C : Digest) C = Lower(C);
    return Digest;
}

bool SameInAnyCase(std::string_view A, std::string_view B) {
    return A.size() == B.size() &&
           std::equal(A.begin(), A.end(), B.begin(), [](char X, char Y) { return Lower(X) == Lower(Y); });
}

namespace {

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
    const bool Escaped = !Layout.Zero && NeedsEscape(Name);
    const std::string Shown = Escaped ? Escape(Name) : std::string(Name);
    std::string Line(Escaped ? "\\" : "");
    if (Layout.Tag) return Line.append(Layout.Algorithm).append(" (").append(Shown).append(") = ").append(Digest);
    return Line.append(Digest).append(Layout.Binary ? " *" : "  ").append(Shown);
}

namespace {

// The length of the printable character at Name[At], in the locale's
// encoding, or 0 for a control character or a byte that is no character.
std::size_t PrintableLength(std::string_view Name, std::size_t At) {
    const unsigned char First = static_cast<unsigned char>(Name[At]);
    if (First < 0x80) return First >= 0x20 && First < 0x7F ? 1 : 0;
    std::mbstate_t State{};
    wchar_t Wide;
    const std::size_t Length = std::mbrtowc(&Wide, Name.data() + At, Name.size() - At, &State);
    return Length != 0 && Length <= Name.size() - At && std::iswprint(wint_t(Wide)) ? Length : 0;
}

// What a shell would take as it is: nothing in these needs quoting. At is
// the start of a printable character.
bool ShellTakesAsItIs(std::string_view Name, std::size_t At) {
    const char C = Name[At];
    if ((C >= 'a' && C <= 'z') || (C >= 'A' && C <= 'Z') || (C >= '0' && C <= '9')) return true;
    // clang-format off
    switch (C) {
    case '%': case '+': case ',': case '-': case '.': case '/': case '@': case ']': case '_': return true;
    case '{': case '}': return Name.size() > 1; // a brace alone is a shell's word
    case '#': case '~': return At > 0;
    default: return static_cast<unsigned char>(C) >= 0x80; // a character that prints, in the locale's encoding
    }
    // clang-format on
}

enum class Quoting { None, Single, Double };

Quoting QuotingOf(std::string_view Name) {
    if (Name.empty()) return Quoting::Single;
    bool Plain = true, Quote = false, SpecialInDouble = false;
    for (std::size_t At = 0; At < Name.size();) {
        const std::size_t Length = PrintableLength(Name, At);
        if (Length == 0) return Quoting::Single;
        Plain = Plain && ShellTakesAsItIs(Name, At);
        Quote = Quote || Name[At] == '\'';
        SpecialInDouble = SpecialInDouble || std::string_view("\"$`\\!").find(Name[At]) != std::string_view::npos;
        At += Length;
    }
    if (Plain) return Quoting::None;
    return Quote && !SpecialInDouble ? Quoting::Double : Quoting::Single;
}

std::string ControlEscape(char C) {
    switch (C) {
    case '\a': return "\\a";
    case '\b': return "\\b";
    case '\f': return "\\f";
    case '\n': return "\\n";
    case '\r': return "\\r";
    case '\t': return "\\t";
    case '\v': return "\\v";
    default: {
        const unsigned char Byte = static_cast<unsigned char>(C);
        const char Octal[] = {'\\', char('0' + (Byte >> 6)), char('0' + ((Byte >> 3) & 7)), char('0' + (Byte & 7)), 0};
        return Octal;
    }
    }
}

std::string EscapedName(std::string_view Name) {
    std::string Printed(1, '\\');
    return Printed.append(Escape(Name));
}

} // namespace

std::string VerdictName(std::string_view Name) {
    return Name.find('\n') == std::string_view::npos ? std::string(Name) : EscapedName(Name);
}

std::string QuotedName(std::string_view Name) {
    const Quoting How = QuotingOf(Name);
    if (How == Quoting::None) return std::string(Name);
    if (How == Quoting::Double) return std::string(1, '"').append(Name).append(1, '"');
    // In single quotes, with a quote as '\'' and each run of bytes that
    // print as nothing as $'...' between them.
    std::string Out = "'";
    bool Open = true;
    for (std::size_t At = 0; At < Name.size();) {
        const std::size_t Length = PrintableLength(Name, At);
        if (Length == 0) {
            if (Open) Out += "'";
            Out += "$'";
            for (; At < Name.size() && PrintableLength(Name, At) == 0; ++At) Out += ControlEscape(Name[At]);
            Out += "'";
            Open = false;
            continue;
        }
        if (!Open) Out += "'";
        Open = true;
        if (Name[At] == '\'') Out += "'\\''";
        else Out.append(Name.substr(At, Length));
        At += Length;
    }
    if (Open) Out += "'";
    return Out;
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
    if (Line.size() < DigestLength + 2 || !IsBlank(Line[DigestLength])) return std::nullopt;
    std::optional<std::string> Digest = HexDigest(Line.substr(0, DigestLength), DigestLength);
    if (!Digest) return std::nullopt;
    std::string_view Name = Line.substr(DigestLength + 1);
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
    return Tag(Unmarked(Line, Escaped), Algorithms).value_or(Untagged);
}
