/*
 * Peels nibbles off the low end, so digits are stored last to first.
 */
#include "CryptoUtils.h"

HexText ToHexLower(std::uint8_t Digits, std::uint64_t Value) {
    HexText Text;
    Text.Length = Digits;
    for (int i = Digits - 1; i >= 0; --i) {
        Text.Chars[i] = HexDigits[Value & 15];
        Value >>= 4;
    }
    return Text;
}
