# SPDX-License-Identifier: MIT
# Builds the Debian package from the build and checks it: it holds exactly the expected files
# under /usr, and its dependencies name what the program needs at run time but cannot be found
# by dpkg-shlibdeps, which reads only the libraries it links against, each package once.
#   -DCPACK=<cpack> -DBUILD_DIR=<build dir> -DOUT=<scratch dir> -DAPP_ID=<id> -DSIZES=<icon sizes>
cmake_minimum_required(VERSION 3.25)
file(REMOVE_RECURSE "${OUT}")
execute_process(COMMAND "${CPACK}" -G DEB --config "${BUILD_DIR}/CPackConfig.cmake" -B "${OUT}"
  RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE output)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "cpack -G DEB failed (${result}):\n${output}")
endif()
file(GLOB deb "${OUT}/*.deb")
list(LENGTH deb count)
if(NOT count EQUAL 1)
  message(FATAL_ERROR "cpack made ${count} .deb files in ${OUT}:\n${output}")
endif()

execute_process(COMMAND dpkg-deb --contents "${deb}" OUTPUT_VARIABLE listing COMMAND_ERROR_IS_FATAL ANY)
string(REGEX MATCHALL "\n-[^\n]*" lines "\n${listing}")  # regular files only
set(packaged "")
foreach(line IN LISTS lines)
  string(REGEX REPLACE "^\n-.* \\./" "" path "${line}")
  list(APPEND packaged "${path}")
endforeach()
include(${CMAKE_CURRENT_LIST_DIR}/installed_files.cmake)
list(TRANSFORM installed_files PREPEND usr/ OUTPUT_VARIABLE expected)
compare_file_sets("files in ${deb}" expected packaged)

execute_process(COMMAND dpkg-deb --field "${deb}" Depends OUTPUT_VARIABLE depends
  COMMAND_ERROR_IS_FATAL ANY)
string(REGEX REPLACE "[ \t\r\n]*\\([^)]*\\)" "" names "${depends}")
string(REGEX REPLACE "[ \t\r\n]" "" names "${names}")
string(REPLACE "," ";" names "${names}")
foreach(needed IN ITEMS libqt6widgets6 qt6-qpa-plugins fonts-wqy-microhei)
  if(NOT needed IN_LIST names)
    message(FATAL_ERROR "${deb}: Depends does not name ${needed}: ${depends}")
  endif()
endforeach()
# A package named twice, as when a hand-written list repeats what dpkg-shlibdeps found with
# another version, leaves apt to satisfy both entries.
set(unique_names ${names})
list(REMOVE_DUPLICATES unique_names)
if(NOT names STREQUAL unique_names)
  message(FATAL_ERROR "${deb}: Depends names a package more than once: ${depends}")
endif()
message(STATUS "${deb}\nDepends: ${depends}")
