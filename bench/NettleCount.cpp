// Hashes MIB mebibytes in memory with nettle's streebog512 and prints the
// digest and the speed, as gost-count --streebog does with a path of the
// engine: built against the i386 nettle, the baseline of the 32-bit paths.
// Usage: nettle-count MIB

#include "CountedHash.h"
#include "NettleOracle.h"

#include <cstdlib>
#include <string_view>

int main(int Argc, char** Argv) {
    if (Argc != 2) {
        std::fprintf(stderr, "usage: nettle-count MIB\n");
        return 2;
    }
    PrintTimedHash("nettle streebog512", PatternBytes(std::size_t(std::atoi(Argv[1]))), [](const Bytes& Buffer) {
        return NettleDigestOf("streebog/512",
                              std::string_view(reinterpret_cast<const char*>(Buffer.data()), Buffer.size()));
    });
}
