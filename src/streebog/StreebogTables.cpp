// The table form of LPS, which several paths share: in a unit of its own, so
// that every path's file is only its path.

#include "StreebogConstants.h"

// Constant data, as the standard's own constants are: nothing is built at load.
alignas(64) constinit const StreebogLpsTables StreebogTables = MakeStreebogLpsTables();
