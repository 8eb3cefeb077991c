// Speed of the engine against nettle on the same bytes, in one run, with the
// contenders alternating so that drift in the machine's load hits both alike.
// It prints figures and judges nothing.

#include "Gost.h"

#include <nettle/gosthash94.h>

#include <x86intrin.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

namespace {

// 67,108,864 bytes, which fits the 32-bit length that GostUpdate is given; a buffer of 4 GiB or
// more would be cut short by that cast.
constexpr std::size_t BufferBytes = 64u << 20;
constexpr int Rounds = 5;

struct Contender {
    std::string Name;
    std::function<void()> Run;
    // Both minima start far above any real measurement, so the first round replaces them.
    double BestSeconds = 1e300;
    double BestTicks = 1e300;
};

// The counter is read inside the clock's interval. The two minima are kept apart, so the best time
// and the best tick count may come from different rounds.
void Measure(Contender& C) {
    const auto Start = std::chrono::steady_clock::now();
    const unsigned long long TicksStart = __rdtsc();
    C.Run();
    const double Ticks = double(__rdtsc() - TicksStart);
    const double Seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - Start).count();
    C.BestSeconds = std::min(C.BestSeconds, Seconds);
    C.BestTicks = std::min(C.BestTicks, Ticks);
}

// Bytes must be what every contender hashed, since the ratio compares times alone: against a
// baseline of 0.50 s, a contender at 0.25 s shows 2.00. The list must not be empty, because its
// last entry is the baseline.
void Report(const std::vector<Contender>& Contenders, std::size_t Bytes) {
    const double Baseline = Contenders.back().BestSeconds;
    std::printf("%-28s %10s %12s %10s\n", "contender", "MB/s", "cycles/byte", "ratio");
    for (const auto& C : Contenders)
        std::printf("%-28s %10.1f %12.2f %10.2f\n", C.Name.c_str(), Bytes / C.BestSeconds / 1e6,
                    C.BestTicks / Bytes, Baseline / C.BestSeconds);
}

} // namespace

int main() {
    std::vector<std::uint8_t> Buffer(BufferBytes);
    // The product is taken before the shift and the low byte kept: index 0 gives 0, and index 1
    // gives 324027, stored as 187.
    for (std::size_t i = 0; i < Buffer.size(); ++i) Buffer[i] = std::uint8_t(i * 2654435761u >> 13);

    // Volatile, so that the digests count as used and the hashing cannot be optimised away.
    volatile char Sink = 0;
    std::vector<Contender> Contenders = {
        {"engine, in memory", [&] {
             GostContext Ctx;
             GostReset(Ctx);
             GostUpdate(Ctx, Buffer.data(), std::uint32_t(Buffer.size()));
             Sink = Sink + GostFinal(Ctx)[0];
         }},
        {"nettle gosthash94, in memory", [&] {
             gosthash94_ctx Ctx;
             gosthash94_init(&Ctx);
             gosthash94_update(&Ctx, Buffer.size(), Buffer.data());
             std::uint8_t Digest[GOSTHASH94_DIGEST_SIZE];
             gosthash94_digest(&Ctx, sizeof Digest, Digest);
             Sink = Sink + Digest[0];
         }},
    };
    for (int Round = 0; Round < Rounds; ++Round)
        for (auto& C : Contenders) Measure(C);

    std::printf("%zu MiB, best of %d alternating rounds; ratio against the last line\n", BufferBytes >> 20, Rounds);
    Report(Contenders, Buffer.size());
}
