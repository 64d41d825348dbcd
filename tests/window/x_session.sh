# SPDX-License-Identifier: MIT
# A private X session for driving the real program: Xvfb on a free display, jwm as the window
# manager (so frames, the close box and Alt+F4 are real), and helpers to wait for windows and read
# their geometry. Sourced by end_to_end.sh and screenshot.sh; every process it starts is ended on
# exit.

x_session_dir=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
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

x_cleanup() {
  local pid
  for ((i = ${#x_pids[@]} - 1; i >= 0; i--)); do
    pid=${x_pids[i]}
    kill "$pid" 2>/dev/null || true
  done
  for pid in "${x_pids[@]}"; do
    # Bounded: a process that ignores TERM gets KILL after two seconds.
    for _ in $(seq 1 20); do kill -0 "$pid" 2>/dev/null || break; sleep 0.1; done
    kill -KILL "$pid" 2>/dev/null || true
    wait "$pid" 2>/dev/null || true
  done
  rm -rf "$x_work"
}
trap x_cleanup EXIT

x_require() {
  local tool
  for tool in "$@"; do
    command -v "$tool" >/dev/null || fail "$tool is missing (scripts/deps.sh test installs it)"
  done
}

# Polls Command (a string) every 0.1 s until it succeeds, for at most Seconds.
x_wait() {
  local seconds=$1 command=$2
  for _ in $(seq 1 $((seconds * 10))); do
    eval "$command" && return 0
    sleep 0.1
  done
  return 1
}

# Starts Xvfb on a display it picks itself (-displayfd), so this can run beside other X tests,
# then jwm with the test's own configuration, and waits until jwm manages the screen. With
# "bare", no window manager runs. The screen is 1024 x 768 unless x_screen names another size
# (WIDTHxHEIGHTxDEPTH).
x_screen=${x_screen:-1024x768x24}
x_start() {
  local window_manager=${1:-jwm}
  x_require Xvfb jwm xdotool xprop xwininfo
  mkfifo "$x_work/display"
  Xvfb -displayfd 3 -screen 0 "$x_screen" -nolisten tcp -noreset 3>"$x_work/display" 2>"$x_work/xvfb.log" &
  x_pids+=($!)
  local display
  read -r -t 20 display <"$x_work/display" || fail "Xvfb did not start: $(cat "$x_work/xvfb.log")"
  export DISPLAY=":$display"
  # The display number is written once the server listens; wait until it answers a request too.
  x_wait 20 'xprop -root _NET_SUPPORTING_WM_CHECK >/dev/null 2>&1' ||
    fail "Xvfb on $DISPLAY does not answer: $(cat "$x_work/xvfb.log"; ls -la /tmp/.X11-unix)"
  [ "$window_manager" = bare ] && return 0
  # jwm gives up at once when it cannot connect. -noreset keeps the server from regenerating, and
  # refusing connections for that moment, after a probe's connection closes; should a connection
  # still be refused, jwm is tried up to three times before the test fails.
  local attempt jwm_pid
  for attempt in 1 2 3; do
    jwm -f "$x_session_dir/jwmrc" >"$x_work/jwm.log" 2>&1 &
    jwm_pid=$!
    x_pids+=("$jwm_pid")
    x_wait 20 'xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q "window id" || ! kill -0 '"$jwm_pid"' 2>/dev/null' &&
      kill -0 "$jwm_pid" 2>/dev/null && return 0
    echo "jwm attempt $attempt on $DISPLAY: $(cat "$x_work/jwm.log")" >&2
    sleep 0.5
  done
  fail "jwm did not start on $DISPLAY: $(cat "$x_work/jwm.log"; cat "$x_work/xvfb.log"; ls -la /tmp/.X11-unix)"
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
