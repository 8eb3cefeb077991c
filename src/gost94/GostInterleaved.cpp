// The interleaved path, portable C++: the four quarter encryptions of a step
// in flight at once, with three wide round tables.

#include "GostInterleaved.h"

#include "GostBlocks.h"
#include "GostPaths.h"
#include "GostPsi.h"

namespace {

void StepInterleaved(Word256& H, const Word256& M) {
    StepKeys Keys;
    GenerateKeys(H, M, Keys);
    Word256 S;
    EncryptQuarters<ShiftAndMask>(H, Keys, S);
    H = MixPsi(H, M, S);
}

} // namespace

void GostRunInterleaved(Word256& H, Word256* Sum, const std::uint8_t* Blocks, std::size_t Count) {
    RunBlocks(H, Sum, Blocks, Count, StepInterleaved);
}
