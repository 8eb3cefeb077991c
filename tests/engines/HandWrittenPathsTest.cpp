// What is written by hand in assembly gives back the registers that the
// i686 calling convention has a callee keep: ebx, esi, edi and ebp. A
// compiled caller may keep its own values in them across the call, so one
// changed there breaks the caller, and only where it relies on that one.

#include "PathTest.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#if defined(__i386__)

namespace {

// Calls Function(Args[0], ..., Args[4]), cdecl, with ebx, esi, edi and ebp
// set to marks, and gives back a bit for each that came back changed: 1
// ebx, 2 esi, 4 edi, 8 ebp. The call is made with the stack 16-byte aligned.
// clang-format off
extern "C" __attribute__((naked, noinline)) unsigned CallWithMarkedRegisters(const void*, const void* const*) {
    asm(R"(
    pushl   %ebp
    pushl   %ebx
    pushl   %esi
    pushl   %edi
    movl    20(%esp), %eax
    movl    24(%esp), %ecx
    movl    %esp, %edx
    andl    $-16, %esp
    subl    $8, %esp
    pushl   %edx
    pushl   16(%ecx)
    pushl   12(%ecx)
    pushl   8(%ecx)
    pushl   4(%ecx)
    pushl   (%ecx)
    movl    $0x1b1b1b1b, %ebx
    movl    $0x2c2c2c2c, %esi
    movl    $0x3d3d3d3d, %edi
    movl    $0x4e4e4e4e, %ebp
    call    *%eax
    addl    $20, %esp
    xorl    %eax, %eax
    xorl    %ecx, %ecx
    cmpl    $0x1b1b1b1b, %ebx
    setne   %cl
    orl     %ecx, %eax
    cmpl    $0x2c2c2c2c, %esi
    setne   %cl
    shll    $1, %ecx
    orl     %ecx, %eax
    xorl    %ecx, %ecx
    cmpl    $0x3d3d3d3d, %edi
    setne   %cl
    shll    $2, %ecx
    orl     %ecx, %eax
    xorl    %ecx, %ecx
    cmpl    $0x4e4e4e4e, %ebp
    setne   %cl
    shll    $3, %ecx
    orl     %ecx, %eax
    popl    %esp
    popl    %edi
    popl    %esi
    popl    %ebx
    popl    %ebp
    ret
)");
}
// clang-format on

std::string Named(unsigned Changed) {
    std::string Names;
    const char* const Registers[] = {"ebx", "esi", "edi", "ebp"};
    for (unsigned i = 0; i < 4; ++i)
        if (Changed >> i & 1) Names += std::string(" ") + Registers[i];
    return Names.empty() ? " none" : Names;
}

TEST(HandWrittenCode, KeepsTheRegistersThatACalleeKeeps) {
    Word512 H{}, N{};
    std::uint8_t Block[64] = {1, 2, 3};
    const void* const MmxArgs[] = {H.data(), Block, N.data(), &StreebogTables, StreebogC};
#if !defined(__PIC__)
    // Where the tables have link-time addresses, the avx-bmi rounds are written out.
    Word256 State{}, Sum{};
    const void* const AvxBmiArgs[] = {State.data(), Sum.data(), Block, reinterpret_cast<const void*>(std::uintptr_t{2}),
                                      nullptr};
#endif
    const struct {
        const char* Name;
        const void* Function;
        const void* const* Args;
        unsigned Needs;
    } Cases[] = {
        {"mmx (StreebogMmxCompress)", reinterpret_cast<const void*>(&StreebogMmxCompress), MmxArgs, CpuMmx},
#if !defined(__PIC__)
        {"avx-bmi (GostRunAvxBmi)", reinterpret_cast<const void*>(&GostRunAvxBmi), AvxBmiArgs, CpuAvx | CpuBmi1},
#endif
    };
    bool Ran = false;
    for (const auto& C : Cases) {
        if (C.Needs & ~FeaturesOfThisCpu()) continue;
        Ran = true;
        EXPECT_EQ(CallWithMarkedRegisters(C.Function, C.Args), 0u)
            << C.Name << " changed:" << Named(CallWithMarkedRegisters(C.Function, C.Args));
    }
    if (!Ran) GTEST_SKIP() << "this CPU runs none of the code written by hand";
}

} // namespace

#endif
