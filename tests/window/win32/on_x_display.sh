#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Runs a command on a private X server with a window manager, for the Windows programs' window
# tests under Wine.
#   on_x_display.sh COMMAND [ARGS...]
set -euo pipefail
source "$(dirname "$0")/../x_session.sh"
x_start
"$@"
