# SPDX-License-Identifier: MIT
# A private X session for driving the real program: Xvfb on a free display, jwm as the window
# manager (so frames, the close box and Alt+F4 are real), and helpers to wait for windows and read
# their geometry. Sourced by the end-to-end tests and the screenshot tool; every process it starts
# is ended on exit.

x_session_dir=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
source "$x_session_dir/../../scripts/lib/x-server.sh"
x_work=$(mktemp -d)
x_pids=()

fail() {
  echo "FAIL: $*" >&2
  if [ -s "$x_work/program.log" ]; then
    echo "--- the program's output:" >&2
    cat "$x_work/program.log" >&2
  fi
  exit 1
}

# The programs the session started, the last first, then the X server.
x_cleanup() {
  local i started_last_first=()
  for ((i = ${#x_pids[@]} - 1; i >= 0; i--)); do started_last_first+=("${x_pids[i]}"); done
  x_end "${started_last_first[@]}"
  x_server_stop
  rm -rf "$x_work"
}
trap x_cleanup EXIT

x_require() {
  local tool
  for tool in "$@"; do
    command -v "$tool" >/dev/null || fail "$tool is missing (scripts/deps.sh test installs it)"
  done
}

# Starts a private X server, then jwm with the test's own configuration, and waits until jwm
# manages the screen. With "bare", no window manager runs. The screen is 1024 x 768 unless
# x_screen names another size (WIDTHxHEIGHTxDEPTH).
x_screen=${x_screen:-1024x768x24}
x_start() {
  local window_manager=${1:-jwm}
  x_require Xvfb jwm xdotool xprop xwininfo
  x_server_start "$x_screen" || fail "no X server: $(cat "$x_server_log"; ls -la /tmp/.X11-unix)"
  [ "$window_manager" = bare ] && return 0
  x_window_manager_start "$x_session_dir/jwmrc" ||
    fail "jwm did not start on $DISPLAY: $(cat "$x_server_log"; ls -la /tmp/.X11-unix)"
}

# Starts the program on the session with "." as the decimal separator; its pid is in x_program_pid.
x_start_program() {
  LC_ALL=C.UTF-8 QT_QPA_PLATFORM=xcb XDG_RUNTIME_DIR="$x_work" "$1" >"$x_work/program.log" 2>&1 &
  x_program_pid=$!
  x_pids+=("$x_program_pid")
}

# Prints the id of the visible window whose title is exactly Title, waiting up to Seconds.
x_window() {
  local title=$1 seconds=${2:-20} id=''
  for _ in $(seq 1 $((seconds * 10))); do
    id=$(xdotool search --onlyvisible --name "^${title}\$" 2>/dev/null | head -n 1 || true)
    [ -n "$id" ] && { echo "$id"; return 0; }
    sleep 0.1
  done
  return 1
}

x_window_gone() {
  ! xdotool search --onlyvisible --name "^$1\$" >/dev/null 2>&1
}

# Prints "left top width height" of a window's outer frame, from its client area and the frame
# extents the window manager sets on it.
x_outer_geometry() {
  local id=$1 x y w h extents left right top bottom
  x=$(xwininfo -id "$id" | awk '/Absolute upper-left X/ {print $NF}')
  y=$(xwininfo -id "$id" | awk '/Absolute upper-left Y/ {print $NF}')
  w=$(xwininfo -id "$id" | awk '/^  Width:/ {print $NF}')
  h=$(xwininfo -id "$id" | awk '/^  Height:/ {print $NF}')
  extents=$(xprop -id "$id" _NET_FRAME_EXTENTS | sed -n 's/.*= //p' | tr -d ' ')
  IFS=, read -r left right top bottom <<<"${extents:-0,0,0,0}"
  echo "$((x - left)) $((y - top)) $((w + left + right)) $((h + top + bottom))"
}
