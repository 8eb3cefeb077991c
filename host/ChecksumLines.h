#pragma once

// Lines in the layouts of the coreutils *sum tools: "<digest>  <name>", or
// with --tag "<algorithm> (<name>) = <digest>". A name with a backslash,
// newline or carriage return is escaped (\\, \n and \r) and the line starts
// with a backslash, except in lines that end with NUL.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

struct LineLayout {
    bool Tag = false;
    bool Binary = false;        // the name marked with '*', not ' '; not in tagged lines
    bool Zero = false;          // names as they are: each line ends with NUL
    std::string_view Algorithm; // the name that Init gives, for tagged lines
};

// One output line, without its end.
std::string FormatChecksumLine(std::string_view Digest, std::string_view Name, const LineLayout& Layout);
// The name as a verdict line of a check shows it: escaped, with the leading
// backslash, only when it holds a newline.
std::string VerdictName(std::string_view Name);
// The name as messages show it, quoted as coreutils quotes it: as it is
// where a shell would take it so, else in quotes, with $'\ooo' for bytes
// that print as nothing in the locale's encoding.
std::string QuotedName(std::string_view Name);

struct ChecksumLine {
    std::string Digest; // in lower case
    std::string Name;
};

// What earlier lines of one list settled: whether "<digest> <name>" with a
// single blank is taken (as the BSD tools' reversed layout writes it). The
// first line in either layout decides, as in coreutils.
struct ListLayout {
    enum { Undecided, Standard, Reversed } Blanks = Undecided;
};

// Reads "<digest>  <name>", "<digest> *<name>", "<digest> <name>" (one blank
// or tab) and "<algorithm> (<name>) = <digest>", after any leading blanks,
// the digest in hex of either case; nothing when the line is in no layout.
std::optional<ChecksumLine> ParseChecksumLine(std::string_view Line, std::size_t DigestLength,
                                              std::string_view Algorithm, ListLayout& Layout);
