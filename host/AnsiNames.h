#pragma once

// Names as the plug-ins take them: in the ANSI code page on Windows. The
// host reads the command line and the plug-in folder in UTF-16; a name that
// the code page cannot write exactly, only by a best fit or a default
// character that would name another file, is kept in UTF-8 after a NUL byte.
// No name from anywhere else holds a NUL, so such a name is never taken for
// another; as a C string it names nothing. Other systems give no such name.

#include <string>
#include <string_view>

inline bool CannotBeNamed(std::string_view Name) { return Name.find('\0') != std::string_view::npos; }

// The name as the user gave it, for messages: a name that cannot be named,
// in UTF-8.
inline std::string AsGiven(std::string_view Name) {
    std::string Shown(Name);
    std::erase(Shown, '\0');
    return Shown;
}

inline constexpr const char* CannotBeNamedReason =
    "the ANSI code page cannot write this name, in which plug-ins take it";

#ifdef _WIN32
// Wide in the ANSI code page exactly, with no best fit; false when it cannot be.
bool InAnsiCodePage(std::wstring_view Wide, std::string& Ansi);
// Wide in the ANSI code page, or kept as a name that cannot be named.
std::string NameFromWide(std::wstring_view Wide);
// The wide form of a name that cannot be named, or of one in the ANSI code page.
std::wstring WideOfName(std::string_view Name);
#endif
