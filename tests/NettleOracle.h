#pragma once

#include "TestBytes.h"

#include <string>
#include <string_view>

// Digest text of the same hash from Debian's nettle, the independent oracle.
std::string NettleDigest(std::string_view Bytes);
