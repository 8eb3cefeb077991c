#pragma once

// The system calls that hashing one file is made of, and nothing else: the
// floor that the plug-in's fixed cost per file is measured against. One unit
// per system.

#include <cstddef>

// Opens the file once, takes its size from the handle and reads up to Size
// bytes of it into Buffer, as the plug-in's file driver does; false if a
// call fails.
bool BareFileCalls(const char* Path, void* Buffer, std::size_t Size);
