// The reference path: the step as the standard writes it, one quarter
// encryption after another, and the mixing as fixed xor networks.

#include "GostBlocks.h"
#include "GostCipher.h"
#include "GostPaths.h"
#include "GostPsi.h"
#include "WordArrays.h"

#include <utility>

namespace {

// The value as sixteen 16-bit words, each in a 32-bit lane.
using HalfWords = std::array<std::uint32_t, 16>;

HalfWords Split(const Word256& W) {
    HalfWords Halves;
    for (int i = 0; i < 8; ++i) {
        Halves[2 * i] = W[i] & 0xFFFF;
        Halves[2 * i + 1] = W[i] >> 16;
    }
    return Halves;
}

Word256 Join(const HalfWords& Halves) {
    Word256 W;
    for (int i = 0; i < 8; ++i) W[i] = Halves[2 * i] | Halves[2 * i + 1] << 16;
    return W;
}

template <std::uint16_t Mask, std::size_t... J>
std::uint32_t XorOfSelected(const HalfWords& In, std::index_sequence<J...>) {
    return (((Mask >> J & 1) ? In[J] : 0u) ^ ...);
}

// A fixed xor network: each output word is the xor of its map's input words.
template <PsiMap Map, std::size_t... I> HalfWords ApplyPsi(const HalfWords& In, std::index_sequence<I...>) {
    return {XorOfSelected<Map[I]>(In, std::make_index_sequence<16>{})...};
}

template <int N> HalfWords Psi(const HalfWords& In) {
    return ApplyPsi<PsiPower(N)>(In, std::make_index_sequence<16>{});
}

} // namespace

Word256 MixPsi(const Word256& H, const Word256& M, const Word256& S) {
    return Join(Psi<61>(Xor(Split(H), Psi<1>(Xor(Split(M), Psi<12>(Split(S)))))));
}

// The reference path: one quarter of H after another, each with GostEncrypt.
void GostCompress(Word256& H, const Word256& M) {
    StepKeys Keys;
    GenerateKeys(H, M, Keys);
    Word256 S = H;
    for (int j = 0; j < 4; ++j) GostEncrypt(S[2 * j + 1], S[2 * j], Keys.Words[j]);
    H = MixPsi(H, M, S);
}

void GostRunReference(Word256& H, Word256* Sum, const std::uint8_t* Blocks, std::size_t Count) {
    RunBlocks(H, Sum, Blocks, Count, GostCompress);
}
