// The SSE2 path: the keys and the mixing in SSE2, psi's powers as matrix
// products over 16-bit lanes.

#include "GostPaths.h"

#if defined(KORVEX_HAVE_X86_PATHS)

#include "GostBlocks.h"
#include "GostPsiProducts.h"
#include "GostSimd_x86.h"

namespace {

// Two products after the rounds, psi^13 and psi^61, measure faster here than
// psi^61 beside them and psi^74 after.
struct Sse2Step {
    __attribute__((target("sse2"))) void operator()(Word256& H, const Word256& M) const {
        CompressSimd<ShiftAndMask, MaskedProducts, MixSchedule::AfterRounds>(H, M);
    }
};

} // namespace

__attribute__((target("sse2"), flatten)) KORVEX_NO_CLONE void
GostRunSse2(Word256& H, Word256* Sum, const std::uint8_t* Blocks, std::size_t Count) {
    RunBlocks(H, Sum, Blocks, Count, Sse2Step{});
}

#endif
