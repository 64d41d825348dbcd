# SPDX-License-Identifier: MIT
# The newest release in the metainfo (the first one listed) and the newest entry of the package's
# changelog must both be the version being built, so that neither software centres nor
# apt show a stale version for a new package.
#   -DMETAINFO=<metainfo> -DCHANGELOG=<changelog> -DVERSION=<project version>
cmake_minimum_required(VERSION 3.25)

# Fails unless the first match of regex (one group: the version) in file is VERSION.
function(expect_newest_version file regex what)
  file(READ "${file}" text)
  if(NOT text MATCHES "${regex}")
    message(FATAL_ERROR "${file}: no ${what} with a version")
  endif()
  if(NOT CMAKE_MATCH_1 STREQUAL VERSION)
    message(FATAL_ERROR "${file}: newest ${what} is ${CMAKE_MATCH_1}, the project is ${VERSION}")
  endif()
endfunction()

expect_newest_version("${METAINFO}" "<release[ \t\r\n]+[^>]*version=\"([^\"]+)\"" "<release>")
expect_newest_version("${CHANGELOG}" "^pumprate \\(([^)]+)\\) " "changelog entry")
