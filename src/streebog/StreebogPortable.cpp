// The portable path: the compression in the table form of LPS, eight
// lookups an output word, on 64-bit words.

#include "StreebogBlocks.h"
#include "StreebogConstants.h"
#include "StreebogPaths.h"
#include "WordArrays.h"

namespace {

// LPS(X): each input word's bytes, lowest first, through its table into
// each output word.
Word512 Lps(const Word512& X) {
    Word512 Out{};
    for (int k = 0; k < 8; ++k) {
        std::uint64_t Bytes = X[k];
        for (int j = 0; j < 8; ++j, Bytes >>= 8) Out[j] ^= StreebogTables[k][Bytes & 0xFF];
    }
    return Out;
}

// H := g_N(H, M) = E(LPS(H ^ N), M) ^ H ^ M, the key chain beside the data's.
void Compress(Word512& H, const Word512& M, std::uint64_t N) {
    Word512 Key = H;
    Key[0] ^= N;
    Key = Lps(Key);
    Word512 State = M;
    for (const Word512& C : StreebogC) {
        State = Lps(Xor(State, Key));
        Key = Lps(Xor(Key, C));
    }
    for (int i = 0; i < 8; ++i) H[i] ^= State[i] ^ Key[i] ^ M[i];
}

} // namespace

void StreebogRunPortable(Word512& H, StreebogTotals* Totals, const std::uint8_t* Blocks, std::size_t Count) {
    for (const std::uint8_t* End = Blocks + 64 * Count; Blocks != End; Blocks += 64) {
        const Word512 M = StreebogLoad(Blocks);
        if (!Totals) {
            Compress(H, M, 0);
            continue;
        }
        Compress(H, M, Totals->Bits);
        Totals->Bits += 512;
        StreebogAddBlock(Totals->Sum, M);
    }
}
