#pragma once

// The system's dynamic libraries, one unit per system.

#include <string>

// Opens the library at Path itself, never one found by searching; on failure
// gives null with the loader's reason in Error.
void* OpenLibrary(const std::string& Path, std::string& Error);
void* FindSymbol(void* Library, const char* Name);
void CloseLibrary(void* Library);
// The plug-in that sits beside this executable, or "" when the executable's
// own path cannot be had.
std::string DefaultPluginPath();
