// The dispatcher: the list of the engine's code paths, and the choice among
// them from the CPU's features, once per process. The only unit that
// knows every path.

#include "GostPaths.h"

#include <atomic>
#include <iterator>

namespace {

// The path chosen for this process: the engine's one mutable value. Asking
// the CPU traps to the hypervisor in a virtual machine, which would cost
// more than hashing a small file, so it is asked once. Every thread would
// choose the same path, so a race to store it is harmless; constant
// initialisation and relaxed order need no lock and nothing run at load.
constinit std::atomic<GostRunFunction> ChosenRun{nullptr};

// Every path of the build, in order of speed: the one list of them.
constexpr CompressPath Built[] = {
    {"reference", GostRunReference, 0},
    {"interleaved", GostRunInterleaved, 0},
#if defined(GOST_HAVE_X86_PATHS)
    {"sse2", GostRunSse2, CpuSse2},
#if defined(__x86_64__)
    {"avx-bmi", GostRunAvx, CpuAvx | CpuBmi1},
#else
    {"ssse3", GostRunSsse3, CpuSse2 | CpuSsse3},
    {"avx", GostRunAvx, CpuAvx},
#endif
#endif
};
static_assert(std::size(Built) <= MostCompressPaths, "CompressPaths must hold every path of the build");

// The paths that need no more than the features Have.
CompressPaths PathsWith(unsigned Have) {
    CompressPaths Paths{};
    for (const CompressPath& Path : Built)
        if ((Path.Needs & ~Have) == 0) Paths.Paths[Paths.Count++] = Path;
    return Paths;
}

} // namespace

CompressPaths BuiltCompressPaths() { return PathsWith(~0u); }

CompressPaths AvailableCompressPaths() { return PathsWith(ReadCpuFeatures()); }

GostRunFunction FastestRun() {
    GostRunFunction Run = ChosenRun.load(std::memory_order_relaxed);
    if (!Run) {
        const CompressPaths Available = AvailableCompressPaths();
        Run = Available.Paths[Available.Count - 1].Run;
        ChosenRun.store(Run, std::memory_order_relaxed);
    }
    return Run;
}
