#pragma once

// Counts the loaded DLL's own calls to CreateFileA and CreateFileW, by
// pointing its import slots at counting stand-ins: the way to see which
// route a path took, and that a device was never opened at all.

struct OpenCounts {
    int Ansi = 0, Wide = 0;
    bool operator==(const OpenCounts&) const = default;
};

// From now on, while Library stays loaded; false when its imports lack either.
bool CountOpens(void* Library);
OpenCounts CountedOpens();
