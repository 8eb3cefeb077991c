// The digest of a message fed in pieces, by every path of this CPU, against
// the one-shot digest and against nettle's: GOST R 34.11-94, and GOST R
// 34.11-2012 of both sizes.
//
// Input: a byte N (the number of cuts, mod 8), N little-endian 16-bit cut
// positions (mod the message length + 1), then the message.

#include "CryptoUtils.h"
#include "GostBlocks.h"
#include "GostPaths.h"

#include "StreebogBlocks.h"
#include "StreebogPaths.h"

#include <nettle/gosthash94.h>
#include <nettle/streebog.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

DigestText Nettle(const std::uint8_t* Message, std::size_t Length) {
    gosthash94_ctx Ctx;
    gosthash94_init(&Ctx);
    gosthash94_update(&Ctx, Length, Message);
    std::uint8_t Digest[GOSTHASH94_DIGEST_SIZE];
    gosthash94_digest(&Ctx, sizeof Digest, Digest);
    DigestText Text;
    for (std::size_t i = 0; i < sizeof Digest; ++i) {
        Text[2 * i] = HexDigits[Digest[i] >> 4];
        Text[2 * i + 1] = HexDigits[Digest[i] & 15];
    }
    return Text;
}

DigestText InPieces(const std::uint8_t* Message, const std::vector<std::size_t>& Cuts, std::size_t Length,
                    GostRunFunction Run) {
    GostContext Ctx;
    GostReset(Ctx);
    std::size_t At = 0;
    for (std::size_t Cut : Cuts) {
        GostUpdateUsing(Ctx, Message + At, std::uint32_t(Cut - At), Run);
        At = Cut;
    }
    GostUpdateUsing(Ctx, Message + At, std::uint32_t(Length - At), Run);
    return GostFinalUsing(Ctx, Run);
}

// nettle's GOST R 34.11-2012 digest as text, of 256 or 512 bits.
std::string NettleStreebog(const std::uint8_t* Message, std::size_t Length, unsigned Bits) {
    streebog512_ctx Ctx;
    Bits == 256 ? streebog256_init(&Ctx) : streebog512_init(&Ctx);
    streebog512_update(&Ctx, Length, Message);
    std::uint8_t Digest[STREEBOG512_DIGEST_SIZE];
    Bits == 256 ? streebog256_digest(&Ctx, 32, Digest) : streebog512_digest(&Ctx, 64, Digest);
    std::string Text;
    for (std::size_t i = 0; i < Bits / 8; ++i) {
        Text += HexDigits[Digest[i] >> 4];
        Text += HexDigits[Digest[i] & 15];
    }
    return Text;
}

std::string StreebogInPieces(const std::uint8_t* Message, const std::vector<std::size_t>& Cuts, std::size_t Length,
                             unsigned Bits, StreebogRunFunction Run) {
    StreebogContext Ctx;
    StreebogReset(Ctx, Bits);
    std::size_t At = 0;
    for (std::size_t Cut : Cuts) {
        StreebogUpdateUsing(Ctx, Message + At, std::uint32_t(Cut - At), Run);
        At = Cut;
    }
    StreebogUpdateUsing(Ctx, Message + At, std::uint32_t(Length - At), Run);
    const StreebogText Text = StreebogFinalUsing(Ctx, Run);
    return {Text.Chars.data(), Text.Length};
}

void Fail(const char* What) {
    std::fprintf(stderr, "split_stream: %s\n", What);
    std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* Data, std::size_t Size) {
    if (Size < 1) return 0;
    const std::size_t CutCount = Data[0] % 8;
    if (Size < 1 + 2 * CutCount) return 0;
    const std::uint8_t* Message = Data + 1 + 2 * CutCount;
    const std::size_t Length = Size - 1 - 2 * CutCount;
    std::vector<std::size_t> Cuts;
    for (std::size_t i = 0; i < CutCount; ++i)
        Cuts.push_back((Data[1 + 2 * i] | std::size_t(Data[2 + 2 * i]) << 8) % (Length + 1));
    std::sort(Cuts.begin(), Cuts.end());

    const DigestText Expected = Nettle(Message, Length);
    GostContext Whole;
    GostReset(Whole);
    GostUpdate(Whole, Message, std::uint32_t(Length));
    if (GostFinal(Whole) != Expected) Fail("the one-shot digest differs from nettle's");
    for (const GostPath& Path : GostPaths)
        if (ThisCpuRuns(Path.Needs) && InPieces(Message, Cuts, Length, Path.Run) != Expected) Fail(Path.Name);
    for (const unsigned Bits : {256u, 512u}) {
        const std::string ExpectedText = NettleStreebog(Message, Length, Bits);
        for (const StreebogPath& Path : StreebogPaths)
            if (ThisCpuRuns(Path.Needs) && StreebogInPieces(Message, Cuts, Length, Bits, Path.Run) != ExpectedText)
                Fail(Path.Name);
    }
    return 0;
}
