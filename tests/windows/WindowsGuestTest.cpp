// The DLL as a guest in a host's process: loaded and freed again and again,
// called from short-lived threads with small stacks and on every stack
// alignment a caller may give, and with long and non-ASCII paths.

#include "KnownDigests.h"
#include "PluginFixture.h"
#include "WindowsFiles.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <psapi.h>

#include <climits>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>

#if defined(__i386__)
// Calls Function (stdcall) with Count 32-bit arguments, ESP being Offset
// modulo 16 at the call. Callers built by other compilers keep only 4-byte
// alignment.
extern "C" std::int32_t CallWithStackOffset(const void* Function, const std::uintptr_t* Args, std::uintptr_t Count,
                                            std::uintptr_t Offset);
asm(R"(
    .text
    .globl _CallWithStackOffset
_CallWithStackOffset:
    pushl %ebp
    movl %esp, %ebp
    pushl %esi
    pushl %edi
    movl 12(%ebp), %esi
    movl 16(%ebp), %ecx
    movl 20(%ebp), %edx
    andl $-16, %esp
    leal (%edx, %ecx, 4), %edi
    negl %edi
    andl $15, %edi
    subl %edi, %esp
1:  testl %ecx, %ecx
    jz 2f
    pushl -4(%esi, %ecx, 4)
    decl %ecx
    jmp 1b
2:  call *8(%ebp)
    leal -8(%ebp), %esp
    popl %edi
    popl %esi
    popl %ebp
    ret

    .globl _ReportStackOffset@4
_ReportStackOffset@4:
    leal 4(%esp), %eax
    andl $15, %eax
    ret $4
)");
constexpr std::uintptr_t StackOffsets[] = {0, 4, 8, 12};
#elif defined(__x86_64__)
// Calls Function with Count (at most 4) arguments in registers, RSP being
// Offset modulo 64 at the call: the ABI keeps 16-byte alignment and no more,
// so code that counts on 32 or 64 faults on some callers. The registers that
// the callee must keep (RBX, RSI, RDI, R12 to R15, XMM6 to XMM15; RBP is the
// frame) are filled with a pattern first; if any differs after the call, the
// result is LostRegisters instead of the function's.
extern "C" std::int32_t CallWithStackOffset(const void* Function, const std::uintptr_t* Args, std::uintptr_t Count,
                                            std::uintptr_t Offset);
asm(R"(
    .macro fill_xmm reg, value
    movabsq $\value, %rcx
    movq %rcx, %\reg
    punpcklqdq %\reg, %\reg
    .endm
    .macro check_gpr reg, value
    movabsq $\value, %rcx
    cmpq %rcx, %\reg
    jne 8f
    .endm
    .macro check_xmm reg, value
    movabsq $\value, %rcx
    movq %rcx, %xmm0
    punpcklqdq %xmm0, %xmm0
    pcmpeqb %\reg, %xmm0
    pmovmskb %xmm0, %ecx
    cmpl $0xffff, %ecx
    jne 8f
    .endm

    .text
    .globl CallWithStackOffset
CallWithStackOffset:
    pushq %rbp
    movq %rsp, %rbp
    pushq %rbx
    pushq %rsi
    pushq %rdi
    pushq %r12
    pushq %r13
    pushq %r14
    pushq %r15
    subq $168, %rsp
    .irp n, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15
    movups %xmm\n, (\n - 6) * 16(%rsp)
    .endr
    movq %rcx, %r10
    movq %rdx, %r11
    movq %r8, %rax
    movabsq $0x5a5a5a5a5a5a5a01, %rbx
    movabsq $0x5a5a5a5a5a5a5a02, %rsi
    movabsq $0x5a5a5a5a5a5a5a03, %rdi
    movabsq $0x5a5a5a5a5a5a5a04, %r12
    movabsq $0x5a5a5a5a5a5a5a05, %r13
    movabsq $0x5a5a5a5a5a5a5a06, %r14
    movabsq $0x5a5a5a5a5a5a5a07, %r15
    .irp n, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15
    fill_xmm xmm\n, 0xa5a5a5a5a5a5a500 + \n
    .endr
    subq $64, %rsp
    andq $-64, %rsp
    negq %r9
    andq $63, %r9
    subq %r9, %rsp
    testq %rax, %rax
    jz 1f
    movq (%r11), %rcx
    cmpq $1, %rax
    je 1f
    movq 8(%r11), %rdx
    cmpq $2, %rax
    je 1f
    movq 16(%r11), %r8
    cmpq $3, %rax
    je 1f
    movq 24(%r11), %r9
1:  call *%r10
    check_gpr rbx, 0x5a5a5a5a5a5a5a01
    check_gpr rsi, 0x5a5a5a5a5a5a5a02
    check_gpr rdi, 0x5a5a5a5a5a5a5a03
    check_gpr r12, 0x5a5a5a5a5a5a5a04
    check_gpr r13, 0x5a5a5a5a5a5a5a05
    check_gpr r14, 0x5a5a5a5a5a5a5a06
    check_gpr r15, 0x5a5a5a5a5a5a5a07
    .irp n, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15
    check_xmm xmm\n, 0xa5a5a5a5a5a5a500 + \n
    .endr
    jmp 9f
8:  movl $0x80000000, %eax
9:  .irp n, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15
    movups -224 + (\n - 6) * 16(%rbp), %xmm\n
    .endr
    leaq -56(%rbp), %rsp
    popq %r15
    popq %r14
    popq %r13
    popq %r12
    popq %rdi
    popq %rsi
    popq %rbx
    popq %rbp
    ret

    .globl ReportStackOffset
ReportStackOffset:
    leaq 8(%rsp), %rax
    andl $63, %eax
    ret
)");
constexpr std::uintptr_t StackOffsets[] = {0, 16, 32, 48};
#endif
constexpr std::int32_t LostRegisters = INT32_MIN;
// RSP (or ESP) modulo 64 (or 16) at its call, for checking the thunk itself.
extern "C" std::int32_t KORVEX_CALL ReportStackOffset(std::uintptr_t Ignored);

