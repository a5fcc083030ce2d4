#!/usr/bin/env bash
# dwxdemo in a real terminal (tmux, 80 x 25): the frame and the logo appear, a
# key ends the logo pause at once (and without a key it ends after 3 seconds),
# the demonstration menu follows; Escape or its last entry ends the program
# with 0, the terminal left on its normal screen with the cursor visible. Once in colour, once with NO_COLOR=1. The program runs
# on copies of the definition files in a scratch directory.
set -euo pipefail
build=$(cd "${1:?usage: dwxdemo_start.sh BUILD_DIR}" && pwd)
command -v tmux >/dev/null || { echo "tmux is not installed (scripts/deps installs it)"; exit 1; }

work=$(mktemp -d)
# A private tmux server for each run, so runs never meet a server going down.
runs=0
sock=""
cleanup() {
  local i
  for ((i = 1; i <= runs; i++)); do tmux -L "cdfkit-dwxdemo-$$-$i" kill-server 2>/dev/null || true; done
  rm -rf "$work"
}
trap cleanup EXIT
cp "$build/DWXDEMO.CDF" "$build/MONOCOL.CDF" "$work/"

fail() {
  echo "FAIL: $*"
  echo "--- screen:"
  tmux -L "$sock" capture-pane -p -t demo 2>/dev/null || true
  exit 1
}

now() { date +%s.%N; }
elapsed() { awk -v a="$1" -v b="$(now)" 'BEGIN { printf "%.2f", b - a }'; }

# Starts the program in a fresh 80 x 25 session; the shell around it records
# the exit code and keeps the pane open for the checks after the exit.
start() {
  local env=$1
  rm -f "$work/rc"
  [[ -n $sock ]] && { tmux -L "$sock" kill-server 2>/dev/null || true; }
  runs=$((runs + 1))
  sock="cdfkit-dwxdemo-$$-$runs"
  tmux -L "$sock" -f /dev/null new-session -d -s demo -x 80 -y 25 \
    "cd '$work' && env $env '$build/dwxdemo'; echo \$? > '$work/rc.tmp'; mv '$work/rc.tmp' '$work/rc'; sleep 60"
}

# Waits until the screen shows the whole first screen: frame and logo.
wait_logo() {
  local t0
  t0=$(now)
  while :; do
    local screen
    screen=$(tmux -L "$sock" capture-pane -p -t demo 2>/dev/null || true)
    local first last
    first=$(sed -n 1p <<<"$screen")
    last=$(sed -n 25p <<<"$screen")
    if [[ $first == ╔*╗ && $last == ╚*╝ && $screen == *"█████"* && $screen == *"release 0.1"* ]]; then
      return 0
    fi
    (($(awk -v e="$(elapsed "$t0")" 'BEGIN { print (e > 10) }'))) && fail "no frame and logo after 10 s"
    sleep 0.05
  done
}

# Waits until the demonstration menu is on the screen; fails after $1 seconds.
wait_menu() {
  local limit=$1 t0
  t0=$(now)
  until tmux -L "$sock" capture-pane -p -t demo 2>/dev/null | grep -q "Features"; do
    (($(awk -v e="$(elapsed "$t0")" -v l="$limit" 'BEGIN { print (e > l) }'))) && fail "no menu after ${limit} s"
    sleep 0.02
  done
}

# Waits for the exit code; fails when it takes longer than $1 seconds.
wait_exit() {
  local limit=$1 t0
  t0=$(now)
  while [[ ! -f $work/rc ]]; do
    (($(awk -v e="$(elapsed "$t0")" -v l="$limit" 'BEGIN { print (e > l) }'))) && fail "still running after ${limit} s"
    sleep 0.02
  done
  local rc
  rc=$(cat "$work/rc")
  [[ $rc == 0 ]] || fail "exit code $rc"
  local flags
  flags=$(tmux -L "$sock" display-message -p -t demo '#{alternate_on} #{cursor_flag}')
  [[ $flags == "0 1" ]] || fail "terminal not restored (alternate screen, cursor visible: $flags)"
}

# The colours on the screen: the colour list draws the logo yellow and cyan
# on blue; with NO_COLOR the monochrome list leaves only bold and reverse.
colours() {
  tmux -L "$sock" capture-pane -e -p -t demo | grep -o $'\e\[[0-9;]*m' | sort -u | tr '\n' ' '
}

for env in "CDFKIT_TEST=1" "NO_COLOR=1"; do
  # A key ends the 3-second pause at once.
  start "$env"
  wait_logo
  sgr=$(colours)
  if [[ $env == NO_COLOR=1 ]]; then
    grep -qE $'\e\[([349]|10)[0-7]m|\e\[[34]8;' <<<"$sgr" && fail "colours with NO_COLOR: $sgr"
  else
    [[ $sgr == *$'\e[44m'* && $sgr == *$'\e[93m'* ]] || fail "the logo is not yellow on blue: $sgr"
  fi
  t0=$(now)
  tmux -L "$sock" send-keys -t demo x
  wait_menu 1.2
  took=$(elapsed "$t0")
  if [[ $env == NO_COLOR=1 ]]; then
    # The last entry, Exit: Right four times from the first, then Enter.
    tmux -L "$sock" send-keys -t demo Right Right Right Right Enter
    how="the last entry"
  else
    tmux -L "$sock" send-keys -t demo Escape
    how="Escape"
  fi
  wait_exit 2
  echo "ok: $env: frame and logo, a key brought the menu after $took s, $how ended it, exit 0, terminal restored"
done

# Without a key the logo stays for 3 seconds.
start "CDFKIT_TEST=1"
wait_logo
t0=$(now)
wait_menu 5
took=$(elapsed "$t0")
tmux -L "$sock" send-keys -t demo Escape
wait_exit 2
(($(awk -v e="$took" 'BEGIN { print (e >= 2.5) }'))) || fail "the logo pause ended after only $took s"
echo "ok: the logo pause ends by itself after $took s"

# Without its definition file anywhere the program says so and ends with 1;
# nothing is created in its place.
empty=$(mktemp -d)
cp "$build/dwxdemo" "$empty/"
set +e
msg=$(cd "$empty" && ./dwxdemo --headless --keys Enter 2>&1 >/dev/null)
rc=$?
set -e
[[ $rc == 1 && $msg == *"DWXDEMO.CDF not found"* ]] || { rm -rf "$empty"; fail "missing file: rc $rc, '$msg'"; }
[[ ! -e $empty/DWXDEMO.CDF ]] || { rm -rf "$empty"; fail "an empty DWXDEMO.CDF was created"; }
rm -rf "$empty"
echo "ok: a missing DWXDEMO.CDF is reported with exit 1 and not created"
