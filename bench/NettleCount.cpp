// Hashes MIB mebibytes in memory, or the file PATH, with nettle's
// gosthash94 and prints the digest and the speed, as gost-count does with a
// path of the engine: built against the i386 nettle, the baseline of the
// 32-bit paths and DLLs. --streebog takes nettle's streebog512 instead, as
// gost-count --streebog does.
// Usage: nettle-count [--streebog] MIB
//        nettle-count [--streebog] --file PATH

#include "CountedHash.h"
#include "NettleOracle.h"

#include <nettle/nettle-meta.h>

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string_view>

namespace {

// The file's digest and size, read as a plug-in reads it: in pieces of
// 64 KiB into one buffer. A file that cannot be read ends the program.
std::pair<std::string, std::size_t> FileDigest(const nettle_hash& Hash, const char* Path) {
    const int File = open(Path, O_RDONLY);
    std::vector<std::uint8_t> Context(Hash.context_size), Digest(Hash.digest_size), Buffer(64 * 1024);
    Hash.init(Context.data());
    std::size_t Total = 0;
    ssize_t Count = -1;
    while (File >= 0 && (Count = read(File, Buffer.data(), Buffer.size())) > 0) {
        Hash.update(Context.data(), std::size_t(Count), Buffer.data());
        Total += std::size_t(Count);
    }
    if (Count < 0) {
        std::perror(Path);
        std::exit(1);
    }
    close(File);
    Hash.digest(Context.data(), Digest.size(), Digest.data());
    return {HexOf(Digest.data(), Digest.size()), Total};
}

} // namespace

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
        PrintTimed(What, [&] { return FileDigest(Hash, Argv[Argc - 1]); });
    } else {
        PrintTimedHash(What, PatternBytes(std::size_t(std::atoi(Argv[Argc - 1]))), [&](const Bytes& Buffer) {
            return NettleDigestWith(Hash,
                                    std::string_view(reinterpret_cast<const char*>(Buffer.data()), Buffer.size()));
        });
    }
}
