#include "Korvex_GOST.h"

#include "CryptoAPI.h"

#include <algorithm>
#include <cstring>
#include <string_view>

namespace {

// At most MaxLen characters, taken as unsigned, then always a zero byte.
std::int32_t BoundedCopy(char* Dest, std::int32_t MaxLen, std::string_view Text) {
    const std::size_t Count = std::min<std::size_t>(Text.size(), static_cast<std::uint32_t>(MaxLen));
    std::memcpy(Dest, Text.data(), Count);
    Dest[Count] = '\0';
    return static_cast<std::int32_t>(Count);
}

// The name that the host lists the digest under, the service's identifier
// of the algorithm, and the length of its digest text: the build gives
// them, from the plug-in's row of the family's table.
constexpr std::string_view AlgorithmName = KORVEX_PLUGIN_NAME;
constexpr std::int32_t Algorithm = KORVEX_PLUGIN_ALGORITHM;
constexpr std::int32_t TextLength = KORVEX_PLUGIN_TEXT_LENGTH;

} // namespace

#if defined(_WIN32)
// Loading and unloading have nothing to set up or release: the tables are
// constant data.
extern "C" int __stdcall KorvexDllEntry(void*, unsigned long, void*) { return 1; }
#endif

extern "C" std::int32_t KORVEX_CALL Init(char* Dest, std::int32_t MaxLen) noexcept {
    if (Dest) BoundedCopy(Dest, MaxLen, AlgorithmName);
    return TextLength;
}

// The path is read in place, not copied: nothing on the way allocates but
// the context and the read buffer, and neither can throw.
extern "C" std::int32_t KORVEX_CALL GetHash(const char* FileName, char* Dest, std::int32_t MaxLen) noexcept {
    if (!Dest || !FileName) return 0;
    HashText Text;
    if (HashFile(Algorithm, FileName, Text) != HashOk) return 0;
    // The length this build's algorithm gives, known here: a copy of a
    // length known only at run time would call the C runtime's memcpy.
    return BoundedCopy(Dest, MaxLen, std::string_view(Text.Chars.data(), std::size_t(TextLength)));
}
