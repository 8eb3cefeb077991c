#pragma once

// Floating point as a 32-bit caller does it, in the x87 unit, whose
// registers MMX shares: it goes wrong after code that leaves them taken.
inline bool X87ArithmeticWorks() {
    volatile double Half = 0.5, Sum = 0;
    for (int i = 0; i < 8; ++i) Sum = Sum + Half;
    return Sum == 4.0;
}
