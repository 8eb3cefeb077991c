// The digest of a message fed in pieces, by every path of this CPU, against
// the one-shot digest and against nettle's: GOST R 34.11-94, and GOST R
// 34.11-2012 of both sizes.
//
// Input: a byte N (the number of cuts, mod 8), N little-endian 16-bit cut
// positions (mod the message length + 1), then the message.

#include "GostBlocks.h"
#include "GostPaths.h"
#include "InPieces.h"
#include "NettleOracle.h"

#include "StreebogBlocks.h"
#include "StreebogPaths.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

namespace {

// The lengths between the cuts, the last piece left to the feeder.
std::vector<std::uint32_t> PiecesBetween(const std::vector<std::size_t>& Cuts) {
    std::vector<std::uint32_t> Pieces;
    std::size_t At = 0;
    for (std::size_t Cut : Cuts) {
        Pieces.push_back(std::uint32_t(Cut - At));
        At = Cut;
    }
    return Pieces;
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

    const std::string_view Bytes(reinterpret_cast<const char*>(Message), Length);
    const std::vector<std::uint32_t> Pieces = PiecesBetween(Cuts);
    const std::string Expected = NettleDigest(Bytes);
    GostContext Whole;
    GostReset(Whole);
    GostUpdate(Whole, Message, std::uint32_t(Length));
    const DigestText WholeText = GostFinal(Whole);
    if (std::string(WholeText.begin(), WholeText.end()) != Expected) Fail("the one-shot digest differs from nettle's");
    for (const GostPath& Path : GostPaths)
        if (ThisCpuRuns(Path.Needs) && GostDigestWith(Path.Run, Bytes, Pieces) != Expected) Fail(Path.Name);
    for (const unsigned Bits : {256u, 512u}) {
        const std::string ExpectedText = NettleStreebogDigest(Bytes, Bits);
        for (const StreebogPath& Path : StreebogPaths)
            if (ThisCpuRuns(Path.Needs) && StreebogDigestWith(Path.Run, Bytes, Bits, Pieces) != ExpectedText)
                Fail(Path.Name);
    }
    return 0;
}
