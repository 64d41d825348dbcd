# SPDX-License-Identifier: MIT
# The newest release in the metainfo (the first one listed) must be the version being built, so
# that software centres do not show a stale version for a new package.
cmake_minimum_required(VERSION 3.25)
file(READ "${METAINFO}" xml)
if(NOT xml MATCHES "<release[ \t\r\n]+[^>]*version=\"([^\"]+)\"")
  message(FATAL_ERROR "${METAINFO}: no <release> with a version")
endif()
if(NOT CMAKE_MATCH_1 STREQUAL VERSION)
  message(FATAL_ERROR "${METAINFO}: newest release is ${CMAKE_MATCH_1}, the project is ${VERSION}")
endif()
