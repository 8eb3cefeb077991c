# The engine's path and digest tests on emulated CPU models that lack
# features, or have only part of what a path needs (SandyBridge: AVX without
# BMI1), run by qemu-user; each model is told the best path it must get, of
# GOST R 34.11-94's engine and of GOST R 34.11-2012's.
if(CMAKE_SIZEOF_VOID_P EQUAL 8)
  set(emulator qemu-x86_64)
  set(models Westmere:sse2:portable SandyBridge:sse2:portable)
else()
  set(emulator qemu-i386)
  set(models pentium3:interleaved:mmx coreduo:sse2:mmx n270:ssse3:mmx SandyBridge:avx:mmx Haswell:avx-bmi:mmx)
endif()
find_program(KORVEX_QEMU_${CMAKE_SIZEOF_VOID_P} ${emulator})
if(NOT KORVEX_QEMU_${CMAKE_SIZEOF_VOID_P})
  if(KORVEX_REQUIRE_TESTS)
    message(FATAL_ERROR "The tests need ${emulator}: apt-get install qemu-user")
  endif()
  message(STATUS "${emulator} missing: no tests on CPU models")
  return()
endif()
foreach(entry ${models})
  string(REPLACE ":" ";" entry ${entry})
  list(GET entry 0 model)
  list(GET entry 1 best)
  list(GET entry 2 best_streebog)
  add_test(NAME engine_on_${model}
           COMMAND ${KORVEX_QEMU_${CMAKE_SIZEOF_VOID_P}} -cpu ${model} $<TARGET_FILE:engine_path_tests>)
  set_tests_properties(engine_on_${model} PROPERTIES ENVIRONMENT
                        "KORVEX_BEST_PATH=${best};KORVEX_BEST_STREEBOG_PATH=${best_streebog}")
endforeach()
