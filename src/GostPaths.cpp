// The list of the engine's code paths and the choice among them: the only
// unit that knows every path.

#include "GostSteps.h"

#include <atomic>
#include <cstring>

namespace {

// The path chosen for this process: the engine's one mutable value. Asking
// the CPU traps to the hypervisor in a virtual machine, which would cost
// more than hashing a small file, so it is asked once. Every thread would
// choose the same path, so a race to store it is harmless; constant
// initialisation and relaxed order need no lock and nothing run at load.
constinit std::atomic<GostRunFunction> ChosenRun{nullptr};

} // namespace

CompressPaths AvailableCompressPaths() {
    CompressPaths Available = {
        {{"reference", GostCompress, GostRunReference}, {"interleaved", GostCompressInterleaved, GostRunInterleaved}},
        2};
#if defined(GOST_HAVE_X86_PATHS)
    const X86PathSupport Cpu = ReadX86PathSupport();
    if (Cpu.Sse2) Available.Paths[Available.Count++] = {"sse2", GostCompressSse2, GostRunSse2};
#if defined(__x86_64__)
    if (Cpu.AvxPath) Available.Paths[Available.Count++] = {"avx-bmi", GostCompressAvx, GostRunAvx};
#else
    if (Cpu.Ssse3) Available.Paths[Available.Count++] = {"ssse3", GostCompressSsse3, GostRunSsse3};
    if (Cpu.AvxPath) Available.Paths[Available.Count++] = {"avx", GostCompressAvx, GostRunAvx};
#endif
#endif
    return Available;
}

GostRunFunction FastestRun() {
    GostRunFunction Run = ChosenRun.load(std::memory_order_relaxed);
    if (!Run) {
        const CompressPaths Available = AvailableCompressPaths();
        Run = Available.Paths[Available.Count - 1].Run;
        ChosenRun.store(Run, std::memory_order_relaxed);
    }
    return Run;
}

void GostReset(GostContext& Ctx) {
    std::memset(&Ctx, 0, sizeof Ctx);
    Ctx.Run = FastestRun();
}
