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
