# SPDX-License-Identifier: MIT
# A private X server, and a window manager on it, for whatever needs a display: the window tests,
# the Windows tests under Wine, the screenshots, the window-start benchmark and the clean-install
# check. Sourced, not run:
#   source scripts/lib/x-server.sh
#   x_server_start [SCREEN [COMMAND PREFIX...]]   Xvfb on a free display; exports DISPLAY
#   x_window_manager_start [JWMRC]                jwm on it, waited for until it manages the screen
#   x_server_stop                                 ends both; call it from the caller's EXIT trap
#   x_end PID...                                  ends other processes the same way
#   x_wait SECONDS COMMAND                        polls a command until it succeeds
# The caller reads a failure from the return status; the file x_server_log holds what went wrong
# and what the server and the window manager said.

x_server_pid=''
x_window_manager_pid=''
x_server_work=''
x_server_log=''

# Polls Command (a string) every 0.1 s until it succeeds, for at most Seconds.
x_wait() {
  local seconds=$1 command=$2
  for _ in $(seq 1 $((seconds * 10))); do
    eval "$command" && return 0
    sleep 0.1
  done
  return 1
}

# Starts Xvfb with a screen of SCREEN (default 1024x768x24) on a display it picks itself
# (-displayfd), so this can run beside other X servers; a COMMAND PREFIX such as a real-time
# priority's `chrt -f -R 10` runs the server. Returns once the server answers a request.
# -noreset keeps the server from regenerating, and refusing connections for that moment, after
# its last client leaves.
x_server_start() {
  local screen=${1:-1024x768x24} display
  shift $(($# > 0 ? 1 : 0))
  x_server_work=$(mktemp -d)
  x_server_log="$x_server_work/x.log"
  : >"$x_server_log"
  command -v Xvfb >/dev/null && command -v xprop >/dev/null ||
    { echo "Xvfb or xprop is missing (scripts/deps.sh test installs them)" >>"$x_server_log"; return 1; }
  mkfifo "$x_server_work/display"
  "$@" Xvfb -displayfd 3 -screen 0 "$screen" -nolisten tcp -noreset 3>"$x_server_work/display" \
    2>>"$x_server_log" &
  x_server_pid=$!
  read -r -t 20 display <"$x_server_work/display" || { echo "Xvfb did not start" >>"$x_server_log"; return 1; }
  export DISPLAY=":$display"
  # The display number is written once the server listens; wait until it answers a request too.
  x_wait 20 'xprop -root _NET_SUPPORTING_WM_CHECK >/dev/null 2>&1' ||
    { echo "Xvfb on $DISPLAY does not answer" >>"$x_server_log"; return 1; }
}

# Starts jwm, with the configuration JWMRC when one is given, and returns once it manages the
# screen. jwm gives up at once when it cannot connect; should a connection be refused, it is
# tried up to three times.
x_window_manager_start() {
  local attempt
  command -v jwm >/dev/null || { echo "jwm is missing (scripts/deps.sh test installs it)" >>"$x_server_log"; return 1; }
  for attempt in 1 2 3; do
    jwm ${1:+-f "$1"} >>"$x_server_log" 2>&1 &
    x_window_manager_pid=$!
    x_wait 20 'xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q "window id" ||
               ! kill -0 '"$x_window_manager_pid"' 2>/dev/null' &&
      kill -0 "$x_window_manager_pid" 2>/dev/null && return 0
    echo "jwm attempt $attempt on $DISPLAY failed" >>"$x_server_log"
    sleep 0.5
  done
  x_window_manager_pid=''
  return 1
}

# Ends each process named, in turn: TERM, and KILL when it has not gone after two seconds.
x_end() {
  local pid
  for pid in "$@"; do
    kill "$pid" 2>/dev/null || true
    for _ in $(seq 1 20); do kill -0 "$pid" 2>/dev/null || break; sleep 0.1; done
    kill -KILL "$pid" 2>/dev/null || true
    wait "$pid" 2>/dev/null || true
  done
}

# Ends the window manager, then the server.
x_server_stop() {
  x_end $x_window_manager_pid $x_server_pid
  x_window_manager_pid=''
  x_server_pid=''
  [ -z "$x_server_work" ] || rm -rf "$x_server_work"
  x_server_work=''
}
