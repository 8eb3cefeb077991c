# The 32-bit Windows plug-ins, for 32-bit hosts.
set(CMAKE_SYSTEM_PROCESSOR i686)
set(KORVEX_MINGW_TRIPLE i686-w64-mingw32)
include(${CMAKE_CURRENT_LIST_DIR}/MinGW.cmake)
set(CMAKE_CROSSCOMPILING_EMULATOR wine)
