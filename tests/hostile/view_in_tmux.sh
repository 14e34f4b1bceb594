#!/usr/bin/env bash
# quillet view on each given file in an 80 x 26 tmux pane: it must come to its
# status line (the program waiting for a key, ended, or stopped with the reason),
# or refuse the file at once with one line and exit code 1. Prints "FILE: STATUS
# LINE" or "FILE: refused: MESSAGE" for each.
#
# view_in_tmux.sh TMUX QUILLET FILE...
set -euo pipefail
tmux_program=$1 quillet=$2
shift 2

work=$(mktemp -d)
source "$(dirname "$0")/../../harness/support/tmux_pane.sh"

for file in "$@"; do
  name=$(basename "$file")
  rm -f "$work/exit"
  start_pane -x 80 -y 26 \
    "TERM=screen '$quillet' view '$file' 2> '$work/err'; echo \$? > '$work/exit'; sleep 60"
  for _ in $(seq 100); do
    [ -s "$work/exit" ] && break
    pane | grep -qF "| keys: 0 |" && break
    sleep 0.1
  done
  sleep 0.2
  if [ -s "$work/exit" ]; then
    [ "$(cat "$work/exit")" = 1 ] && [ "$(wc -l < "$work/err")" = 1 ] ||
      fail "$name: the player ended with exit code $(cat "$work/exit"): $(cat "$work/err")"
    echo "$name: refused: $(cat "$work/err")"
  else
    pane | grep -qF "| keys: 0 |" || fail "$name: the pane never showed its status line"
    echo "$name: $(pane | sed -n 26p)"
  fi
  tmux kill-server
done
