#pragma once

#include "TestBytes.h"

#include <string>
#include <string_view>

// Digest texts of the same hash from Debian's nettle, the independent
// oracle: with the test parameter set, and with the CryptoPro one.
std::string NettleDigest(std::string_view Bytes);
std::string NettleCryptoProDigest(std::string_view Bytes);
