# The shipped project files (blank project, default template, sample project) are generated at
# build time from the descriptions under data/projects by tools/datagen, so they always match
# the current file format. Output: <build>/data/appdata/... and <build>/data/documents/...
file(GLOB KELVANE_PROJECT_SOURCES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/data/projects/*.json
     ${CMAKE_SOURCE_DIR}/data/symbols/*.json ${CMAKE_SOURCE_DIR}/data/smartblocks/*.json
     ${CMAKE_SOURCE_DIR}/data/graphicobjects/*.json ${CMAKE_SOURCE_DIR}/data/inventory/*.txt)
set(KELVANE_DATA_DIR ${CMAKE_BINARY_DIR}/data)

# The builder of shipped files is no part of the program: only the generator and the tests that
# seed a fresh home use it, and it needs no more than the project document layer.
# The symbol set is built into libraries by the program's own library build.
add_library(kelvane_shippeddata STATIC tools/datagen/shippeddata.cpp tools/datagen/shippeddata.h
            tools/datagen/symboldata.cpp tools/datagen/symboldata.h
            tools/datagen/smartblockdata.cpp tools/datagen/smartblockdata.h
            tools/datagen/graphicobjectdata.cpp tools/datagen/graphicobjectdata.h
            tools/datagen/sampledevices.cpp tools/datagen/sampledevices.h)
# Our starter inventory: item tables in, the Database folder's fixed-record files, the symbol
# default items and the inventory groups out.
add_library(kelvane_inventorydata STATIC tools/datagen/inventorydata.cpp tools/datagen/inventorydata.h)
target_link_libraries(kelvane_inventorydata PUBLIC kelvane_inventory)
target_include_directories(kelvane_inventorydata PUBLIC ${CMAKE_SOURCE_DIR}/tools)

# The sample's devices carry their default items, so the project builder uses the inventory.
target_link_libraries(kelvane_shippeddata PUBLIC kelvane_libraries kelvane_inventorydata)
target_include_directories(kelvane_shippeddata PUBLIC ${CMAKE_SOURCE_DIR}/tools)
kelvane_use_pch(kelvane_shippeddata)

add_executable(datagen tools/datagen/main.cpp tools/datagen/wallsnapdata.cpp tools/datagen/wallsnapdata.h)
target_link_libraries(datagen PRIVATE kelvane_shippeddata kelvane_plan kelvane_inventorydata)
kelvane_use_pch(datagen)

set(KELVANE_SHIPPED_FILES
    "${KELVANE_DATA_DIR}/appdata/Tarvik Software/Kelvane 4.0/_Blank_Project.vdf"
    "${KELVANE_DATA_DIR}/documents/Tarvik Software/Kelvane 4.0/New Project Templates/Default New Project.vdf"
    "${KELVANE_DATA_DIR}/documents/Tarvik Software/Kelvane 4.0/Project Samples/Zazi Vorivavo colored wires.vdf"
    "${KELVANE_DATA_DIR}/documents/Tarvik Software/Kelvane 4.0/Program Files/Temp/owsi_default.dat"
    "${KELVANE_DATA_DIR}/documents/Tarvik Software/Kelvane 4.0/Graphic Objects/Plan Marks/North Arrow.vdf"
    "${KELVANE_DATA_DIR}/documents/Tarvik Software/Kelvane 4.0/Smart Blocks/Legends/Symbol Legend.vdf"
    "${KELVANE_DATA_DIR}/documents/Tarvik Software/Kelvane Inventory/Database/QuickLink.dat"
    "${KELVANE_DATA_DIR}/documents/Tarvik Software/Kelvane 4.0/Program Files/Default Inventory Database.dat")
add_custom_command(
  OUTPUT ${KELVANE_SHIPPED_FILES}
  COMMAND ${CMAKE_COMMAND} -E env QT_QPA_PLATFORM=offscreen
          $<TARGET_FILE:datagen> ${CMAKE_SOURCE_DIR}/data/projects ${KELVANE_DATA_DIR}
  DEPENDS datagen ${KELVANE_PROJECT_SOURCES} ${CMAKE_SOURCE_DIR}/data/wallsnap/defaults.json
  COMMENT "Generating the shipped symbols, libraries and project files"
  VERBATIM)
add_custom_target(shipped_data ALL DEPENDS ${KELVANE_SHIPPED_FILES})

# Our HTML help, opened when no compiled help file is installed, goes beside the blank project.
file(GLOB KELVANE_HELP_SOURCES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/data/help/*.html)
foreach(help ${KELVANE_HELP_SOURCES})
  get_filename_component(name "${help}" NAME)
  configure_file("${help}" "${KELVANE_DATA_DIR}/appdata/Tarvik Software/Kelvane 4.0/${name}" COPYONLY)
endforeach()
