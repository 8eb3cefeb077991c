#pragma once

// What the tests expect of each engine's paths, written apart from the
// engines: the paths that each build has, in order of speed, with what their
// instructions need of the CPU. A path that needed less than its
// instructions do would fault on a CPU that lacks the rest.

#include "CpuFeatures.h"

#include <string>
#include <vector>

struct ModelPath {
    std::string Name;
    unsigned Needs;
};

inline const std::vector<ModelPath> GostModel = {
    {"reference", 0},
    {"interleaved", 0},
#if defined(__x86_64__)
    {"sse2", CpuSse2},
    {"avx-bmi", CpuAvx | CpuBmi1},
#elif defined(__i386__)
    {"sse2", CpuSse2}, {"ssse3", CpuSse2 | CpuSsse3},
    {"avx", CpuAvx},   {"avx-bmi", CpuAvx | CpuBmi1},
#endif
};

inline const std::vector<ModelPath> StreebogModel = {
    {"portable", 0},
#if defined(__i386__)
    {"mmx", CpuMmx},
#endif
#if defined(__i386__) || defined(__x86_64__)
    {"avx512-gfni", CpuAvx512Vbmi | CpuGfni},
#endif
};

// The names of the model's paths that a CPU with these features runs, in order.
inline std::vector<std::string> RunnableNames(const std::vector<ModelPath>& Model, unsigned Features) {
    std::vector<std::string> Names;
    for (const ModelPath& Path : Model)
        if ((Path.Needs & ~Features) == 0) Names.push_back(Path.Name);
    return Names;
}
