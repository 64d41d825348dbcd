#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Release check, run by hand as root (it needs the network to Debian's archive): installs the
# package with apt into a fresh minimal Debian 12 root that has no build tools, starts the
# program there on a private X server with a window manager, and saves a screenshot.
#   packaging/check-clean-install.sh build/release/pumprate_1.0.0_amd64.deb [screenshot.png]
# needs on this machine: debootstrap, xvfb, x11-utils, jwm, imagemagick
set -euo pipefail
deb=$(realpath "$1")
screenshot=$(realpath "${2:-clean-install.png}")

fail() { echo "FAIL: $*" >&2; exit 1; }
source "$(dirname "$0")/../scripts/lib/x-server.sh"

root=$(mktemp -d /var/tmp/pumprate-clean.XXXXXX)
chmod 755 "$root"  # apt downloads as _apt
pids=()
cleanup() {
  for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
  x_server_stop
  wait 2>/dev/null || true
  umount "$root/tmp/.X11-unix" 2>/dev/null || true
  umount "$root/proc" 2>/dev/null || true
  rm -rf --one-file-system "$root"
}
trap cleanup EXIT

echo "== minimal Debian 12 root in $root"
debootstrap --variant=minbase bookworm "$root" >"$root.log" 2>&1 ||
  fail "debootstrap failed, see $root.log"
rm -f "$root.log"
cp /etc/resolv.conf "$root/etc/resolv.conf"
mount -t proc proc "$root/proc"
cp "$deb" "$root/tmp/"

echo "== apt install $(basename "$deb")"
chroot "$root" apt-get update -qq
chroot "$root" env DEBIAN_FRONTEND=noninteractive \
  apt-get install -y -qq --no-install-recommends "/tmp/$(basename "$deb")"
for tool in cc c++ gcc cmake make ninja dpkg-shlibdeps; do
  if chroot "$root" sh -c "command -v $tool" >/dev/null; then fail "the root has $tool"; fi
done

echo "== starting pumprate"
mkdir -p "$root/tmp/.X11-unix"
mount --bind /tmp/.X11-unix "$root/tmp/.X11-unix"
x_server_start 800x600x24 || fail "no X server: $(cat "$x_server_log")"
x_window_manager_start || fail "no window manager: $(cat "$x_server_log")"
chroot "$root" env -i DISPLAY="$DISPLAY" HOME=/root PATH=/usr/bin:/bin LANG=C.UTF-8 \
  pumprate &
pids+=($!)

window=''
for _ in $(seq 1 80); do
  window=$(xwininfo -root -tree | awk '/"Form1"/ {print $1; exit}')
  [ -n "$window" ] && break
  sleep 0.25
done
[ -n "$window" ] || fail "no window titled Form1 appeared"
sleep 1  # let the window manager draw the frame and the task-bar button
xprop -id "$window" WM_CLASS
xprop -id "$window" -notype _NET_WM_ICON | grep 'Icon (' || fail "the window has no icon"
import -window root "$screenshot"
echo "== the window started; screenshot: $screenshot"
