#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Runs a command on a private X server with a window manager, for the Windows programs' window
# tests under Wine; with --bare, on one without a window manager.
#   on_x_display.sh [--bare] COMMAND [ARGS...]
set -euo pipefail
source "$(dirname "$0")/../window/x_session.sh"
window_manager=jwm
if [ "${1:-}" = --bare ]; then
  window_manager=bare
  shift
fi
x_start "$window_manager"
"$@"
