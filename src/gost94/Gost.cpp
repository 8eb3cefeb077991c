// The context: the message cut into blocks for a path's runs, the length
// and the closing steps, and the digest text.

#include "Gost.h"

#include "CryptoUtils.h"
#include "GostBlocks.h"
#include "GostBoxes.h"
#include "GostPaths.h"
#include "WordArrays.h"

#include <algorithm>
#include <cstring>

namespace {

// The value's bytes, little-endian, word 0 first.
void StoreBlock(const Word256& W, std::uint8_t Bytes[32]) {
    for (int i = 0; i < 32; ++i) Bytes[i] = std::uint8_t(W[i / 4] >> (8 * (i % 4)));
}

// Length := Length + 256 Count, in pieces that AddBits can take.
void AddBlockBits(Word256& Length, std::size_t Count) {
    constexpr std::size_t MostAtOnce = std::size_t(1) << 23; // 2^31 bits
    for (; Count > 0; Count -= std::min(Count, MostAtOnce))
        AddBits(Length, std::uint32_t(256 * std::min(Count, MostAtOnce)));
}

} // namespace

void GostReset(GostContext& Ctx) {
    std::memset(&Ctx, 0, sizeof Ctx);
    Ctx.Run = GostFastestRun();
}

void AddBits(Word256& Length, std::uint32_t Bits) {
    Length[0] += Bits;
    if (Length[0] >= Bits) return;
    // The carry moves on while it turns words over to zero.
    for (std::size_t i = 1; i < Length.size() && ++Length[i] == 0; ++i) {
    }
}

namespace {

void GostBlockUsing(GostContext& Ctx, const std::uint8_t* Block, std::uint32_t Bits, GostRunFunction Run) {
    Run(Ctx.State, &Ctx.Sum, Block, 1);
    AddBits(Ctx.Length, Bits);
}

} // namespace

void GostUpdateUsing(GostContext& Ctx, const void* Data, std::uint32_t Len, GostRunFunction Run) {
    const auto* Bytes = static_cast<const std::uint8_t*>(Data);
    std::uint32_t Fill = Ctx.BufferCount, j = 0;
    while (Fill < 32 && j < Len) Ctx.Buffer[Fill++] = Bytes[j++];
    if (Fill < 32) {
        Ctx.BufferCount = Fill;
        return;
    }
    GostBlockUsing(Ctx, Ctx.Buffer, 256, Run);
    // The blocks in between go in one run, in place. The last block is held
    // back even when whole, so it can pass through the buffer.
    const std::uint32_t Left = Len - j;
    const std::size_t Blocks = Left ? (Left - 1) / 32 : 0;
    Run(Ctx.State, &Ctx.Sum, Bytes + j, Blocks);
    AddBlockBits(Ctx.Length, Blocks);
    // Written so that the compiler sees at most 32 bytes copied, and copies
    // them in place rather than call the C runtime.
    Ctx.BufferCount = Left ? (Left - 1) % 32 + 1 : 0;
    std::memcpy(Ctx.Buffer, Bytes + j + 32 * Blocks, Ctx.BufferCount);
}

namespace {

// The partial block and the closing steps: the digest is then the state.
void CloseUsing(GostContext& Ctx, GostRunFunction Run) {
    if (Ctx.BufferCount > 0) {
        std::memset(Ctx.Buffer + Ctx.BufferCount, 0, 32 - Ctx.BufferCount);
        GostBlockUsing(Ctx, Ctx.Buffer, 8 * Ctx.BufferCount, Run);
    }
    std::uint8_t Closing[2][32];
    StoreBlock(Ctx.Length, Closing[0]);
    StoreBlock(Ctx.Sum, Closing[1]);
    Run(Ctx.State, nullptr, Closing[0], 2);
}

} // namespace

DigestText GostFinalUsing(GostContext& Ctx, GostRunFunction Run) {
    CloseUsing(Ctx, Run);
    // The digest's bytes in order, two hex digits each, eight bytes at a
    // time: the value whose most significant byte is the first of them.
    DigestText Text;
    for (int i = 0; i < 4; ++i) {
        const std::uint64_t Bytes = std::uint64_t(Ctx.State[2 * i + 1]) << 32 | Ctx.State[2 * i];
        const HexText Digits = ToHexLower(16, __builtin_bswap64(Bytes));
        std::memcpy(Text.data() + 16 * i, Digits.Chars, 16);
    }
    return Text;
}

void GostUpdate(GostContext& Ctx, const void* Data, std::uint32_t Len) { GostUpdateUsing(Ctx, Data, Len, Ctx.Run); }

DigestText GostFinal(GostContext& Ctx) { return GostFinalUsing(Ctx, Ctx.Run); }

Word256 GostCheckStateOf(GostRunFunction Run) {
    // Four blocks and five bytes, one byte in: a block through the buffer,
    // three read in place and misaligned, a partial one, the closing two.
    // Three runs add to the sum, so that a fault of the same flip in each
    // does not cancel out. Without the text: the first call of a process
    // takes little more stack than a later one.
    constexpr std::uint32_t Bytes = 4 * 32 + 5;
    static_assert(Bytes < CheckMessageBytes);
    GostContext Ctx{};
    GostUpdateUsing(Ctx, CheckMessage.data() + 1, Bytes, Run);
    CloseUsing(Ctx, Run);
    return Ctx.State;
}

namespace {

// What the check leaves with each set's boxes, kept (see ChoosePathOf): the
// digest of its message, nettle's too. A new set needs its own: with zeros
// at first, a test prints what the reference path makes.
constexpr Word256 TestParamSetCheckState = {0x69A453DD, 0x5BA762B5, 0x00F19FD0, 0xA489503C,
                                            0xE89F318E, 0x312092A4, 0xB2C2B334, 0xFF003FA7};
constexpr Word256 CryptoProParamSetCheckState = {0x8C748CCF, 0x7453A165, 0x43FAD6A7, 0xD8A65B3A,
                                                 0xDE2A64F1, 0x82B4FFCB, 0x7007B3AB, 0x7EB7D944};

} // namespace

const Word256 GostCheckState = KORVEX_OF_THE_SET(CheckState);

bool GostRunPassesTheCheck(GostRunFunction Run) { return SameWords(GostCheckStateOf(Run), GostCheckState); }
