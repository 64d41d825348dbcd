#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Installs the Debian packages a task needs, only those that are missing.
#   scripts/deps.sh run    packages to build and start the program
#   scripts/deps.sh test   packages to build and run every test (a superset)
#   scripts/deps.sh windows  packages to build the Windows program and its packages
#   scripts/deps.sh list run|test   print the package names only, installing nothing (for an
#                                   administrator to install when you have no sudo)
set -euo pipefail

# libxkbcommon-dev: Qt's CMake files look for XKB and print "Could NOT find XKB" without it.
# pkg-config and libxcb1-dev: the Qt backend sends a request to the X server at once on first show.
run_packages=(cmake ninja-build g++ pkg-config qt6-base-dev libgl-dev libxkbcommon-dev libxcb1-dev
  fonts-dejavu-core fonts-wqy-microhei)
test_packages=("${run_packages[@]}" libgtest-dev libbenchmark-dev clang libclang-rt-14-dev
  xvfb xauth jwm xdotool xclip x11-utils locales desktop-file-utils appstream dpkg-dev file lintian
  # The accessibility test's bus and client: D-Bus, the AT-SPI bus and registry, libatspi for
  # python3.
  dbus-daemon at-spi2-core python3-gi gir1.2-atspi-2.0
  # The Windows cross-build (MinGW-w64, long double is the x87 type) and its tests under Wine,
  # with Wine's own fonts; python3 generates the duties the Linux and Windows builds compare and
  # reads the executables' resources; make is the generator of the check that the cross-build
  # configures from its toolchain file alone (CMake's default, Unix Makefiles).
  g++-mingw-w64-x86-64-posix wine wine64 fonts-wine nsis python3 make
  # The window-start benchmark's watcher: the X damage extension's client library.
  libxcb-damage0-dev
  # The chart's checks: xmllint, rsvg-convert and ImageMagick's compare.
  libxml2-utils librsvg2-bin imagemagick)
windows_packages=(cmake ninja-build g++-mingw-w64-x86-64-posix nsis)

list_only=false
if [ "${1:-}" = list ]; then
  list_only=true
  shift
fi
case "${1:-}" in
  run) wanted=("${run_packages[@]}") ;;
  test) wanted=("${test_packages[@]}") ;;
  windows) wanted=("${windows_packages[@]}") ;;
  *) echo "usage: $0 [list] run|test|windows" >&2; exit 2 ;;
esac
if $list_only; then
  echo "${wanted[*]}"
  exit 0
fi

missing=()
for p in "${wanted[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if ((${#missing[@]})); then
  echo "Installing: ${missing[*]}"
  sudo_cmd=()
  [ "$(id -u)" -eq 0 ] || sudo_cmd=(sudo)
  "${sudo_cmd[@]}" apt-get update -qq
  DEBIAN_FRONTEND=noninteractive "${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi

# The locale tests read a comma separator from de_DE.UTF-8 and the two-byte Arabic decimal
# separator U+066B from ps_AF.UTF-8; make each when the system lacks it.
if [ "$1" = test ]; then
  for name in de_DE ps_AF; do
    locale -a 2>/dev/null | grep -qi "^$name\.utf-\?8\$" && continue
    sudo_cmd=()
    [ "$(id -u)" -eq 0 ] || sudo_cmd=(sudo)
    "${sudo_cmd[@]}" localedef -i "$name" -f UTF-8 "$name.UTF-8" || echo "warning: could not make $name.UTF-8"
  done
fi
