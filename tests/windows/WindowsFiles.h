#pragma once

// Files that the Windows tests make through the wide API, which long names
// and names that Windows would otherwise rewrite (a trailing dot) need.

#include "TempDir.h"

#include <windows.h>

#include <string>
#include <string_view>

// A new folder at the full path Path, taken as it is.
bool MakeFolder(const std::string& Path);
// Folders nested below Dir until the path is at least Length characters.
std::string NestedFolders(const TempDir& Dir, std::size_t Length);
// Writes Bytes to a newly created file and closes it.
bool WriteAll(HANDLE File, std::string_view Bytes);
// A new file at the full path Path, taken as it is (no "." or ".." undone).
bool WriteNewFile(const std::string& Path, std::string_view Bytes);
// Deletes the file at the full path Path, taken as it is.
bool DeleteUnparsed(const std::string& Path);
// A sparse file in Dir of 4 GiB + 5 bytes, as the POSIX tests have it:
// "sparse-head", zeros, and "tail!" at 4 GiB; its path, or "" when it cannot be made.
std::string SparseFilePastFourGibibytes(const TempDir& Dir);
