# One static library per source folder, built from whatever sources the folder holds.
set_property(GLOBAL PROPERTY KELVANE_LIBRARIES "")

function(kelvane_use_pch target)
  target_precompile_headers(${target} REUSE_FROM kelvane_pch)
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

function(kelvane_library name dir)
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS
       ${CMAKE_SOURCE_DIR}/${dir}/*.cpp ${CMAKE_SOURCE_DIR}/${dir}/*.h ${CMAKE_SOURCE_DIR}/${dir}/*.qrc)
  list(FILTER sources INCLUDE REGEX "\\.cpp$")
  if(NOT sources)
    return()
  endif()
  file(GLOB_RECURSE all CONFIGURE_DEPENDS
       ${CMAKE_SOURCE_DIR}/${dir}/*.cpp ${CMAKE_SOURCE_DIR}/${dir}/*.h ${CMAKE_SOURCE_DIR}/${dir}/*.qrc)
  add_library(kelvane_${name} STATIC ${all})
  kelvane_refresh_automoc(kelvane_${name} ${CMAKE_BINARY_DIR} "${all}")
  target_link_libraries(kelvane_${name} PUBLIC kelvane_common ${ARGN})
  kelvane_use_pch(kelvane_${name})
  set_property(GLOBAL APPEND PROPERTY KELVANE_LIBRARIES kelvane_${name})
endfunction()

function(kelvane_link_group name)
  get_property(libs GLOBAL PROPERTY KELVANE_LIBRARIES)
  add_library(${name} INTERFACE)
  target_link_libraries(${name} INTERFACE kelvane_common "$<LINK_GROUP:RESCAN,${libs}>")
endfunction()
