// Hashes MIB mebibytes in memory with nettle's streebog512 and prints the
// digest and the speed, as gost-count --streebog does with a path of the
// engine: built against the i386 nettle, the baseline of the 32-bit paths.
// Usage: nettle-count MIB

#include "CountedHash.h"

#include <nettle/streebog.h>

#include <cstdlib>

int main(int Argc, char** Argv) {
    if (Argc != 2) {
        std::fprintf(stderr, "usage: nettle-count MIB\n");
        return 2;
    }
    PrintTimedHash("nettle streebog512", PatternBytes(std::size_t(std::atoi(Argv[1]))), [](const Bytes& Buffer) {
        streebog512_ctx Ctx;
        streebog512_init(&Ctx);
        streebog512_update(&Ctx, Buffer.size(), Buffer.data());
        std::uint8_t Digest[STREEBOG512_DIGEST_SIZE];
        streebog512_digest(&Ctx, sizeof Digest, Digest);
        std::string Text;
        for (const std::uint8_t Byte : Digest)
            Text += "0123456789abcdef"[Byte >> 4], Text += "0123456789abcdef"[Byte & 15];
        return Text;
    });
}
