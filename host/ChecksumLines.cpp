#include "ChecksumLines.h"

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

bool IsHex(char C) { return (C >= '0' && C <= '9') || (C >= 'a' && C <= 'f') || (C >= 'A' && C <= 'F'); }

} // namespace

std::string PrintedName(std::string_view Name) {
    if (!NeedsEscape(Name)) return std::string(Name);
    std::string Printed(1, '\\');
    return Printed.append(Escape(Name));
}

std::string FormatChecksumLine(std::string_view Digest, std::string_view Name) {
    const bool Escaped = NeedsEscape(Name);
    std::string Line(Escaped ? "\\" : "");
    return Line.append(Digest).append("  ").append(Escaped ? Escape(Name) : std::string(Name));
}

std::optional<ChecksumLine> ParseChecksumLine(std::string_view Line, std::size_t DigestLength) {
    Line.remove_prefix(std::min(Line.find_first_not_of(" \t"), Line.size()));
    const bool Escaped = !Line.empty() && Line[0] == '\\';
    if (Escaped) Line.remove_prefix(1);
    if (Line.size() < DigestLength + 3) return std::nullopt;
    for (std::size_t i = 0; i < DigestLength; ++i)
        if (!IsHex(Line[i])) return std::nullopt;
    if (Line[DigestLength] != ' ' || (Line[DigestLength + 1] != ' ' && Line[DigestLength + 1] != '*'))
        return std::nullopt;
    const std::string_view Name = Line.substr(DigestLength + 2);
    std::optional<std::string> Unescaped = Escaped ? Unescape(Name) : std::string(Name);
    if (!Unescaped) return std::nullopt;
    std::string Digest(Line.substr(0, DigestLength));
    for (char& C : Digest)
        if (C >= 'A' && C <= 'F') C = char(C - 'A' + 'a');
    return ChecksumLine{std::move(Digest), std::move(*Unescaped)};
}
