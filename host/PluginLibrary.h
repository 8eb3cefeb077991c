#pragma once

// The system's dynamic libraries, one unit per system.

#include <string>

// Opens the library at Path itself, never one found by searching; on failure
// gives null with the loader's reason in Error.
void* OpenLibrary(const std::string& Path, std::string& Error);
void* FindSymbol(void* Library, const char* Name);
void CloseLibrary(void* Library);
