# The family's table with one more row, as a maintainer adds it: a row of
# new names is taken, one that repeats a file name or an Init name, in any
# case, is refused with both rows named.
#   cmake -DSOURCE_DIR=... -DWORK_DIR=... -P FamilyTableTest.cmake
file(READ ${SOURCE_DIR}/cmake/Plugins.cmake table)
set(description "GOST R 34.11-94 hash plug-in for Korvex")
# Each case: what it is, the status that the run must end with, the row
# added, and what the run must print; separated by @.
set(cases
    "new names for a set that a row has@0@Korvex_GOST_Again|GOST-Again|64|gost94|Test|${description}@^Korvex_GOST_Again[|]"
    "a file name repeated@1@Korvex_GOST|GOST-Again|64|gost94|Test|${description}@file name Korvex_GOST twice:.*\n *Korvex_GOST[|]GOST-Again[|].*\n *Korvex_GOST[|]GOST[|]"
    "a file name in another case@1@KORVEX_GOST2012_512|GOST-Again|64|gost94|Test|${description}@file name KORVEX_GOST2012_512 twice:.*\n *Korvex_GOST2012_512[|]"
    "an Init name in another case@1@Korvex_GOST_Again|gost-cryptopro|64|gost94|Test|${description}@Init name gost-cryptopro twice:.*\n *Korvex_GOST_CryptoPro[|]GOST-CryptoPro[|]")
set(failures 0)
foreach(case IN LISTS cases)
  string(REPLACE "@" ";" fields "${case}")
  list(GET fields 0 what)
  list(GET fields 1 want_status)
  list(GET fields 2 row)
  list(GET fields 3 want)
  string(REPLACE "set(KORVEX_PLUGINS\n" "set(KORVEX_PLUGINS\n    \"${row}\"\n" changed "${table}")
  file(WRITE ${WORK_DIR}/Plugins.cmake "${changed}")
  execute_process(COMMAND ${CMAKE_COMMAND} -P ${WORK_DIR}/Plugins.cmake RESULT_VARIABLE status OUTPUT_VARIABLE out
                  ERROR_VARIABLE out)
  if(NOT status EQUAL want_status OR NOT out MATCHES "${want}")
    message("FAIL: ${what}: status ${status} (want ${want_status}), printed:\n${out}")
    math(EXPR failures "${failures} + 1")
  endif()
endforeach()
if(failures)
  message(FATAL_ERROR "${failures} cases failed")
endif()
