# The Windows builds' tests, 32-bit and 64-bit alike, run under Wine (the
# cross-compiling emulator, which skips them where it cannot run them) in a
# prefix of each build's own.
file(STRINGS ${PROJECT_SOURCE_DIR}/scripts/wine-env wine_environment REGEX "^export ")
list(TRANSFORM wine_environment REPLACE "^export " "")
list(TRANSFORM wine_environment REPLACE "\\$windows_build" "${CMAKE_BINARY_DIR}")
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/scripts/wine-env)
set(wine ${CMAKE_CROSSCOMPILING_EMULATOR})
if(CMAKE_SIZEOF_VOID_P EQUAL 8)
  set(windows_preset win64)
else()
  set(windows_preset win32)
endif()
# Every test here: the skipped ones say so with 77.
set(windows_tests)

add_library(windows_test_support STATIC WindowsFiles.cpp CountedOpens.cpp)
target_link_libraries(windows_test_support PUBLIC test_support)
add_library(version_resource STATIC VersionResource.cpp)
target_link_libraries(version_resource PUBLIC version)
foreach(plugin IN LISTS KORVEX_PLUGIN_FILES)
  target_link_libraries(contract_tests_${plugin} PRIVATE version_resource)
endforeach()

add_plugin_test(windows_plugin_tests WindowsPluginTest.cpp)
target_link_libraries(windows_plugin_tests PRIVATE windows_test_support)
# The guest tests (reloads, a thread a call, every stack alignment, long and
# code-page paths) for every DLL.
add_contract_test(windows_guest_tests WindowsGuestTest.cpp)
foreach(plugin IN LISTS KORVEX_PLUGIN_FILES)
  target_link_libraries(windows_guest_tests_${plugin} PRIVATE psapi windows_test_support)
endforeach()
add_plugin_test(windows_path_tests WindowsPathsTest.cpp)
target_link_libraries(windows_path_tests PRIVATE windows_test_support)
# A file past 4 GiB through each DLL, one CTest entry a DLL.
add_contract_test(windows_large_file_tests WindowsLargeFileTest.cpp)
foreach(plugin IN LISTS KORVEX_PLUGIN_FILES)
  target_link_libraries(windows_large_file_tests_${plugin} PRIVATE windows_test_support)
  add_test(NAME windows_large_file_${plugin} COMMAND windows_large_file_tests_${plugin})
  set_tests_properties(windows_large_file_${plugin} PROPERTIES ENVIRONMENT "${wine_environment}" TIMEOUT 600)
  list(APPEND windows_tests windows_large_file_${plugin})
endforeach()
set(tests windows_plugin_tests windows_path_tests engine_path_tests)
foreach(plugin IN LISTS KORVEX_PLUGIN_FILES)
  list(APPEND tests contract_tests_${plugin} windows_guest_tests_${plugin})
endforeach()
foreach(test IN LISTS tests)
  add_test(NAME ${test} COMMAND ${test})
  set_tests_properties(${test} PROPERTIES ENVIRONMENT "${wine_environment}")
endforeach()
list(APPEND windows_tests ${tests})

foreach(plugin IN LISTS KORVEX_PLUGIN_FILES)
  add_test(NAME dll_exports_${plugin}
           COMMAND ${CMAKE_CURRENT_SOURCE_DIR}/dll_exports_test.sh ${CMAKE_OBJDUMP} $<TARGET_FILE:${plugin}>)
endforeach()
add_test(NAME exe_imports COMMAND ${CMAKE_CURRENT_SOURCE_DIR}/dll_exports_test.sh ${CMAKE_OBJDUMP} $<TARGET_FILE:korvex-host>)
# Two builds in other folders give the same bytes as this one.
set(dlls)
foreach(plugin IN LISTS KORVEX_PLUGIN_FILES)
  list(APPEND dlls $<TARGET_FILE:${plugin}>)
endforeach()
add_test(NAME dll_reproducible
         COMMAND ${PROJECT_SOURCE_DIR}/scripts/build-dll --preset ${windows_preset} --compare ${dlls})
set_tests_properties(dll_reproducible PROPERTIES TIMEOUT 600)

set(KORVEX_NATIVE_HOST "" CACHE FILEPATH "The native korvex-host, whose output the Windows host must match")
if(KORVEX_NATIVE_HOST)
  add_test(NAME windows_host_matches_native
           COMMAND ${CMAKE_CURRENT_SOURCE_DIR}/windows_host_test.sh $<TARGET_FILE:korvex-host> ${KORVEX_NATIVE_HOST}
                   ${CMAKE_COMMAND} ${CMAKE_BINARY_DIR} ${wine})
  set_tests_properties(windows_host_matches_native PROPERTIES ENVIRONMENT "${wine_environment}")
  list(APPEND windows_tests windows_host_matches_native)
endif()
add_test(NAME windows_host_plugin_folder
         COMMAND ${CMAKE_CURRENT_SOURCE_DIR}/host_plugin_folder_test.sh $<TARGET_FILE:korvex-host> wine
                 -- ${stand_in_compiler})
set_tests_properties(windows_host_plugin_folder PROPERTIES ENVIRONMENT "${wine_environment}")
add_test(NAME windows_host_progress
         COMMAND ${CMAKE_CURRENT_SOURCE_DIR}/host_progress_test.sh $<TARGET_FILE:korvex-host> ${wine})
set_tests_properties(windows_host_progress PROPERTIES ENVIRONMENT "${wine_environment}")
list(APPEND windows_tests windows_host_progress)
set_tests_properties(${windows_tests} PROPERTIES SKIP_RETURN_CODE 77)
