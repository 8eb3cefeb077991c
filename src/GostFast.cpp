// The portable fast path, and the choice among all paths.

#include "GostFast.h"

namespace {

// The three tables split the 32-bit round input into 8, 12 and 12 bits: nibbles 0-1, 2-4 and 5-7.
constexpr WideRoundTables MakeWideTables() {
    WideRoundTables Tables{FoldedTable<256>(0), FoldedTable<4096>(2), {}};
    const auto High = FoldedTable<4096>(5);
    for (std::size_t i = 0; i < High.size(); ++i) Tables.High[i] = HighEntry(RotateLeft(High[i], HighRotation));
    return Tables;
}

} // namespace

alignas(64) constinit const WideRoundTables WideTables = MakeWideTables();

void GostCompressInterleaved(Word256& H, const Word256& M) {
    StepKeys Keys;
    GenerateKeys(H, M, Keys);
    Word256 S;
    EncryptQuarters<ShiftAndMask>(H, Keys, S);
    // H must still hold the old chaining value here, since the mixing takes it along with S; hence
    // the separate S.
    H = MixPsi(H, M, S);
}

CompressPaths AvailableCompressPaths() {
    CompressPaths Available = {{{"reference", GostCompress}, {"interleaved", GostCompressInterleaved}}, 2};
#if defined(GOST_HAVE_X86_PATHS)
    const X86PathSupport Cpu = ReadX86PathSupport();
    // Count doubles as the next free slot, and the order of these appends matters: ActiveCompress
    // takes the last entry.
    if (Cpu.Sse2) Available.Paths[Available.Count++] = {"sse2", GostCompressSse2};
#if defined(__x86_64__)
    if (Cpu.AvxPath) Available.Paths[Available.Count++] = {"avx-bmi", GostCompressAvx};
#else
    if (Cpu.AvxPath) Available.Paths[Available.Count++] = {"avx", GostCompressAvx};
#endif
#endif
    return Available;
}

CompressFunction ActiveCompress() {
    const CompressPaths Available = AvailableCompressPaths();
    // Count is at least 2, so without any x86 path this picks "interleaved".
    return Available.Paths[Available.Count - 1].Compress;
}
