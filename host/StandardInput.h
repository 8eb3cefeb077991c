#pragma once

// Standard input, which the plug-ins cannot read since they read by path,
// copied into a private file that they can read.

#include "HostSystem.h"
#include "Progress.h"

#include <string>

// Copies what is left of standard input into File, which it makes, its bytes
// counted on P as they come; the caller removes File once it is hashed. False
// with the reason, and no file left, when the copy could not be made.
bool CopyStandardInput(PrivateFile& File, Progress& P, std::string& Reason);
