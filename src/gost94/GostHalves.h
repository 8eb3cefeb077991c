#pragma once

// Inside the x86 paths: a 256-bit value as two vectors of eight 16-bit
// words, words 0-7 and 8-15, as the mixing psi sees it.

#include "Gost.h"

#include <emmintrin.h>

struct Halves {
    __m128i Low, High;
};

__attribute__((target("sse2"))) inline Halves Xor(const Halves& A, const Halves& B) {
    return {_mm_xor_si128(A.Low, B.Low), _mm_xor_si128(A.High, B.High)};
}

__attribute__((target("sse2"))) inline Halves LoadHalves(const Word256& W) {
    return {_mm_loadu_si128(reinterpret_cast<const __m128i*>(W.data())),
            _mm_loadu_si128(reinterpret_cast<const __m128i*>(W.data() + 4))};
}

__attribute__((target("sse2"))) inline void StoreHalves(const Halves& In, Word256& W) {
    _mm_storeu_si128(reinterpret_cast<__m128i*>(W.data()), In.Low);
    _mm_storeu_si128(reinterpret_cast<__m128i*>(W.data() + 4), In.High);
}
