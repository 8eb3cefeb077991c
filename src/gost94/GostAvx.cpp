// The AVX path: the SSSE3 path's mixing in AVX encoding, whose
// three-operand forms save the copies, and each block's keys made as the
// block before ends (GostKeysAhead_x86.h); on x86-64 ("avx-bmi") also with
// BMI1 bit-field extraction in the rounds.

#include "GostPaths.h"

#if defined(KORVEX_HAVE_X86_PATHS)

#include "GostKeysAhead_x86.h"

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
#endif

} // namespace

__attribute__((target("avx"), flatten)) KORVEX_NO_CLONE void GostRunAvx(Word256& H, Word256* Sum,
                                                                        const std::uint8_t* Blocks, std::size_t Count) {
    RunKeysAhead<AvxFields>(H, Sum, Blocks, Count);
}

#endif
