// The AVX path: the SSSE3 path's mixing in AVX encoding, whose
// three-operand forms save the copies; on x86-64 ("avx-bmi") also with BMI1
// bit-field extraction in the rounds, and each block's keys made as the
// block before ends (GostKeysAhead_x86.h).

#include "GostPaths.h"

#if defined(KORVEX_HAVE_X86_PATHS)

#include "GostBlocks.h"
#include "GostKeysAhead_x86.h"
#include "GostPsiSequence.h"
#include "GostSimd_x86.h"

namespace {

#if defined(__x86_64__)
// Bits 8-19 of a round's input in one instruction.
struct ExtractBits {
    static std::uintptr_t Middle(std::uint32_t X) {
        std::uintptr_t Field;
        asm("bextr %k2, %k1, %k0" : "=r"(Field) : "r"(X), "r"(0x0C08u));
        return Field;
    }
};
using AvxFields = ExtractBits;
#else
// With only seven free registers, the one that would hold the control of the
// bit extraction costs more than the extraction saves.
using AvxFields = ShiftAndMask;

// On i686, with eight vector and seven free general registers, the keys of
// the next block made ahead measure slower: the keys come from H after the
// step, psi^61 of what is known before the rounds is done beside them, and
// after them only psi^74(S), whose windows lie a chunk either side of S,
// rather than psi^61 after psi^13, four chunks deep.
struct AvxStep {
    __attribute__((target("avx"))) void operator()(Word256& H, const Word256& M) const {
        CompressSimd<AvxFields, SequenceWindows, MixSchedule::BesideRounds>(H, M);
    }
};
#endif

} // namespace

__attribute__((target("avx"), flatten)) KORVEX_NO_CLONE void GostRunAvx(Word256& H, Word256* Sum,
                                                                        const std::uint8_t* Blocks, std::size_t Count) {
#if defined(__x86_64__)
    RunKeysAhead<AvxFields>(H, Sum, Blocks, Count);
#else
    RunBlocks(H, Sum, Blocks, Count, AvxStep{});
#endif
}

#endif
