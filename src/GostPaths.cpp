// The list of the engine's code paths and the choice among them: the only
// unit that knows every path.

#include "GostSteps.h"

#include <cstring>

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

void GostReset(GostContext& Ctx) {
    std::memset(&Ctx, 0, sizeof Ctx);
    const CompressPaths Available = AvailableCompressPaths();
    Ctx.Run = Available.Paths[Available.Count - 1].Run;
}
