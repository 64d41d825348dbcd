#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The real program, run as a user without root's rights (as nobody through setpriv when the test
# runs as root), refuses an output it may not write (as test -w says) with exit status 2 unless
# --force, the table and the chart alike, though the folder lets the file be replaced: a file of
# its own at mode 0444, and another user's file at 0644. With --force the file is replaced and
# keeps its mode. Skipped (status 77) where no such user can be had.
#   read_only_target.sh PUMPRATE_CLI
set -euo pipefail
program="$1"
as_user=()
if [ "$(id -u)" -eq 0 ]; then
  command -v setpriv >/dev/null || { echo "no setpriv to run as another user"; exit 77; }
  as_user=(setpriv --reuid=nobody --regid="$(id -g nobody)" --clear-groups)
  "${as_user[@]}" test -x "$program" || { echo "nobody may not run $program here"; exit 77; }
fi
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }
chmod 0777 "$dir"
printf 'Q,H,n\n50,20,2900\n' >"$dir/in.csv"
chmod 0644 "$dir/in.csv"
run() { "${as_user[@]}" timeout 60 "$program" "$@"; }

for option in -o --chart; do
  # The user's own file without write permission, and (as root) another user's file.
  "${as_user[@]}" sh -c "echo old >'$dir/own' && chmod 0444 '$dir/own'"
  names=(own)
  if [ ${#as_user[@]} -gt 0 ]; then
    echo old >"$dir/other"
    chmod 0644 "$dir/other"
    names+=(other)
  fi
  for name in "${names[@]}"; do
    ! "${as_user[@]}" test -w "$dir/$name" || fail "$name is writable for the user"
    status=0
    run "$option" "$dir/$name" "$dir/in.csv" >/dev/null 2>"$dir/err" || status=$?
    [ "$status" -eq 2 ] || fail "$option $name: exit status $status"
    grep -q "it is read-only for this user; give --force to replace it" "$dir/err" || fail "message: $(cat "$dir/err")"
    [ "$(cat "$dir/$name")" = old ] || fail "$option $name changed it"
    mode=$(stat -c %a "$dir/$name")
    run --force "$option" "$dir/$name" "$dir/in.csv" >/dev/null 2>"$dir/err" || fail "--force $option $name: $(cat "$dir/err")"
    [ "$(cat "$dir/$name")" != old ] || fail "--force $option $name left it as it was"
    [ "$(stat -c %a "$dir/$name")" = "$mode" ] || fail "--force $option $name: mode $(stat -c %a "$dir/$name")"
    rm -f "$dir/$name"
  done
done
[ "$(ls -A "$dir" | tr '\n' ' ')" = "err in.csv " ] || fail "files left: $(ls -A "$dir")"
echo "ok: a file the user may not write is replaced only with --force"
