# The Windows build's tests, run under Wine (the cross-compiling emulator) in
# a private prefix.
foreach(row IN LISTS KORVEX_PLUGINS)
  korvex_plugin_row("${row}" plugin)
  set(description_of_${plugin_FILE} "${plugin_DESCRIPTION}")
endforeach()
set(wine_environment "WINEPREFIX=${CMAKE_BINARY_DIR}/wineprefix" "WINEDEBUG=-all" "WINEDLLOVERRIDES=mscoree,mshtml=")

add_plugin_test(windows_plugin_tests WindowsPluginTest.cpp)
target_compile_definitions(windows_plugin_tests PRIVATE KORVEX_VERSION="${PROJECT_VERSION}"
                                                        KORVEX_DESCRIPTION="${description_of_Korvex_GOST}")
target_link_libraries(windows_plugin_tests PRIVATE windows_test_support)
add_library(windows_test_support STATIC WindowsFiles.cpp CountedOpens.cpp)
target_link_libraries(windows_test_support PUBLIC test_support)
add_plugin_test(windows_guest_tests WindowsGuestTest.cpp)
target_link_libraries(windows_guest_tests PRIVATE psapi windows_test_support)
# The same guest tests for each GOST R 34.11-2012 DLL.
foreach(bits 256 512)
  add_plugin_test(windows_guest_tests_2012_${bits} WindowsGuestTest.cpp PLUGIN Korvex_GOST2012_${bits})
  target_link_libraries(windows_guest_tests_2012_${bits} PRIVATE psapi windows_test_support)
  math(EXPR length "${bits} / 4")
  target_compile_definitions(windows_guest_tests_2012_${bits} PRIVATE KORVEX_GUEST_NAME="GOST-2012-${bits}"
                             KORVEX_GUEST_DLL="Korvex_GOST2012_${bits}.dll" KORVEX_GUEST_LENGTH=${length})
endforeach()
add_plugin_test(windows_path_tests WindowsPathsTest.cpp)
target_link_libraries(windows_path_tests PRIVATE windows_test_support)
# A file past 4 GiB through each DLL, one CTest entry a DLL.
add_plugin_test(windows_large_file_tests WindowsLargeFileTest.cpp)
target_link_libraries(windows_large_file_tests PRIVATE windows_test_support)
set(large_file_cases GOST:Korvex_GOST CryptoPro:Korvex_GOST_CryptoPro Streebog256:Korvex_GOST2012_256
                     Streebog512:Korvex_GOST2012_512)
foreach(entry ${large_file_cases})
  string(REPLACE ":" ";" entry ${entry})
  list(GET entry 0 case)
  list(GET entry 1 plugin)
  string(TOUPPER ${plugin} definition)
  target_compile_definitions(windows_large_file_tests PRIVATE ${definition}_DLL="$<TARGET_FILE:${plugin}>")
  add_dependencies(windows_large_file_tests ${plugin})
  add_test(NAME windows_large_file_${case} COMMAND windows_large_file_tests --gtest_filter=*/${case})
  set_tests_properties(windows_large_file_${case} PROPERTIES ENVIRONMENT "${wine_environment}" TIMEOUT 600)
endforeach()
add_library(version_resource STATIC VersionResource.cpp)
target_link_libraries(version_resource PUBLIC version)
target_link_libraries(windows_plugin_tests PRIVATE version_resource)
target_link_libraries(cryptopro_plugin_tests PRIVATE version_resource)
target_compile_definitions(cryptopro_plugin_tests PRIVATE KORVEX_VERSION="${PROJECT_VERSION}"
                                                          KORVEX_CRYPTOPRO_DESCRIPTION="${description_of_Korvex_GOST_CryptoPro}")
foreach(bits 256 512)
  target_link_libraries(streebog${bits}_plugin_tests PRIVATE version_resource)
  target_compile_definitions(streebog${bits}_plugin_tests PRIVATE KORVEX_VERSION="${PROJECT_VERSION}"
                             KORVEX_STREEBOG_DESCRIPTION="${description_of_Korvex_GOST2012_${bits}}")
endforeach()
foreach(test plugin_tests cryptopro_plugin_tests streebog256_plugin_tests streebog512_plugin_tests
             windows_plugin_tests windows_guest_tests windows_guest_tests_2012_256 windows_guest_tests_2012_512
             windows_path_tests engine_path_tests)
  add_test(NAME ${test} COMMAND ${test})
  set_tests_properties(${test} PROPERTIES ENVIRONMENT "${wine_environment}")
endforeach()

foreach(plugin Korvex_GOST Korvex_GOST_CryptoPro Korvex_GOST2012_256 Korvex_GOST2012_512)
  add_test(NAME dll_exports_${plugin}
           COMMAND ${CMAKE_CURRENT_SOURCE_DIR}/dll_exports_test.sh $<TARGET_FILE:${plugin}>)
endforeach()
# Two builds in other folders give the same bytes as this one.
add_test(NAME dll_reproducible
         COMMAND ${PROJECT_SOURCE_DIR}/scripts/build-dll --compare $<TARGET_FILE:Korvex_GOST>
                 $<TARGET_FILE:Korvex_GOST_CryptoPro> $<TARGET_FILE:Korvex_GOST2012_256>
                 $<TARGET_FILE:Korvex_GOST2012_512>)
set_tests_properties(dll_reproducible PROPERTIES TIMEOUT 600)

set(KORVEX_NATIVE_HOST "" CACHE FILEPATH "The native korvex-host, whose output the Windows host must match")
if(KORVEX_NATIVE_HOST)
  add_test(NAME windows_host_matches_native
           COMMAND ${CMAKE_CURRENT_SOURCE_DIR}/windows_host_test.sh $<TARGET_FILE:korvex-host> ${KORVEX_NATIVE_HOST}
                   ${CMAKE_COMMAND} ${CMAKE_BINARY_DIR})
  set_tests_properties(windows_host_matches_native PROPERTIES ENVIRONMENT "${wine_environment}")
endif()
add_test(NAME windows_host_progress
         COMMAND ${CMAKE_CURRENT_SOURCE_DIR}/host_progress_test.sh $<TARGET_FILE:korvex-host> wine)
set_tests_properties(windows_host_progress PROPERTIES ENVIRONMENT "${wine_environment}" SKIP_RETURN_CODE 77)
