// The wide round tables of the interleaved encryption, which several paths
// share: in a unit of their own, so that every path's file is only its path.

#include "GostBoxes.h"
#include "GostInterleaved.h"

namespace {

constexpr WideRoundTables MakeWideTables() { return {FoldedTable<256>(0), FoldedTable<4096>(2), FoldedTable<4096>(5)}; }

} // namespace

alignas(64) constinit const WideRoundTables WideTables = MakeWideTables();
