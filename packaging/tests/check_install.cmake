# SPDX-License-Identifier: MIT
# Installs the build into a fresh root and checks that exactly the expected files land there,
# then lets appstreamcli check that the installed metainfo, desktop entry and icons fit together.
#   -DBUILD_DIR=<build dir> -DROOT=<scratch dir> -DAPP_ID=<id> -DSIZES=<icon sizes>
#   -DAPPSTREAMCLI=<appstreamcli>
cmake_minimum_required(VERSION 3.25)
file(REMOVE_RECURSE "${ROOT}")
execute_process(COMMAND "${CMAKE_COMMAND}" --install "${BUILD_DIR}" --prefix "${ROOT}/usr"
  RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE output)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "cmake --install failed (${result}):\n${output}")
endif()

include(${CMAKE_CURRENT_LIST_DIR}/installed_files.cmake)
list(TRANSFORM installed_files PREPEND usr/ OUTPUT_VARIABLE expected)
file(GLOB_RECURSE installed LIST_DIRECTORIES false RELATIVE "${ROOT}" "${ROOT}/*")
compare_file_sets("installed files" expected installed)

execute_process(COMMAND test -x "${ROOT}/usr/bin/pumprate" RESULT_VARIABLE not_executable)
if(not_executable)
  message(FATAL_ERROR "${ROOT}/usr/bin/pumprate is not executable")
endif()

# The desktop entry must start the installed program and name the installed icon.
set(entry "${ROOT}/usr/share/applications/${APP_ID}.desktop")
file(STRINGS "${entry}" exec_line REGEX "^Exec=")
file(STRINGS "${entry}" icon_line REGEX "^Icon=")
string(REGEX REPLACE "^Exec=([^ ]*).*" "\\1" exec_program "${exec_line}")
string(REGEX REPLACE "^Icon=" "" icon_name "${icon_line}")
if(NOT exec_program OR NOT EXISTS "${ROOT}/usr/bin/${exec_program}")
  message(FATAL_ERROR "${entry}: '${exec_line}' does not start an installed program")
endif()
foreach(icon IN ITEMS scalable/apps/${icon_name}.svg LISTS SIZES)
  if(NOT icon MATCHES "/")
    set(icon ${icon}x${icon}/apps/${icon_name}.png)
  endif()
  if(NOT icon_name OR NOT EXISTS "${ROOT}/usr/share/icons/hicolor/${icon}")
    message(FATAL_ERROR "${entry}: '${icon_line}' has no installed hicolor/${icon}")
  endif()
endforeach()

execute_process(COMMAND "${APPSTREAMCLI}" validate-tree --no-net "${ROOT}"
  RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE output)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "appstreamcli validate-tree ${ROOT} failed (${result}):\n${output}")
endif()
message(STATUS "${output}")
