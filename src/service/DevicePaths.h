#pragma once

// Windows only: what a path names before anything is opened, as the file
// layer decides it, and as the host repeats it to tell a refused device
// from a missing file.

// Device: a console, pipe, port or volume, never to be opened. Ansi and
// Wide: the API through which the path opens.
enum class PathRoute { Device, Ansi, Wide };

PathRoute RouteFor(const char* Path);

// \\?\ and \??\ ask Windows to parse nothing that follows.
bool IsUnparsed(const char* Path);

// Wine fails the attribute query of a FIFO or a device of its host system,
// reached through a drive, with ERROR_INVALID_PARAMETER, which Windows never
// gives for a file. Opening one could take a waiting writer's data. Takes
// the query's result, the thread's last error still the query's.
bool IsHostSystemSpecialFile(unsigned long Attributes);

// The wide form of a path of the Wide route, as CreateFileA would convert it
// from the file APIs' code page, made absolute and prefixed so that MAX_PATH
// does not limit it; an unparsed path as it is. Name is null when it cannot
// be made; the caller frees Block.
struct WidePath {
    void* Block;
    const wchar_t* Name;
};
WidePath WidePathFor(const char* Path);
