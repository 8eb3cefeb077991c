#include "TextRules.h"

#include <algorithm>
#include <cwchar>
#include <cwctype>

namespace {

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

} // namespace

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
