// The AVX paths: the SSSE3 path's mixing in AVX encoding, whose
// three-operand forms save the copies; with BMI1 ("avx-bmi") also bit-field
// extraction in the rounds, and on x86-64 each block's keys made as the
// block before ends (GostKeysAhead_x86.h).

#include "GostPaths.h"

#if defined(KORVEX_HAVE_X86_PATHS)

#include "GostBlocks.h"
#include "GostKeysAhead_x86.h"
#include "GostPsiSequence.h"
#include "GostSimd_x86.h"

namespace {

// Bits 8-19 of a round's input in one instruction.
struct ExtractBits {
    static std::uintptr_t Middle(std::uint32_t X) {
        std::uintptr_t Field;
        asm("bextr %k2, %k1, %k0" : "=r"(Field) : "r"(X), "r"(0x0C08u));
        return Field;
    }
};

#if !defined(__x86_64__)
// On i686, with eight vector and seven free general registers, the keys of
// the next block made ahead measure slower: the keys come from H after the
// step, psi^61 of what is known before the rounds is done beside them, and
// after them only psi^74(S), whose windows lie a chunk either side of S,
// rather than psi^61 after psi^13, four chunks deep.
template <typename Fields> struct AvxStep {
    __attribute__((target("avx"))) void operator()(Word256& H, const Word256& M) const {
        CompressSimd<Fields, SequenceWindows, MixSchedule::BesideRounds>(H, M);
    }
};

#if defined(__PIC__)
using BmiRounds = ExtractBits;
#else
// The whole round in a fixed form, the tables addressed by their link-time
// addresses: left to GCC, the seven registers spill and the extraction's
// control is reloaded, which costs more than the extraction saves.
struct BmiRounds {
    __attribute__((always_inline)) static void Round(std::uint32_t& A, std::uint32_t B, const std::uint32_t& Key) {
        std::uint32_t X, T;
        asm("movl %[b], %[x]\n\t"
            "addl %[k], %[x]\n\t"
            "movzbl %b[x], %[t]\n\t"
            "xorl %c[low](,%[t],4), %[a]\n\t"
            "bextr %[control], %[x], %[t]\n\t"
            "shrl $20, %[x]\n\t"
            "movl %c[middle](,%[t],4), %[t]\n\t"
            "xorl %c[high](,%[x],4), %[t]\n\t"
            "xorl %[t], %[a]"
            : [a] "+r"(A), [x] "=&q"(X), [t] "=&r"(T)
            : [b] "rm"(B), [k] "m"(Key), [control] "r"(0x0C08u), [low] "i"(&WideTables.Low),
              [middle] "i"(&WideTables.Middle), [high] "i"(&WideTables.High));
    }
};
#endif
#endif

} // namespace

#if defined(__x86_64__)
__attribute__((target("avx"), flatten)) KORVEX_NO_CLONE void
GostRunAvxBmi(Word256& H, Word256* Sum, const std::uint8_t* Blocks, std::size_t Count) {
    RunKeysAhead<ExtractBits>(H, Sum, Blocks, Count);
}
#else
// With only seven free registers, the one that would hold the control of the
// bit extraction costs more than the extraction saves where the compiler
// writes the rounds.
__attribute__((target("avx"), flatten)) KORVEX_NO_CLONE void GostRunAvx(Word256& H, Word256* Sum,
                                                                        const std::uint8_t* Blocks, std::size_t Count) {
    RunBlocks(H, Sum, Blocks, Count, AvxStep<ShiftAndMask>{});
}

__attribute__((target("avx,bmi"), flatten)) KORVEX_NO_CLONE void
GostRunAvxBmi(Word256& H, Word256* Sum, const std::uint8_t* Blocks, std::size_t Count) {
    RunBlocks(H, Sum, Blocks, Count, AvxStep<BmiRounds>{});
}
#endif

#endif
