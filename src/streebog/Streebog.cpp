// The Streebog context: the message cut into blocks for a path's runs, the
// padded block and the closing steps, and the digest text.

#include "Streebog.h"

#include "CryptoUtils.h"
#include "StreebogBlocks.h"
#include "StreebogPaths.h"
#include "WordArrays.h"

#include <cstring>

void StreebogReset(StreebogContext& Ctx, unsigned DigestBits) {
    std::memset(&Ctx, 0, sizeof Ctx);
    Ctx.Short = DigestBits == 256;
    // The starting values: 64 bytes 0x01 for the 256-bit digest, zeros for the 512-bit one.
    Ctx.State.fill(Ctx.Short ? 0x0101010101010101u : 0);
    Ctx.Run = StreebogFastestRun();
}

void StreebogUpdateUsing(StreebogContext& Ctx, const void* Data, std::uint32_t Len, StreebogRunFunction Run) {
    const auto* Bytes = static_cast<const std::uint8_t*>(Data);
    // Byte by byte, in loops the compiler keeps as they are: a copy of a
    // length known only at run time would call the C runtime's memcpy, one
    // import more in the DLL.
    std::uint32_t Fill = Ctx.BufferCount, j = 0;
    if (Fill > 0) {
        while (Fill < 64 && j < Len) Ctx.Buffer[Fill++] = Bytes[j++];
        if (Fill < 64) {
            Ctx.BufferCount = Fill;
            return;
        }
        Run(Ctx.State, &Ctx.Totals, Ctx.Buffer, 1);
    }
    // Whole blocks in one run, in place; a full block need not wait for the end.
    const std::uint32_t Blocks = (Len - j) / 64;
    Run(Ctx.State, &Ctx.Totals, Bytes + j, Blocks);
    j += 64 * Blocks;
    for (Fill = 0; Fill < 64 && j < Len;) Ctx.Buffer[Fill++] = Bytes[j++];
    Ctx.BufferCount = Fill;
}

namespace {

// The padded block and the closing steps: the digest is then the state.
void CloseUsing(StreebogContext& Ctx, StreebogRunFunction Run) {
    // The padded block is always there: the bytes left, 0x01, then zeros.
    const std::uint32_t Left = Ctx.BufferCount;
    Ctx.Buffer[Left] = 0x01;
    std::memset(Ctx.Buffer + Left + 1, 0, 63 - Left);
    Run(Ctx.State, &Ctx.Totals, Ctx.Buffer, 1);
    // The run counted a whole block; the padded one holds Left bytes.
    Ctx.Totals.Bits = Ctx.Totals.Bits - 512 + 8 * std::uint64_t(Left);
    std::uint8_t Closing[2][64];
    StreebogStore(Word512{Ctx.Totals.Bits}, Closing[0]);
    StreebogStore(Ctx.Totals.Sum, Closing[1]);
    Run(Ctx.State, nullptr, Closing[0], 2);
}

} // namespace

StreebogText StreebogFinalUsing(StreebogContext& Ctx, StreebogRunFunction Run) {
    CloseUsing(Ctx, Run);
    // The digest is the state's bytes in order, of the 256-bit one the upper
    // half: eight bytes at a time, the first the most significant digits.
    StreebogText Text{};
    const int First = Ctx.Short ? 4 : 0;
    for (int i = First; i < 8; ++i) {
        const HexText Digits = ToHexLower(16, __builtin_bswap64(Ctx.State[i]));
        std::memcpy(Text.Chars.data() + 16 * (i - First), Digits.Chars, 16);
    }
    Text.Length = std::size_t(16 * (8 - First));
    return Text;
}

void StreebogUpdate(StreebogContext& Ctx, const void* Data, std::uint32_t Len) {
    StreebogUpdateUsing(Ctx, Data, Len, Ctx.Run);
}

StreebogText StreebogFinal(StreebogContext& Ctx) { return StreebogFinalUsing(Ctx, Ctx.Run); }

Word512 StreebogCheckStateOf(StreebogRunFunction Run) {
    // Four blocks and 17 bytes, one byte in, in two pieces: a block through
    // the buffer, three read in place and misaligned, the padded one, the
    // closing two. Three runs count, so that a fault of the same flip in each
    // does not cancel out. A context of zeros is the 512-bit digest's.
    // Without the text: the first call of a process takes little more stack
    // than a later one.
    constexpr std::uint32_t Bytes = 4 * 64 + 17, FirstPiece = 30;
    static_assert(Bytes < CheckMessageBytes);
    StreebogContext Ctx{};
    StreebogUpdateUsing(Ctx, CheckMessage.data() + 1, FirstPiece, Run);
    StreebogUpdateUsing(Ctx, CheckMessage.data() + 1 + FirstPiece, Bytes - FirstPiece, Run);
    CloseUsing(Ctx, Run);
    return Ctx.State;
}

// What the check leaves, kept (see ChoosePathOf): the 512-bit digest of its
// message, nettle's too.
const Word512 StreebogCheckState = {0x69CC042A2A2FBDA6, 0x23D670750EDB6C08, 0xE4133F78A78A5490, 0x189253ED59139181,
                                    0xDF6659D227B87F6F, 0xF25332E7CA9A19A1, 0xB5AC3B503272C9D8, 0x19B98566522F5DDB};

bool StreebogRunPassesTheCheck(StreebogRunFunction Run) {
    return SameWords(StreebogCheckStateOf(Run), StreebogCheckState);
}
