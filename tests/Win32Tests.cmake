# The Windows build's tests, run under Wine (the cross-compiling emulator) in
# a private prefix.
set(wine_environment "WINEPREFIX=${CMAKE_BINARY_DIR}/wineprefix" "WINEDEBUG=-all" "WINEDLLOVERRIDES=mscoree,mshtml=")

add_plugin_test(windows_plugin_tests WindowsPluginTest.cpp)
foreach(test plugin_tests windows_plugin_tests engine_path_tests)
  add_test(NAME ${test} COMMAND ${test})
  set_tests_properties(${test} PROPERTIES ENVIRONMENT "${wine_environment}")
endforeach()

add_test(NAME dll_exports
         COMMAND ${CMAKE_CURRENT_SOURCE_DIR}/dll_exports_test.sh $<TARGET_FILE:Korvex_GOST>)

set(KORVEX_NATIVE_HOST "" CACHE FILEPATH "The native korvex-host, whose output the Windows host must match")
if(KORVEX_NATIVE_HOST)
  add_test(NAME windows_host_matches_native
           COMMAND ${CMAKE_CURRENT_SOURCE_DIR}/windows_host_test.sh $<TARGET_FILE:korvex-host> ${KORVEX_NATIVE_HOST})
  set_tests_properties(windows_host_matches_native PROPERTIES ENVIRONMENT "${wine_environment}")
endif()
