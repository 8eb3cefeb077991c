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
