#pragma once

// Files that are not regular files, and descriptor counts, for the POSIX tests.

#include "TempDir.h"

#include <cstddef>
#include <string>

// A FIFO with no writer and a bound Unix socket in Dir, for as long as this lives.
struct SpecialFiles {
    std::string Fifo, Socket;
    int SocketFd;

    explicit SpecialFiles(const TempDir& Dir);
    ~SpecialFiles();
    SpecialFiles(const SpecialFiles&) = delete;
    SpecialFiles& operator=(const SpecialFiles&) = delete;
};

std::size_t OpenDescriptors();

// A sparse file in Dir of 4 GiB + 5 bytes: "sparse-head", zeros, and "tail!"
// at 4 GiB; its path, or "" when it cannot be made.
std::string SparseFilePastFourGibibytes(const TempDir& Dir);
