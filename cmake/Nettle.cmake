# Debian's nettle, used only as a black box: oracle for tests, baseline for the benchmark.
find_path(NETTLE_INCLUDE_DIR nettle/gosthash94.h)
find_library(NETTLE_LIBRARY nettle)
if(NETTLE_INCLUDE_DIR AND NETTLE_LIBRARY AND NOT TARGET nettle::nettle)
  add_library(nettle::nettle UNKNOWN IMPORTED)
  set_target_properties(nettle::nettle PROPERTIES
    IMPORTED_LOCATION "${NETTLE_LIBRARY}"
    INTERFACE_INCLUDE_DIRECTORIES "${NETTLE_INCLUDE_DIR}")
endif()
