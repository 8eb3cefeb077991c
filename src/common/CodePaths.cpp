#include "CodePaths.h"

#include <atomic>

namespace {

// The engines' mutable values are this and each table's kept choice of path
// (KeptPathOf). Reading the CPU traps to the hypervisor in a virtual
// machine, which would cost more than hashing a small file, so it is read
// once. Every thread would read the same, so a race to store it is
// harmless; constant initialisation and relaxed order need no lock and
// nothing run at load. One more than the features, 0 while unread.
constinit std::atomic<unsigned> KeptFeatures{0};

} // namespace

unsigned ThisCpuFeatures() {
    unsigned Kept = KeptFeatures.load(std::memory_order_relaxed);
    if (!Kept) {
        Kept = ReadCpuFeatures() + 1;
        KeptFeatures.store(Kept, std::memory_order_relaxed);
    }
    return Kept - 1;
}
