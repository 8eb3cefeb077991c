// The Streebog engine's dispatcher: the fastest of its paths that the CPU
// runs, chosen from the CPU's features once per process.

#include "StreebogPaths.h"

#include <atomic>

namespace {

// The engine's one mutable value, as the other engine's: every thread would
// choose the same path, so relaxed order and no lock will do.
constinit std::atomic<StreebogRunFunction> ChosenRun{nullptr};

} // namespace

StreebogRunFunction StreebogFastestRun() {
    StreebogRunFunction Run = ChosenRun.load(std::memory_order_relaxed);
    if (!Run) {
        const unsigned Have = ReadCpuFeatures();
        for (const StreebogPath& Path : StreebogPaths)
            if ((Path.Needs & ~Have) == 0) Run = Path.Run;
        ChosenRun.store(Run, std::memory_order_relaxed);
    }
    return Run;
}
