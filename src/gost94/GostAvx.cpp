// The AVX paths: the SSSE3 path's mixing in AVX encoding, whose
// three-operand forms save the copies; with BMI1 ("avx-bmi") also bit-field
// extraction in the rounds, and each block's keys made as the block before
// ends (GostKeysAhead_x86.h), except in i686 builds whose rounds the
// compiler writes.

#include "GostPaths.h"

#if defined(KORVEX_HAVE_X86_PATHS)

#include "GostBlocks.h"
#include "GostKeysAhead_x86.h"
#include "GostPsiSequence.h"
#include "GostSimd_x86.h"

#include <cstddef>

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
// the next block made ahead measure slower where the compiler writes the
// rounds, which then spill: the keys come from H after the step, psi^61 of
// what is known before the rounds is done beside them, and after them only
// psi^74(S), whose windows lie a chunk either side of S, rather than psi^61
// after psi^13, four chunks deep.
template <typename Fields> struct AvxStep {
    __attribute__((target("avx"))) void operator()(Word256& H, const Word256& M) const {
        CompressSimd<Fields, SequenceWindows, MixSchedule::BesideRounds>(H, M);
    }
};

#if !defined(__PIC__)
// A round of one chain: the value that the next round adds to its key is
// kept in register R, the other in memory, where it is xored in from as
// the round ends. R is stored before it becomes the sum, and after the
// three lookups it takes the round's result.
static_assert(offsetof(WideRoundTables, Middle) == 1024 && offsetof(WideRoundTables, High) == 17408,
              "the rounds below address the tables at these offsets");
#define KORVEX_ROUND(R, Stored, Other, Key)                                                                            \
    "movl %[" R "], %[" Stored "]\n\t"                                                                                 \
    "addl %[" Key "], %[" R "]\n\t"                                                                                    \
    "movzbl %b[" R "], %%esi\n\t"                                                                                      \
    "bextr %[control], %[" R "], %%edi\n\t"                                                                            \
    "shrl $20, %[" R "]\n\t"                                                                                           \
    "movl %c[tables]+1024(,%%edi,4), %%edi\n\t"                                                                        \
    "xorl %c[tables]+17408(,%[" R "],4), %%edi\n\t"                                                                    \
    "movl %c[tables](,%%esi,4), %[" R "]\n\t"                                                                          \
    "xorl %[" Other "], %[" R "]\n\t"                                                                                  \
    "xorl %%edi, %[" R "]\n\t"

// Two rounds of all four chains in a fixed form, the tables addressed by
// their link-time addresses. Left to GCC, the seven registers spill the
// chains' values in the middle of a round; here the four values that the
// next rounds add to their keys stay in the four registers with byte
// parts, the other four in memory, and two registers and the extraction's
// control are the rounds' own. With the rounds in this form the next
// block's keys made ahead no longer spill them, and measure faster.
struct BmiRounds {
    __attribute__((always_inline)) static void RoundPair(Chains& C, const std::uint32_t& Ka0, const std::uint32_t& Ka1,
                                                         const std::uint32_t& Ka2, const std::uint32_t& Ka3,
                                                         const std::uint32_t& Kb0, const std::uint32_t& Kb1,
                                                         const std::uint32_t& Kb2, const std::uint32_t& Kb3) {
        // Where each chain's register value waits out the pair's first round.
        std::uint32_t S0, S1, S2, S3;
        asm(KORVEX_ROUND("b0", "s0", "a0", "ka0") KORVEX_ROUND("b1", "s1", "a1", "ka1")
                KORVEX_ROUND("b2", "s2", "a2", "ka2") KORVEX_ROUND("b3", "s3", "a3", "ka3")
                    KORVEX_ROUND("b0", "a0", "s0", "kb0") KORVEX_ROUND("b1", "a1", "s1", "kb1")
                        KORVEX_ROUND("b2", "a2", "s2", "kb2") KORVEX_ROUND("b3", "a3", "s3", "kb3")
            : [b0] "+a"(C.B0), [b1] "+b"(C.B1), [b2] "+c"(C.B2), [b3] "+d"(C.B3), [a0] "+m"(C.A0), [a1] "+m"(C.A1),
              [a2] "+m"(C.A2), [a3] "+m"(C.A3), [s0] "=m"(S0), [s1] "=m"(S1), [s2] "=m"(S2), [s3] "=m"(S3)
            : [ka0] "m"(Ka0), [ka1] "m"(Ka1), [ka2] "m"(Ka2), [ka3] "m"(Ka3), [kb0] "m"(Kb0), [kb1] "m"(Kb1),
              [kb2] "m"(Kb2), [kb3] "m"(Kb3), [control] "r"(0x0C08u), [tables] "i"(&WideTables)
            : "esi", "edi");
    }
};
#undef KORVEX_ROUND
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
#if defined(__PIC__)
    RunBlocks(H, Sum, Blocks, Count, AvxStep<ExtractBits>{});
#else
    RunKeysAhead<BmiRounds>(H, Sum, Blocks, Count);
#endif
}
#endif

#endif
