// The CPU is read once a process, for both engines and every reset: in a
// virtual machine a read traps to the hypervisor, which costs more than
// hashing a small file. The build wraps the engines' calls of
// ReadCpuFeatures, so that they are counted here.

#include "GostPaths.h"
#include "StreebogPaths.h"

#include <gtest/gtest.h>

namespace {

unsigned CpuReads = 0;

} // namespace

extern "C" unsigned __real__Z15ReadCpuFeaturesv();
extern "C" unsigned __wrap__Z15ReadCpuFeaturesv() {
    ++CpuReads;
    return __real__Z15ReadCpuFeaturesv();
}

namespace {

TEST(Dispatchers, ReadTheCpuOnceAcrossResets) {
    for (int Reset = 0; Reset < 1000; ++Reset) {
        GostContext Gost;
        GostReset(Gost);
        StreebogContext Streebog;
        StreebogReset(Streebog, Reset % 2 ? 256 : 512);
    }
    EXPECT_LE(CpuReads, 1u);
}

} // namespace
