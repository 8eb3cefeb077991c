# The family of plug-ins, one row each:
#   file name | Init name | digest text length | engine | parameter set | description
# The engine is a folder of src/; the parameter set is the engine's own
# word for the variant (a GOST R 34.11-94 box set, a GOST R 34.11-2012
# digest size). The engine and its parameter set make the row's algorithm,
# engine/set, under which tests/support/known_digests.txt keeps the digests: a new
# member of an algorithm that the file has is this row alone.
set(KORVEX_PLUGINS
    "Korvex_GOST|GOST|64|gost94|Test|GOST R 34.11-94 hash plug-in for Korvex (test parameter set)"
    "Korvex_GOST_CryptoPro|GOST-CryptoPro|64|gost94|CryptoPro|GOST R 34.11-94 hash plug-in for Korvex (CryptoPro parameter set)"
    "Korvex_GOST2012_256|GOST-2012-256|64|streebog|256|GOST R 34.11-2012 hash plug-in for Korvex (256-bit)"
    "Korvex_GOST2012_512|GOST-2012-512|128|streebog|512|GOST R 34.11-2012 hash plug-in for Korvex (512-bit)")

# korvex_plugin_row(ROW PREFIX) sets PREFIX_FILE, _NAME, _LENGTH, _ENGINE, _PARAMETERS, _DESCRIPTION
# and _ALGORITHM.
function(korvex_plugin_row row prefix)
  string(REPLACE "|" ";" fields "${row}")
  list(GET fields 0 file)
  list(GET fields 1 name)
  list(GET fields 2 length)
  list(GET fields 3 engine)
  list(GET fields 4 parameters)
  list(GET fields 5 description)
  foreach(field file name length engine parameters description)
    string(TOUPPER ${field} upper)
    set(${prefix}_${upper} "${${field}}" PARENT_SCOPE)
  endforeach()
  set(${prefix}_ALGORITHM ${engine}/${parameters} PARENT_SCOPE)
endfunction()

# korvex_check_family(ROWS...) fails, naming both rows, where two rows give
# one file name or one Init name, in any case: Windows finds a file in any
# case, and the host chooses a plug-in by its name in any case.
function(korvex_check_family)
  set(seen)
  foreach(row IN LISTS ARGN)
    korvex_plugin_row("${row}" plugin)
    foreach(earlier IN LISTS seen)
      korvex_plugin_row("${earlier}" other)
      foreach(field file:FILE Init:NAME)
        string(REPLACE ":" ";" field "${field}")
        list(GET field 1 key)
        string(TOLOWER "${plugin_${key}}" this)
        string(TOLOWER "${other_${key}}" that)
        if(this STREQUAL that)
          list(GET field 0 what)
          message(FATAL_ERROR "The family's table gives the ${what} name ${other_${key}} twice:\n"
                              "  ${earlier}\n  ${row}")
        endif()
      endforeach()
    endforeach()
    list(APPEND seen "${row}")
  endforeach()
endfunction()

# korvex_parameter_sets(ENGINE VARIABLE): the parameter sets that the table's
# rows of ENGINE name, each once, in the table's order.
function(korvex_parameter_sets engine variable)
  set(sets)
  foreach(row IN LISTS KORVEX_PLUGINS)
    korvex_plugin_row("${row}" plugin)
    if(plugin_ENGINE STREQUAL engine)
      list(APPEND sets ${plugin_PARAMETERS})
    endif()
  endforeach()
  list(REMOVE_DUPLICATES sets)
  set(${variable} ${sets} PARENT_SCOPE)
endfunction()

korvex_check_family(${KORVEX_PLUGINS})
# The plug-ins' file names, for whatever takes them all.
set(KORVEX_PLUGIN_FILES)
foreach(row IN LISTS KORVEX_PLUGINS)
  korvex_plugin_row("${row}" plugin)
  list(APPEND KORVEX_PLUGIN_FILES ${plugin_FILE})
endforeach()
# Run as a script (cmake -P), it prints the table, a row a line, for the
# scripts that need the family before any build.
if(CMAKE_SCRIPT_MODE_FILE)
  foreach(row IN LISTS KORVEX_PLUGINS)
    execute_process(COMMAND ${CMAKE_COMMAND} -E echo "${row}")
  endforeach()
  return()
endif()

# korvex_plugin_under_test(TARGET FILE): TARGET is built for the plug-in FILE,
# its row's identity given as KORVEX_TEST_PLUGIN_NAME, _TEXT_LENGTH, _FILE,
# _DESCRIPTION and _ALGORITHM.
function(korvex_plugin_under_test target file)
  foreach(row IN LISTS KORVEX_PLUGINS)
    korvex_plugin_row("${row}" plugin)
    if(plugin_FILE STREQUAL file)
      target_compile_definitions(${target} PRIVATE KORVEX_TEST_PLUGIN_NAME="${plugin_NAME}"
                                 KORVEX_TEST_PLUGIN_TEXT_LENGTH=${plugin_LENGTH} KORVEX_TEST_PLUGIN_FILE="${file}"
                                 KORVEX_TEST_PLUGIN_DESCRIPTION="${plugin_DESCRIPTION}"
                                 KORVEX_TEST_PLUGIN_ALGORITHM="${plugin_ALGORITHM}")
      return()
    endif()
  endforeach()
  message(FATAL_ERROR "No plug-in ${file} in the family's table")
endfunction()
