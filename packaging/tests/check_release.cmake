# SPDX-License-Identifier: MIT
# The newest release in the metainfo (the first one listed) and the newest entry of the package's
# changelog must both be the version being built, so that neither software centres nor
# apt show a stale version for a new package.
#   -DMETAINFO=<metainfo> -DCHANGELOG=<changelog> -DVERSION=<project version>
cmake_minimum_required(VERSION 3.25)
file(READ "${METAINFO}" xml)
if(NOT xml MATCHES "<release[ \t\r\n]+[^>]*version=\"([^\"]+)\"")
  message(FATAL_ERROR "${METAINFO}: no <release> with a version")
endif()
if(NOT CMAKE_MATCH_1 STREQUAL VERSION)
  message(FATAL_ERROR "${METAINFO}: newest release is ${CMAKE_MATCH_1}, the project is ${VERSION}")
endif()

file(STRINGS "${CHANGELOG}" first_line LIMIT_COUNT 1)
if(NOT first_line MATCHES "^pumprate \\(([^)]+)\\) ")
  message(FATAL_ERROR "${CHANGELOG}: the first line is not a changelog entry: ${first_line}")
endif()
if(NOT CMAKE_MATCH_1 STREQUAL VERSION)
  message(FATAL_ERROR "${CHANGELOG}: newest entry is ${CMAKE_MATCH_1}, the project is ${VERSION}")
endif()
