// The MMX path (i686), by hand: the eight words of an LPS's output in MMX
// registers, where each table lookup is one pxor from memory and a 64-bit
// xor one instruction. Each LPS reads its two sources itself, half a word
// at a time into a general register, xors them there and takes the bytes
// through al/ah and a shift: one store-to-load hop an LPS, from the one
// before. The round loop holds one key LPS and one data LPS, whose code
// fits the decoded-instruction cache, which a full unrolling overflows.
// Written for the GNU assembler, as both the mingw and the Linux gcc take it.

#include "StreebogBlocks.h"
#include "StreebogPaths.h"

#if defined(__i386__)

#include "StreebogConstants.h"

// H := g_N(H, M), N a 512-bit value; the tables and C1 to C12 are passed in,
// so that the code has no address of its own to relocate (PIE, DLL). Naked:
// the compiler gives it its symbol and section, the body is all its own.
// clang-format off
extern "C" __attribute__((naked, noinline)) void
StreebogMmxCompress(std::uint64_t*, const std::uint8_t*, const std::uint64_t*, const StreebogLpsTables*, const Word512*) {
    asm(R"(
# The four bytes of the half word in e\r\()x through table k, each into its
# accumulator mm\m0 to mm\m3; op is movq for word 0, pxor for the others.
.macro streebog_mmx_half r, k, op, m0, m1, m2, m3
    movzbl  %\r\()l, %ecx
    movzbl  %\r\()h, %edx
    shrl    $16, %e\r\()x
    \op     2048*\k(%ebp,%ecx,8), %mm\m0
    \op     2048*\k(%ebp,%edx,8), %mm\m1
    movzbl  %\r\()l, %ecx
    movzbl  %\r\()h, %edx
    \op     2048*\k(%ebp,%ecx,8), %mm\m2
    \op     2048*\k(%ebp,%edx,8), %mm\m3
.endm
# Input word k of an LPS, read from A and B (displacement, base) and xored:
# its byte j through table k into mm_j.
.macro streebog_mmx_word k, ad, ab, bd, bb, op
    movl    \ad+8*\k(\ab), %eax
    movl    \ad+8*\k+4(\ab), %ebx
    xorl    \bd+8*\k(\bb), %eax
    xorl    \bd+8*\k+4(\bb), %ebx
    streebog_mmx_half a, \k, \op, 0, 1, 2, 3
    streebog_mmx_half b, \k, \op, 4, 5, 6, 7
.endm
# Out := LPS(A ^ B), the tables at ebp; Out may be A or B, read before it is written.
.macro streebog_mmx_lps ad, ab, bd, bb, od, ob
    streebog_mmx_word 0, \ad, \ab, \bd, \bb, movq
    .irp k, 1, 2, 3, 4, 5, 6, 7
    streebog_mmx_word \k, \ad, \ab, \bd, \bb, pxor
    .endr
    .irp j, 0, 1, 2, 3, 4, 5, 6, 7
    movq    %mm\j, \od+8*\j(\ob)
    .endr
.endm
    pushl   %ebp
    pushl   %ebx
    pushl   %esi
    pushl   %edi
    # A frame aligned to 64 bytes, whatever the caller's alignment: the key
    # at 0, the data at 64, then the caller's esp, the next and the last C.
    movl    %esp, %eax
    subl    $160, %esp
    andl    $-64, %esp
    movl    %eax, 128(%esp)
    movl    20(%eax), %ecx
    .irp i, 0, 1, 2, 3, 4, 5, 6, 7
    movq    8*\i(%ecx), %mm\i
    movq    %mm\i, 8*\i(%esp)
    .endr
    movl    24(%eax), %edi
    movl    28(%eax), %esi
    movl    32(%eax), %ebp
    movl    36(%eax), %ecx
    movl    %ecx, 132(%esp)
    addl    $11*64, %ecx
    movl    %ecx, 136(%esp)
    # K_1 = LPS(h ^ N); the data's first source is M, then its own value;
    # K_(i+1) = LPS(K_i ^ C_i), and the data takes K_i.
1:
    streebog_mmx_lps 0, %esp, 0, %esi, 0, %esp
    cmpl    136(%esp), %esi
    je      2f
    streebog_mmx_lps 0, %edi, 0, %esp, 64, %esp
    leal    64(%esp), %edi
    movl    132(%esp), %esi
    addl    $64, 132(%esp)
    jmp     1b
    # h ^= E ^ M, E the data's last value ^ K_13, which is still in mm0-mm7.
2:
    movl    128(%esp), %eax
    movl    20(%eax), %ecx
    movl    24(%eax), %edx
    .irp j, 0, 1, 2, 3, 4, 5, 6, 7
    pxor    64+8*\j(%esp), %mm\j
    pxor    8*\j(%edx), %mm\j
    pxor    8*\j(%ecx), %mm\j
    movq    %mm\j, 8*\j(%ecx)
    .endr
    # The x87 unit shares the MMX registers: give them back.
    emms
    movl    %eax, %esp
    popl    %edi
    popl    %esi
    popl    %ebx
    popl    %ebp
    ret
.purgem streebog_mmx_lps
.purgem streebog_mmx_word
.purgem streebog_mmx_half
)");
}
// clang-format on

void StreebogRunMmx(Word512& H, StreebogTotals* Totals, const std::uint8_t* Blocks, std::size_t Count) {
    Word512 N{};
    for (const std::uint8_t* End = Blocks + 64 * Count; Blocks != End; Blocks += 64) {
        N[0] = Totals ? Totals->Bits : 0;
        StreebogMmxCompress(H.data(), Blocks, N.data(), &StreebogTables, StreebogC);
        if (!Totals) continue;
        Totals->Bits += 512;
        StreebogAddBlock(Totals->Sum, StreebogLoad(Blocks));
    }
}

#endif
