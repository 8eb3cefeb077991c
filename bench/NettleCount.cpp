// Hashes MIB mebibytes in memory, or the file PATH, with nettle's
// gosthash94 and prints the digest and the speed, as gost-count does with a
// path of the engine: built against the i386 nettle, the baseline of the
// 32-bit paths and DLLs. --streebog takes nettle's streebog512 instead, as
// gost-count --streebog does.
// Usage: nettle-count [--streebog] MIB
//        nettle-count [--streebog] --file PATH

#include "CountedHash.h"
#include "NettleBaseline.h"
#include "NettleOracle.h"

#include <cstdio>
#include <cstdlib>
#include <string_view>

int main(int Argc, char** Argv) {
    std::vector<std::string_view> Args(Argv + 1, Argv + Argc);
    const bool Streebog = !Args.empty() && Args[0] == "--streebog";
    if (Streebog) Args.erase(Args.begin());
    const bool FromFile = Args.size() == 2 && Args[0] == "--file";
    if (Args.size() != 1 + std::size_t(FromFile) || (!FromFile && Args[0].starts_with("-"))) {
        std::fprintf(stderr, "usage: nettle-count [--streebog] MIB\n       nettle-count [--streebog] --file PATH\n");
        return 2;
    }
    const nettle_hash& Hash = *NettleHashOf(Streebog ? "streebog/512" : "gost94/Test");
    const std::string What = std::string("nettle ") + Hash.name;
    if (FromFile) {
        // In the pieces that a plug-in reads.
        PrintTimed(What, [&] {
            std::vector<std::uint8_t> Digest(Hash.digest_size);
            const long long Bytes = NettleOverFile(Hash, Argv[Argc - 1], 64 * 1024, Digest.data());
            if (Bytes < 0) {
                std::perror(Argv[Argc - 1]);
                std::exit(1);
            }
            return std::pair(HexOf(Digest.data(), Digest.size()), std::size_t(Bytes));
        });
    } else {
        PrintTimedHash(What, PatternBytes(std::size_t(std::atoi(Argv[Argc - 1]))), [&](const Bytes& Buffer) {
            return NettleDigestWith(Hash,
                                    std::string_view(reinterpret_cast<const char*>(Buffer.data()), Buffer.size()));
        });
    }
}
