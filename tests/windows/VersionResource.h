#pragma once

// The version resource of a DLL, as Explorer shows it under Properties >
// Details.

#include <string>

// A string value such as "FileDescription", or "(none)".
std::string VersionString(const char* Path, const char* Name);
// The fixed file version as "major.minor.patch", or "(none)".
std::string FixedFileVersion(const char* Path);
