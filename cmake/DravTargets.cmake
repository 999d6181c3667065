# Helpers that keep every target of the suite built the same way.

# drav_core_library(name SOURCES... [GUI]): a subsystem core. Links Qt::Core (and Qt::Gui with GUI), never Widgets.
function(drav_core_library name)
  cmake_parse_arguments(ARG "GUI" "" "SOURCES;LINKS" ${ARGN})
  add_library(${name} STATIC ${ARG_SOURCES})
  target_link_libraries(${name} PUBLIC drav_options Qt6::Core ${ARG_LINKS})
  if(ARG_GUI)
    target_link_libraries(${name} PUBLIC Qt6::Gui)
  endif()
endfunction()

# drav_ui_library(name SOURCES... LINKS...): the screens of a subsystem.
function(drav_ui_library name)
  cmake_parse_arguments(ARG "" "" "SOURCES;LINKS" ${ARGN})
  add_library(${name} STATIC ${ARG_SOURCES})
  target_link_libraries(${name} PUBLIC drav_options Qt6::Widgets Qt6::Gui Qt6::Core ${ARG_LINKS})
endfunction()

# drav_program(name DEST root|systems SOURCES... LINKS...): an executable placed in the installation tree.
function(drav_program name)
  cmake_parse_arguments(ARG "" "DEST" "SOURCES;LINKS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE drav_options ${ARG_LINKS})
  if(ARG_DEST STREQUAL "systems")
    set(out "${DRAV_SYSTEMS_DIR}")
    set(dest "Systems")
  else()
    set(out "${DRAV_ROOT_DIR}")
    set(dest ".")
  endif()
  set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY "${out}")
  install(TARGETS ${name} RUNTIME DESTINATION "${dest}")
endfunction()
