#pragma once

// An engine's code paths, in one shape for both engines: each path a run
// over blocks with the same results, its name, and the CpuFeature bits that
// it needs. Each engine lists its paths in a table, slowest first; a
// context takes the last one that this CPU runs.

#include "CpuFeatures.h"

template <typename RunFunction> struct CodePath {
    const char* Name;
    RunFunction Run;
    unsigned Needs;
};

// The CPU's features, read on the first call and kept for the process.
unsigned ThisCpuFeatures();

inline bool ThisCpuRuns(unsigned Needs) { return (Needs & ~ThisCpuFeatures()) == 0; }

// The last path of the table Paths that this CPU runs. The first path is
// what every CPU falls back to, and so needs nothing.
template <const auto& Paths> auto FastestRunOf() {
    static_assert(Paths[0].Needs == 0, "the first path of a table must run on every CPU");
    auto Run = Paths[0].Run;
    for (const auto& Path : Paths)
        if (ThisCpuRuns(Path.Needs)) Run = Path.Run;
    return Run;
}
