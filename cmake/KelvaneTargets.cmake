# One static library per source folder. Each declares the libraries it uses, so the layers run
# one way and a library can be built and tested with only what lies below it.
option(KELVANE_PCH "Compile with the shared precompiled header" ON)

function(kelvane_use_pch target)
  if(KELVANE_PCH)
    target_precompile_headers(${target} REUSE_FROM kelvane_pch)
  endif()
endfunction()

# AUTOMOC under Ninja does not rescan a target whose source list changed (a new header with
# Q_OBJECT stays unmocced); dropping its timestamp when the list changes makes it rescan.
function(kelvane_refresh_automoc target binary_dir sources)
  string(MD5 hash "${sources}")
  if(NOT "${hash}" STREQUAL "${KELVANE_SOURCES_${target}}")
    file(REMOVE "${binary_dir}/${target}_autogen/timestamp")
    set(KELVANE_SOURCES_${target} "${hash}" CACHE INTERNAL "")
  endif()
endfunction()

# kelvane_library(name dir [FILES_MATCHING regex] [EXCLUDE regex] [NO_PCH] LINKS lib...)
# Builds kelvane_<name> from the folder's files (those matching FILES_MATCHING, without those
# matching EXCLUDE), linking LINKS publicly. A folder without sources is reported, not skipped
# in silence.
function(kelvane_library name dir)
  cmake_parse_arguments(ARG "NO_PCH" "FILES_MATCHING;EXCLUDE" "LINKS" ${ARGN})
  file(GLOB_RECURSE all CONFIGURE_DEPENDS
       ${CMAKE_SOURCE_DIR}/${dir}/*.cpp ${CMAKE_SOURCE_DIR}/${dir}/*.h ${CMAKE_SOURCE_DIR}/${dir}/*.qrc)
  if(ARG_FILES_MATCHING)
    list(FILTER all INCLUDE REGEX "${ARG_FILES_MATCHING}")
  endif()
  if(ARG_EXCLUDE)
    list(FILTER all EXCLUDE REGEX "${ARG_EXCLUDE}")
  endif()
  set(sources ${all})
  list(FILTER sources INCLUDE REGEX "\\.cpp$")
  if(NOT sources)
    message(STATUS "Kelvane: ${dir} has no sources yet; kelvane_${name} is not built")
    return()
  endif()
  add_library(kelvane_${name} STATIC ${all})
  kelvane_refresh_automoc(kelvane_${name} ${CMAKE_BINARY_DIR} "${all}")
  target_link_libraries(kelvane_${name} PUBLIC kelvane_common ${ARG_LINKS})
  if(NOT ARG_NO_PCH)
    kelvane_use_pch(kelvane_${name})
  endif()
endfunction()
