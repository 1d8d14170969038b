# The shipped wall-snap defaults: data/wallsnap/defaults.json is compiled into the plan library
# (FillDefaultWallSnapTable and the fallback for damaged records read it) and written by
# tools/datagen as "owsi_default.dat". A change of the source reconfigures and rebuilds both.
set(KELVANE_WALLSNAP_SOURCE ${CMAKE_SOURCE_DIR}/data/wallsnap/defaults.json)
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${KELVANE_WALLSNAP_SOURCE})
file(READ ${KELVANE_WALLSNAP_SOURCE} KELVANE_WALLSNAP_JSON)
file(CONFIGURE OUTPUT ${CMAKE_BINARY_DIR}/generated/plan/wallsnapdefaults_source.inc
     CONTENT "// Generated from data/wallsnap/defaults.json; do not edit.\nconstexpr char WallSnapDefaultsSource[] = R\"json(@KELVANE_WALLSNAP_JSON@)json\";\n"
     @ONLY)
if(TARGET kelvane_plan)
  target_include_directories(kelvane_plan PRIVATE ${CMAKE_BINARY_DIR}/generated/plan)
endif()
