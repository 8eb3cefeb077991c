#pragma once

// An engine's code paths, in one shape for both engines: each path a run
// over blocks with the same results, its name, and the CpuFeature bits that
// it needs. Each engine lists its paths in a table, slowest first; a
// context takes the last one that this CPU runs.

#include "CpuFeatures.h"

#include <span>

template <typename RunFunction> struct CodePath {
    const char* Name;
    RunFunction Run;
    unsigned Needs;
};

// The CPU's features, read on the first call and kept for the process.
unsigned ThisCpuFeatures();

inline bool ThisCpuRuns(unsigned Needs) { return (Needs & ~ThisCpuFeatures()) == 0; }

// The last path of Paths that this CPU runs, the first path needing nothing.
template <typename RunFunction> RunFunction FastestRunOf(std::span<const CodePath<RunFunction>> Paths) {
    RunFunction Run = Paths.front().Run;
    for (const CodePath<RunFunction>& Path : Paths)
        if (ThisCpuRuns(Path.Needs)) Run = Path.Run;
    return Run;
}
