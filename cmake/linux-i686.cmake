# The engine's tests as 32-bit x86 Linux programs, with the code generation of
# the Windows DLL (i686, no SSE assumed), to run under qemu-i386 on CPU models
# that lack features.
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR i686)
set(CMAKE_C_COMPILER gcc)
set(CMAKE_CXX_COMPILER g++)
set(CMAKE_C_FLAGS_INIT "-m32 -march=pentiumpro -mtune=generic")
set(CMAKE_CXX_FLAGS_INIT "-m32 -march=pentiumpro -mtune=generic")
set(CMAKE_EXE_LINKER_FLAGS_INIT -m32)
set(CMAKE_MODULE_LINKER_FLAGS_INIT -m32)
set(CMAKE_SHARED_LINKER_FLAGS_INIT -m32)
# Position-dependent, as the DLL is: PIC would take a register from i686's seven.
set(CMAKE_POSITION_INDEPENDENT_CODE OFF)
# Only the engine's tests are run from this build; it ships nothing. (Its
# ABI spills more than the DLL's, so the plug-in's frame limit is not its.)
set(KORVEX_ENGINE_TESTS_ONLY ON)
