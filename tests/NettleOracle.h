#pragma once

#include "TestBytes.h"

#include <string>
#include <string_view>

// Digest texts of the same hash from Debian's nettle, the independent
// oracle: with the test parameter set, and with the CryptoPro one.
std::string NettleDigest(std::string_view Bytes);
std::string NettleCryptoProDigest(std::string_view Bytes);
// GOST R 34.11-2012 with a digest of Bits, 256 or 512.
std::string NettleStreebogDigest(std::string_view Bytes, unsigned Bits);
