// Hashes MIB mebibytes in memory with nettle's gosthash94 and prints the
// digest and the speed, as gost-count does with a path of the engine: built
// against the i386 nettle, the baseline of the 32-bit paths. --streebog
// takes nettle's streebog512 instead, as gost-count --streebog does.
// Usage: nettle-count [--streebog] MIB

#include "CountedHash.h"
#include "NettleOracle.h"

#include <cstdlib>
#include <cstring>
#include <string_view>

int main(int Argc, char** Argv) {
    const bool Streebog = Argc == 3 && std::strcmp(Argv[1], "--streebog") == 0;
    if (Argc != 2 + int(Streebog)) {
        std::fprintf(stderr, "usage: nettle-count [--streebog] MIB\n");
        return 2;
    }
    const char* Algorithm = Streebog ? "streebog/512" : "gost94/Test";
    PrintTimedHash(Streebog ? "nettle streebog512" : "nettle gosthash94",
                   PatternBytes(std::size_t(std::atoi(Argv[Argc - 1]))), [Algorithm](const Bytes& Buffer) {
                       return NettleDigestOf(
                           Algorithm, std::string_view(reinterpret_cast<const char*>(Buffer.data()), Buffer.size()));
                   });
}