namespace {

constexpr std::int32_t TextLength = TestedPlugin.TextLength;

const std::string GuestAbcDigest = ExpectedDigestOf(TestedPlugin.Algorithm, "\"abc\"");

std::size_t WorkingSet() {
    PROCESS_MEMORY_COUNTERS Counters{};
    Counters.cb = sizeof Counters;
    GetProcessMemoryInfo(GetCurrentProcess(), &Counters, sizeof Counters);
    return Counters.WorkingSetSize;
}

// Runs Cycle Count times and checks that the working set, taken once the
// first tenth has warmed up, grows by less than Slack.
template <typename Body> void ExpectLevel(const char* What, int Count, Body Cycle) {
    constexpr std::size_t Slack = 1 << 20;
    std::size_t AfterWarmUp = 0;
    for (int i = 0; i < Count; ++i) {
        if (i == Count / 10) AfterWarmUp = WorkingSet();
        Cycle(i);
        if (testing::Test::HasFatalFailure()) return;
    }
    const std::size_t End = WorkingSet();
    std::printf("%s: working set %zu KiB after warm-up, %zu KiB after %d cycles\n", What, AfterWarmUp >> 10, End >> 10,
                Count);
    EXPECT_LT(End, AfterWarmUp + Slack) << What << ": the working set grew";
}

class WindowsGuest : public PluginFixture {};

// Without the fixture, which would keep the DLL loaded throughout.
TEST(WindowsGuestReloads, LoadedHashedAndFreedFiveThousandTimes) {
    const TempDir Dir;
    const std::string File = Dir.Write("f", "abc");
    ExpectLevel("load, hash, free", 5000, [&](int Cycle) {
        LoadedPlugin Fresh;
        std::string Error;
        ASSERT_TRUE(LoadPlugin(TestedPlugin.Path, Fresh, Error)) << "cycle " << Cycle << ": " << Error;
        char Dest[129] = {};
        ASSERT_EQ(Fresh.GetHash(File.c_str(), Dest, TextLength), TextLength) << "cycle " << Cycle;
        ASSERT_EQ(Dest, GuestAbcDigest) << "cycle " << Cycle;
        UnloadPlugin(Fresh);
        ASSERT_EQ(GetModuleHandleA((std::string(TestedPlugin.FileName) + ".dll").c_str()), nullptr)
            << "cycle " << Cycle << ": the DLL stays loaded";
    });
}

struct ThreadCall {
    const LoadedPlugin* Loaded;
    const char* Path;
    char Dest[129];
    std::int32_t Written;
};

DWORD WINAPI CallOnThread(void* Parameter) {
    auto* Call = static_cast<ThreadCall*>(Parameter);
    Call->Written = Call->Loaded->GetHash(Call->Path, Call->Dest, TextLength);
    return 0;
}

TEST_F(WindowsGuest, EachCallOnANewThreadWithASmallStack) {
    const std::string File = Dir.Write("f", std::string(100000, 'x'));
    const std::string Expected = Hash(File);
    ASSERT_EQ(Expected.size(), std::size_t(TextLength));
    ExpectLevel("a thread a call", 2000, [&](int Cycle) {
        ThreadCall Call{&Loaded, File.c_str(), {}, -1};
        const HANDLE Thread =
            CreateThread(nullptr, 64 * 1024, CallOnThread, &Call, STACK_SIZE_PARAM_IS_A_RESERVATION, nullptr);
        ASSERT_NE(Thread, nullptr) << "cycle " << Cycle;
        WaitForSingleObject(Thread, INFINITE);
        CloseHandle(Thread);
        ASSERT_EQ(Call.Written, TextLength) << "cycle " << Cycle;
        ASSERT_EQ(std::string(Call.Dest), Expected) << "cycle " << Cycle;
    });
}

TEST_F(WindowsGuest, EveryStackAlignmentAtTheCall) {
    const std::string File = Dir.Write("f", std::string(5000, 'y'));
    const std::string Expected = Hash(File);
    ASSERT_EQ(Expected.size(), std::size_t(TextLength));
    for (std::uintptr_t Offset : StackOffsets) {
        const std::uintptr_t Ignored[] = {0};
        ASSERT_EQ(CallWithStackOffset(reinterpret_cast<const void*>(ReportStackOffset), Ignored, 1, Offset),
                  std::int32_t(Offset))
            << "the thunk";
        char Dest[129] = {};
        const std::uintptr_t HashArgs[] = {std::uintptr_t(File.c_str()), std::uintptr_t(Dest),
                                           std::uintptr_t(TextLength)};
        const std::int32_t Written =
            CallWithStackOffset(reinterpret_cast<const void*>(Loaded.GetHash), HashArgs, 3, Offset);
        EXPECT_NE(Written, LostRegisters) << Offset << ": GetHash changed a register that it must keep";
        EXPECT_EQ(Written, TextLength) << Offset;
        EXPECT_EQ(std::string(Dest), Expected) << Offset;
        const std::uintptr_t InitArgs[] = {std::uintptr_t(Dest), 64};
        const std::int32_t Length =
            CallWithStackOffset(reinterpret_cast<const void*>(Loaded.Init), InitArgs, 2, Offset);
        EXPECT_NE(Length, LostRegisters) << Offset << ": Init changed a register that it must keep";
        EXPECT_EQ(Length, TextLength) << Offset;
        EXPECT_STREQ(Dest, TestedPlugin.InitName) << Offset;
    }
}

#if defined(__x86_64__)
// Windows walks a 64-bit stack by each function's unwind entry, for the host's
// own exception handlers, debuggers and profilers: GetHash, which calls
// further, needs one, or every walk through it stops there.
TEST_F(WindowsGuest, GetHashHasAnUnwindEntry) {
    DWORD64 ImageBase = 0;
    EXPECT_NE(RtlLookupFunctionEntry(DWORD64(Loaded.GetHash), &ImageBase, nullptr), nullptr);
}
#endif

TEST_F(WindowsGuest, LongPathsOpenThroughTheWideApi) {
    ASSERT_EQ(GetACP(), 1252u) << "the names below are in code page 1252";
    const std::string Folder = NestedFolders(Dir, 450);
    ASSERT_FALSE(Folder.empty());
    // é is 0xE9 in code page 1252: the long path is converted as CreateFileA would.
    const std::string File = Folder + "\\caf\xe9.txt";
    const std::wstring WideFile = L"\\\\?\\" + std::wstring(Folder.begin(), Folder.end()) + L"\\caf\u00e9.txt";
    ASSERT_TRUE(WriteAll(CreateFileW(WideFile.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, 0, nullptr), "abc"));
    ASSERT_GE(File.size(), 450u);
    EXPECT_EQ(Hash(File), GuestAbcDigest);
    EXPECT_EQ(Hash(Folder + "\\missing.txt"), "");
    EXPECT_EQ(Hash(Folder), "") << "a folder";
    // A dot component: the full form is taken first.
    EXPECT_EQ(Hash(Folder + "\\.\\caf\xe9.txt"), GuestAbcDigest);
}

TEST_F(WindowsGuest, NonAsciiNamesOfTheAnsiCodePage) {
    ASSERT_EQ(GetACP(), 1252u);
    const std::string File = Dir.Join("caf\xe9");
    ASSERT_TRUE(WriteAll(CreateFileA(File.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, 0, nullptr), "abc"));
    EXPECT_EQ(Hash(File), GuestAbcDigest);
}

// With the file APIs switched to the OEM code page, CreateFileA reads names in
// it, and the long route must convert them the same way.
TEST_F(WindowsGuest, NamesInTheOemCodePageOnceTheFileApisUseIt) {
    ASSERT_EQ(GetOEMCP(), 437u) << "the names below are in code page 437";
    const std::string Folder = NestedFolders(Dir, 450);
    ASSERT_FALSE(Folder.empty());
    for (const std::string& Where : {Dir.Path.string(), Folder}) {
        const std::wstring Wide = L"\\\\?\\" + std::wstring(Where.begin(), Where.end()) + L"\\caf\u00e9";
        ASSERT_TRUE(WriteAll(CreateFileW(Wide.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, 0, nullptr), "abc"));
    }
    SetFileApisToOEM();
    // é is 0x82 in code page 437; 0xE9, its byte in code page 1252, is a Greek theta there.
    EXPECT_EQ(Hash(Dir.Path.string() + "\\caf\x82"), GuestAbcDigest);
    EXPECT_EQ(Hash(Folder + "\\caf\x82"), GuestAbcDigest);
    EXPECT_EQ(Hash(Dir.Path.string() + "\\caf\xe9"), "");
    EXPECT_EQ(Hash(Folder + "\\caf\xe9"), "") << "the long route took the name in the ANSI code page";
    SetFileApisToANSI();
}

} // namespace
