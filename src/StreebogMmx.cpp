// The MMX path (i686): a 512-bit value as eight 64-bit MMX registers, so
// that a 64-bit xor is one instruction where i686's integer unit takes two,
// and each table lookup of LPS is one pxor from memory. The input of each
// LPS goes through memory, whose bytes index the tables directly.

#include "StreebogPaths.h"

#if defined(__i386__)

#include "StreebogConstants.h"

#include <mmintrin.h>

namespace {

struct Vector {
    __m64 W[8];
};

__attribute__((target("mmx"), always_inline)) inline Vector Load(const void* Bytes) {
    Vector V;
    std::memcpy(V.W, Bytes, sizeof V.W);
    return V;
}

// Out := LPS(A ^ B).
__attribute__((target("mmx"), always_inline)) inline void XorLps(const Vector& A, const Vector& B, Vector& Out) {
    alignas(8) std::uint8_t Bytes[64];
    for (int i = 0; i < 8; ++i) {
        const __m64 X = _mm_xor_si64(A.W[i], B.W[i]);
        std::memcpy(Bytes + 8 * i, &X, 8);
    }
    for (int j = 0; j < 8; ++j) {
        __m64 Sum = *reinterpret_cast<const __m64*>(&StreebogTables[0][Bytes[j]]);
        for (int k = 1; k < 8; ++k)
            Sum = _mm_xor_si64(Sum, *reinterpret_cast<const __m64*>(&StreebogTables[k][Bytes[8 * k + j]]));
        Out.W[j] = Sum;
    }
}

} // namespace

__attribute__((target("mmx"), flatten)) void StreebogRunMmx(Word512& H, StreebogTotals* Totals,
                                                            const std::uint8_t* Blocks, std::size_t Count) {
    Vector State = Load(H.data());
    for (const std::uint8_t* End = Blocks + 64 * Count; Blocks != End; Blocks += 64) {
        const Vector M = Load(Blocks);
        Vector N = Load(Word512{Totals ? Totals->Bits : 0}.data());
        // g_N: K_1 = LPS(h ^ N); round i takes K_i, and K_(i+1) = LPS(K_i ^ C_i).
        Vector Key, Data, Next;
        XorLps(State, N, Key);
        XorLps(M, Key, Data);
        for (int i = 0; i < 12; ++i) {
            XorLps(Key, Load(StreebogC[i].data()), Next);
            Key = Next;
            if (i == 11) break;
            XorLps(Data, Key, Next);
            Data = Next;
        }
        for (int i = 0; i < 8; ++i)
            State.W[i] = _mm_xor_si64(_mm_xor_si64(State.W[i], Data.W[i]), _mm_xor_si64(Key.W[i], M.W[i]));
        if (Totals) {
            Totals->Bits += 512;
            StreebogAddBlock(Totals->Sum, StreebogLoad(Blocks));
        }
    }
    std::memcpy(H.data(), State.W, sizeof State.W);
    // The x87 unit shares the MMX registers: give them back.
    _mm_empty();
}

#endif
