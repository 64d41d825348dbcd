# SPDX-License-Identifier: MIT
# The Windows resources of one of the product's programs, as Explorer and the task bar read them:
# the application icon, the version information (the product's name, version, company and
# copyright as the top-level CMakeLists.txt keeps them, with the program's own file name and
# description) and the manifest (program.manifest.in), all in one .rc compiled into TARGET.
#   pumprate_windows_resources(TARGET ASSEMBLY DESCRIPTION)
# ASSEMBLY names the manifest's assembly; the manifest is written as NAME.manifest beside the
# target's build files, NAME being the target's output name.
set(PUMPRATE_WINDOWS_RESOURCES ${CMAKE_CURRENT_LIST_DIR})

function(pumprate_windows_resources target assembly description)
  get_target_property(PUMPRATE_PROGRAM_NAME ${target} OUTPUT_NAME)
  if(NOT PUMPRATE_PROGRAM_NAME)
    set(PUMPRATE_PROGRAM_NAME ${target})
  endif()
  set(PUMPRATE_PROGRAM_ASSEMBLY ${assembly})
  set(PUMPRATE_PROGRAM_DESCRIPTION ${description})
  set(PUMPRATE_ICON ${PROJECT_SOURCE_DIR}/packaging/icons/pumprate.ico)
  set(PUMPRATE_MANIFEST ${CMAKE_CURRENT_BINARY_DIR}/${PUMPRATE_PROGRAM_NAME}.manifest)
  set(rc ${CMAKE_CURRENT_BINARY_DIR}/${PUMPRATE_PROGRAM_NAME}.rc)
  configure_file(${PUMPRATE_WINDOWS_RESOURCES}/program.manifest.in ${PUMPRATE_MANIFEST} @ONLY)
  configure_file(${PUMPRATE_WINDOWS_RESOURCES}/program.rc.in ${rc} @ONLY)
  target_sources(${target} PRIVATE ${rc})
  set_source_files_properties(${rc} PROPERTIES
    OBJECT_DEPENDS "${PUMPRATE_ICON};${PUMPRATE_MANIFEST}")
endfunction()
