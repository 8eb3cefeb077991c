#pragma once

// Counts the loaded DLL's own calls to CreateFileA and CreateFileW, by
// pointing its import slots at counting stand-ins: the way to see which
// route a path took, and that a device was never opened at all. The
// stand-ins can also rewrite a file on cue, and tell the last wide name.

#include <string>

struct OpenCounts {
    int Ansi = 0, Wide = 0;
    bool operator==(const OpenCounts&) const = default;
};

// From now on, counted from 0, while Library stays loaded; false when its
// imports lack either.
bool CountOpens(void* Library);
OpenCounts CountedOpens();
// Just before the DLL's next open, Path is written over from its start: the
// same file, other bytes.
void RewriteBeforeNextOpen(const std::string& Path, const std::string& Bytes);
// The name that the DLL last gave CreateFileW.
std::wstring LastWideName();
