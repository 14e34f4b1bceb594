# A tmux pane for the tests that use a terminal program as a person does.
# Source it after setting tmux_program (the tmux binary) and work (a temporary
# folder, removed at the end); it gives:
#   tmux ARGS...        tmux on a server of its own, its socket in $work
#   start_pane ARGS...  a detached session (new-session ARGS), with three tries
#   pane                the pane's text, blanks at the ends of lines dropped
#   wait_for TEXT       waits up to ten seconds for the pane to show TEXT
#   fail MESSAGE        says why, shows the pane and exits 1
export LC_ALL=C.UTF-8
export TMUX_TMPDIR="$work"
unset TMUX
tmux_socket="quillet-test-$$"
tmux() { "$tmux_program" -L "$tmux_socket" -f /dev/null "$@"; }
# A new server now and then exits at its start on a busy machine.
start_pane() {
  for _ in 1 2 3; do
    tmux new-session -d "$@" && return 0
    sleep 0.5
  done
  fail "tmux does not start"
}
cleanup() {
  tmux kill-server 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT
fail() {
  echo "FAIL: $*" >&2
  echo "--- pane:" >&2
  tmux capture-pane -p >&2 || true
  exit 1
}
pane() { tmux capture-pane -p | sed 's/ *$//'; }
wait_for() {
  for _ in $(seq 100); do
    pane | grep -qF -- "$1" && return 0
    sleep 0.1
  done
  fail "the pane never showed '$1'"
}
