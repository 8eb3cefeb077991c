#pragma once

// Lines in the layouts of the coreutils *sum tools: "<digest>  <name>", or
// with --tag "<algorithm> (<name>) = <digest>". A name with a backslash,
// newline or carriage return is escaped (\\, \n and \r) and the line starts
// with a backslash, except in lines that end with NUL.

#include <cstddef>
#include <optional>
#include <span>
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

// An algorithm that a list's lines may name: a plug-in's name and the
// length of its digest text.
struct ListAlgorithm {
    std::string_view Name;
    std::size_t DigestLength = 0;
};

struct ChecksumLine {
    std::string Digest; // in lower case
    std::string Name;
    std::size_t Algorithm = 0; // its place among the algorithms given
};

// What earlier lines of one list settled: whether "<digest> <name>" with a
// single blank is taken (as the BSD tools' reversed layout writes it). The
// first line in either layout decides, as in coreutils.
struct ListLayout {
    enum { Undecided, Standard, Reversed } Blanks = Undecided;
};

// Reads "<digest>  <name>", "<digest> *<name>", "<digest> <name>" (one blank
// or tab) by Algorithms[Untagged], and "<algorithm> (<name>) = <digest>" by
// the first of Algorithms that the tag names, after any leading blanks, the
// digest in hex of either case; nothing when the line is in no layout.
std::optional<ChecksumLine> ParseChecksumLine(std::string_view Line, std::span<const ListAlgorithm> Algorithms,
                                              std::size_t Untagged, ListLayout& Layout);
// The algorithm that the line's tag names, or else Untagged: the one that a
// line in no layout was read as.
std::size_t LineAlgorithm(std::string_view Line, std::span<const ListAlgorithm> Algorithms, std::size_t Untagged);
