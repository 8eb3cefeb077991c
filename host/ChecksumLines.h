#pragma once

// Lines in the layout of the coreutils *sum tools: "<digest>  <name>". A name
// with a backslash, newline or carriage return is escaped (\\, \n and \r) and
// the line starts with a backslash.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

// The name as it is printed: escaped, with the leading backslash, when needed.
std::string PrintedName(std::string_view Name);
std::string FormatChecksumLine(std::string_view Digest, std::string_view Name);

struct ChecksumLine {
    std::string Digest;
    std::string Name;
};

// Accepts "<digest>  <name>" and "<digest> *<name>", the digest in hex of
// either case, after any leading blanks; nothing when the line is not in the
// layout.
std::optional<ChecksumLine> ParseChecksumLine(std::string_view Line, std::size_t DigestLength);
