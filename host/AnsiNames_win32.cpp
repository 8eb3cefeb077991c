/*
 * Converts names between UTF-16 and the byte strings the host keeps. NameFromWide tries the ANSI
 * code page through InAnsiCodePage and falls back to a NUL followed by UTF-8; WideOfName looks for
 * that NUL to choose the code page for the way back.
 */
#include "AnsiNames.h"

#include <windows.h>

#include <algorithm>

namespace {

std::wstring Widened(UINT CodePage, std::string_view Text) {
    // One unit per byte is room enough: four bytes of UTF-8 give two UTF-16 units. A failed
    // conversion returns 0, so the result is then empty.
    std::wstring Wide(Text.size(), L'\0');
    const int Length = Text.empty() ? 0
                                    : MultiByteToWideChar(CodePage, MB_ERR_INVALID_CHARS, Text.data(), int(Text.size()),
                                                          Wide.data(), int(Wide.size()));
    Wide.resize(std::size_t(Length));
    return Wide;
}

std::string Narrowed(UINT CodePage, std::wstring_view Wide, DWORD Flags, BOOL* Lossy) {
    const auto Convert = [&](char* Into, int Size) {
        return WideCharToMultiByte(CodePage, Flags, Wide.data(), int(Wide.size()), Into, Size, nullptr, Lossy);
    };
    std::string Text(std::size_t(Wide.empty() ? 0 : std::max(Convert(nullptr, 0), 0)), '\0');
    if (!Text.empty() && Convert(Text.data(), int(Text.size())) == 0) Text.clear();
    return Text;
}

} // namespace

bool InAnsiCodePage(std::wstring_view Wide, std::string& Ansi) {
    // A UTF-8 code page takes no flag for what it lacks, since it lacks
    // nothing; the round trip still finds what none can write (a lone
    // surrogate).
    const bool Utf8 = GetACP() == CP_UTF8;
    BOOL Lossy = FALSE;
    Ansi = Narrowed(CP_ACP, Wide, Utf8 ? 0 : WC_NO_BEST_FIT_CHARS, Utf8 ? nullptr : &Lossy);
    // A failed conversion leaves Ansi empty, which the round trip catches: it no longer equals a
    // Wide that holds something.
    return !Lossy && Ansi.find('\0') == std::string::npos && Widened(CP_ACP, Ansi) == Wide;
}

std::string NameFromWide(std::wstring_view Wide) {
    std::string Ansi;
    if (InAnsiCodePage(Wide, Ansi)) return Ansi;
    return '\0' + Narrowed(CP_UTF8, Wide, 0, nullptr);
}

std::wstring WideOfName(std::string_view Name) {
    if (CannotBeNamed(Name)) return Widened(CP_UTF8, AsGiven(Name));
    return Widened(CP_ACP, Name);
}
