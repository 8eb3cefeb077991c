#pragma once

#include <cstdint>

// A counted text of up to 255 characters, held in place: the hex helper
// runs inside calls that must not allocate. Only the first Length characters
// are set: clearing the rest would cost more than the digits, once a byte.
struct HexText {
    std::uint8_t Length = 0;
    char Chars[255];
};

inline constexpr char HexDigits[] = "0123456789abcdef";

// Exactly Digits lowercase hex characters of Value, most significant first,
// leading zeros kept; more than 16 digits pad with zeros.
HexText ToHexLower(std::uint8_t Digits, std::uint64_t Value);
