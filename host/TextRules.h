#pragma once

// The text rules that several units of the host share: names alike in any
// case, names quoted for messages, digest text read as hex.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

// The name as messages show it, quoted as coreutils quotes it: as it is
// where a shell would take it so, else in quotes, with $'\ooo' for bytes
// that print as nothing in the locale's encoding.
std::string QuotedName(std::string_view Name);

// Text as a digest of DigestLength hex characters, in lower case, or nothing
// when it is not one.
std::optional<std::string> HexDigest(std::string_view Text, std::size_t DigestLength);
// Names of algorithms are alike in any case (ASCII), as digests are.
bool SameInAnyCase(std::string_view A, std::string_view B);
