// The SSSE3 path (i686 only): the SSE2 path with psi's powers as windows of
// its own word sequence (palignr).

#include "GostPaths.h"

#if defined(KORVEX_HAVE_X86_PATHS) && defined(__i386__)

#include "GostBlocks.h"
#include "GostPsiSequence.h"
#include "GostSimd_x86.h"

namespace {

// psi^61 of what is known before the rounds is done beside them; after them
// only psi^74(S), whose windows lie a chunk either side of S, rather than
// psi^61 after psi^13, four chunks deep.
struct Ssse3Step {
    __attribute__((target("ssse3"))) void operator()(Word256& H, const Word256& M) const {
        CompressSimd<ShiftAndMask, SequenceWindows, MixSchedule::BesideRounds>(H, M);
    }
};

} // namespace

__attribute__((target("ssse3"), flatten)) KORVEX_NO_CLONE void
GostRunSsse3(Word256& H, Word256* Sum, const std::uint8_t* Blocks, std::size_t Count) {
    RunBlocks(H, Sum, Blocks, Count, Ssse3Step{});
}

#endif
