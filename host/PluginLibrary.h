#pragma once

// The system's dynamic libraries, one unit per system.

#include <string>
#include <vector>

// Opens the library at Path itself, never one found by searching; on failure
// gives null with the loader's reason in Error.
void* OpenLibrary(const std::string& Path, std::string& Error);
void* FindSymbol(void* Library, const char* Name);
void CloseLibrary(void* Library);

// A library's file name ends with this: ".so", or ".dll".
extern const char LibrarySuffix[];
// What ends a folder's name in a path: "/", or "\\" and "/".
extern const char PathSeparators[];
// The folder that holds this executable, with its final separator, or ""
// when the executable's own path cannot be had.
std::string ProgramFolder();
// The regular files of Folder (which ends with a separator) whose names end
// with LibrarySuffix, as full paths in the order of their names.
std::vector<std::string> LibrariesIn(const std::string& Folder);
