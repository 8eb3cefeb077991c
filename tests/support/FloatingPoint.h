#pragma once

// Floating point as a 32-bit caller does it, in the x87 unit, whose
// registers MMX shares: it goes wrong after code that leaves them taken.
inline bool X87ArithmeticWorks() {
    volatile double Half = 0.5, Sum = 0;
    for (int i = 0; i < 8; ++i) Sum = Sum + Half;
    return Sum == 4.0;
}

#if defined(__i386__) || defined(__x86_64__)
#include <cstdint>

// What a caller's floating point depends on besides its values: the x87
// control word (rounding, precision) and tag word (0xffff: every register
// free, as a call must leave them), and MXCSR (SSE rounding, flush to zero,
// denormals as zero, exception masks).
struct FloatingPointState {
    std::uint16_t X87Control;
    std::uint16_t X87Tags;
    std::uint32_t Mxcsr;
    bool operator==(const FloatingPointState&) const = default;
};

inline FloatingPointState ReadFloatingPointState() {
    // fnstenv masks every x87 exception after it stores; fldenv puts them back.
    std::uint32_t Environment[7];
    std::uint32_t Mxcsr;
    asm volatile("fnstenv %0\n\tfldenv %0\n\tstmxcsr %1" : "=m"(Environment), "=m"(Mxcsr));
    return {std::uint16_t(Environment[0]), std::uint16_t(Environment[2]), Mxcsr};
}

// Sets the control words; the tags are as they are.
inline void SetFloatingPointControl(const FloatingPointState& State) {
    asm volatile("fldcw %0\n\tldmxcsr %1" : : "m"(State.X87Control), "m"(State.Mxcsr));
}
#endif
