#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Runs Debian's package checker on the package that packaging.deb_package built and fails on
# every tag it reports that is not overridden in the package itself: errors, warnings and the
# informational tags alike. The whole report is printed either way.
#   lintian-clean.sh <directory holding the one .deb>
set -euo pipefail
shopt -s nullglob
debs=("$1"/*.deb)
if [ "${#debs[@]}" -ne 1 ]; then
  echo "FAIL: expected one .deb in $1, found ${#debs[@]}" >&2
  exit 1
fi
command -v lintian >/dev/null || { echo "FAIL: lintian is not installed (scripts/deps.sh test)" >&2; exit 1; }

# --fail-on makes the exit status count the informational tags too; --display-info shows them.
status=0
lintian --display-info --tag-display-limit 0 --fail-on error,warning,info "${debs[0]}" || status=$?
if [ "$status" -ne 0 ]; then
  echo "FAIL: lintian reported the tags above for ${debs[0]}" >&2
  exit 1
fi
echo "lintian: no tags for $(basename "${debs[0]}")"
