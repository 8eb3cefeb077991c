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
// Whether two file names that differ only in case name one file (Windows).
extern const bool FileNamesHaveNoCase;
// What ends a folder's name in a path: "/", or "\\" and "/".
extern const char PathSeparators[];
// The folder that holds this executable, with its final separator; "" with
// the reason in Why when the executable's own path cannot be had, or cannot
// be named as the host names every path (Windows: in the ANSI code page).
std::string ProgramFolder(std::string& Why);
// Fills Names with the names of the regular files of Folder (which ends with
// a separator) that end with LibrarySuffix, in the order of their names;
// false, with the reason in Error, when Folder cannot be read.
bool LibrariesIn(const std::string& Folder, std::vector<std::string>& Names, std::string& Error);
