#pragma once

// Why a file could not be hashed, found by the host itself: the plug-in
// tells only that it could not. Decided here once, from what the system
// layer (HostSystem.h) tells of the file.

#include "HostSystem.h"

#include <optional>
#include <string>

struct FileProblem {
    int Error = 0;      // the errno of the failed stat or open, or 0
    std::string Reason; // as messages give it
};

// The plug-in refuses a file of size 0 by design: it never gives the digest
// of the empty message for a file, which may be one it could not read. Some
// files (under /proc) report size 0 and yet have content.
inline constexpr const char* EmptyFileReason = "empty file, which the plug-in refuses by design";
inline constexpr const char* SizeZeroReason = "size 0 though it has content, which the plug-in refuses by design";

// Why the file at Name, which is there, is refused unopened: a directory, or
// anything else that is not a regular file (a FIFO, device or socket; on
// Windows, a path that the plug-in refuses unopened). Nothing for a regular
// file, or one whose status cannot be had.
std::optional<FileProblem> WhyNotRegular(const std::string& Name);

// Looks again at the file that GetHash refused. No FIFO or device is opened.
FileProblem WhyNotHashed(const std::string& Name);
