#!/usr/bin/env bash
# quillet view as a person uses it: the sample's generated file in a tmux pane of
# 80 x 26, keys sent one by one, and the pane read after each.  The 25 rows must
# be the ones pcsim prints for the same keys; the status line under them tells
# the machine, the keys so far and, at the end, the exit code.  A fault stops the
# player with its reason; a pane of 60 x 20 and a run without a terminal get a
# one-line refusal and exit code 1.
#
# view_in_tmux.sh TMUX QUILLET QUILGEN PCSIM SAMPLE_TEXT
set -euo pipefail
tmux_program=$1 quillet=$2 quilgen=$3 pcsim=$4 sample=$5

work=$(mktemp -d)
source "$(dirname "$0")/../../harness/support/tmux_pane.sh"

cp "$sample" "$work/SAMPLE.TXT"
(cd "$work" && "$quilgen" SAMPLE.TXT /e >/dev/null)

# The 25 rows pcsim prints after the keys.
expected_rows() {
  "$pcsim" ${1:+--keys "$1"} "$work/SAMPLE.com" | sed -n 's/^|\(.*\)|$/\1/p' | sed 's/ *$//'
}
check_rows() {
  local keys=$1
  diff <(expected_rows "$keys") <(pane | head -n 25) >&2 ||
    fail "the rows after keys '$keys' are not the screen pcsim shows"
}

# The player in a pane of the smallest size it takes.
start_pane -x 80 -y 26 \
  "cd '$work' && TERM=screen '$quillet' view SAMPLE.com; echo \$? > '$work/exit'; sleep 60"
wait_for "VGA colour | keys: 0 |"
check_rows ""
[ "$(pane | sed -n 25p)" = "$(expected_rows "" | sed -n 25p)" ] || fail "no legend on row 25"
pane | grep -qF "Active Keys" || fail "no legend"

keys=""
count=0
for key in NPage:PgDn End:End Up:Up; do
  tmux send-keys "${key%%:*}"
  keys="${keys:+$keys,}${key##*:}"
  count=$((count + 1))
  wait_for "VGA colour | keys: $count |"
  check_rows "$keys"
done

tmux send-keys Escape
wait_for "keys: 4 | exit code 0 | any key leaves"
check_rows "$keys,Esc"
tmux send-keys q
for _ in $(seq 100); do [ -s "$work/exit" ] && break; sleep 0.1; done
[ "$(cat "$work/exit" 2>/dev/null)" = 0 ] || fail "the player did not leave with exit code 0"
tmux kill-server

# A program that carries its code page's font: the player shows its letters
# on a VGA, where the font is loaded, and code page 437 on a CGA, where it is not.
printf 'Съешь же ещё этих булок\n' > "$work/ru.txt"
(cd "$work" && "$quillet" make ru.txt -q)
start_pane -x 80 -y 26 "cd '$work' && TERM=screen '$quillet' view RU.com; sleep 60"
wait_for "VGA colour | keys: 0 |"
pane | head -n 1 | grep -qF "Съешь же ещё этих булок" || fail "no Russian letters on a VGA"
tmux kill-server
start_pane -x 80 -y 26 "cd '$work' && TERM=screen '$quillet' view RU.com --machine cga; sleep 60"
wait_for "CGA | keys: 0 |"
pane | head -n 1 | grep -qF "æΩÑΦ∞ ªÑ ÑΘ±" || fail "not code page 437 on a CGA"
tmux kill-server

# A fault stops the program: the status line gives the reason, any key leaves
# the player with exit code 1 and the reason on standard error.
printf '\xF4' > "$work/HALT.com"
start_pane -x 80 -y 26 \
  "cd '$work' && TERM=screen '$quillet' view HALT.com 2> '$work/halt.err'; echo \$? > '$work/halt.exit'; sleep 60"
wait_for "keys: 0 | stopped: halted at 1000:0100 | any key leaves"
tmux send-keys q
for _ in $(seq 100); do [ -s "$work/halt.exit" ] && break; sleep 0.1; done
[ "$(cat "$work/halt.exit" 2>/dev/null)" = 1 ] || fail "a fault did not give exit code 1"
grep -qF "quillet view: the program stopped: halted" "$work/halt.err" ||
  fail "a fault: $(cat "$work/halt.err")"
tmux kill-server

# Too small a terminal: one clear line, exit code 1.
start_pane -x 60 -y 20 \
  "cd '$work' && TERM=screen '$quillet' view SAMPLE.com 2> '$work/small.err'; echo \$? > '$work/small.exit'; sleep 60"
for _ in $(seq 100); do [ -s "$work/small.exit" ] && break; sleep 0.1; done
[ "$(cat "$work/small.exit")" = 1 ] || fail "a 60 x 20 pane did not give exit code 1"
grep -qF "quillet view: the terminal has 60 x 20 cells; the player needs at least 80 x 26" \
  "$work/small.err" || fail "a 60 x 20 pane: $(cat "$work/small.err")"
grep -qF "quillet shot" "$work/small.err" || fail "the refusal does not point to quillet shot"
[ "$(wc -l < "$work/small.err")" = 1 ] || fail "the refusal is more than one line"

# No terminal at all.
status=0
(cd "$work" && "$quillet" view SAMPLE.com < /dev/null > "$work/none.out" 2> "$work/none.err") ||
  status=$?
[ "$status" = 1 ] || fail "without a terminal the exit code is $status, not 1"
grep -qF "quillet view: standard input and output must be a terminal" "$work/none.err" ||
  fail "without a terminal: $(cat "$work/none.err")"
grep -qF "quillet shot" "$work/none.err" || fail "the refusal does not point to quillet shot"
echo "quillet view: pages, keys, status line and refusals as expected"
