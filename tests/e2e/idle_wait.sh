#!/usr/bin/env bash
# An idle program sleeps: cdf run waiting for a key in a real terminal (tmux)
# wakes up a handful of times at most while nobody types, through a resize,
# the "terminal too small" notice and back, and under --watch; keys and saves
# still work, and a "delay" text still ends the dialog by itself.
source "$(dirname "$0")/lib.sh"
# One tmux server a part, so that none starts while another is going away.
socks=("cdfkit-idle-$$" "cdfkit-idle-watch-$$" "cdfkit-idle-delay-$$")
sock=${socks[0]}
on_exit() { for s in "${socks[@]}"; do tmux -L "$s" kill-server 2>/dev/null; done; true; }

command -v tmux >/dev/null || {
  fail "tmux is not installed (scripts/deps installs it)"
  finish ""
}

E=$'\e'
printf '%s\r\n' "${E}${E}FORM a form" '"Form"' \
  "${E}EDIT" '"Name "' 'row 1 col 2 wide 20 store "John"' \
  "${E}CHECKBOX" '"Married"' 'nextrow store 0' \
  "${E}EXIT" "$E$E" \
  "${E}${E}PAUSE" '"Pause"' "${E}TEXT" '"Please wait"' 'row 1 col 2 delay 1' "${E}EXIT" "$E$E" >"$tmp/t.cdf"

switches() { awk '/^voluntary_ctxt_switches/ {print $2}' "/proc/$1/status"; }
# idle NAME PID: fewer than 10 wake-ups in half a second (a poll loop makes
# about 25 in that time).
idle() {
  local before after
  before=$(switches "$2")
  sleep 0.5
  after=$(switches "$2")
  ((after - before < 10)) || fail "$1: $((after - before)) wake-ups in 0.5 s"
}

tm -f /dev/null new-session -d -s t -x 80 -y 25 \
  "exec '$cdf' run '$tmp/t.cdf' FORM >'$tmp/out' 2>&1"
pid=$(tm list-panes -t t -F '#{pane_pid}')
wait_for "Married" || fail "the dialog is shown" "$(pane)"
sleep 0.2  # the terminal's answers to the questions of the start
idle "waiting for a key" "$pid"

tm resize-window -t t -x 60 -y 20
wait_for "Please enlarge it" || fail "the notice on a terminal too small" "$(pane)"
idle "showing the notice" "$pid"
tm resize-window -t t -x 100 -y 30
wait_for "Married" || fail "the dialog again once the terminal is large enough" "$(pane)"
idle "after the resize" "$pid"

tm send-keys -t t End X
wait_for "JohnX" || fail "a key after the idle time" "$(pane)"
tm send-keys -t t Escape
for _ in $(seq $((wait_seconds * 20))); do
  [[ -d /proc/$pid ]] || break
  sleep 0.05
done
[[ -d /proc/$pid ]] && fail "Escape ends the dialog"

# --watch: the idle dialog sleeps until a save, which still shows the new
# version at once.
sock=${socks[1]}
cp "$tmp/t.cdf" "$tmp/w.cdf"
tm -f /dev/null new-session -d -s t -x 80 -y 25 \
  "exec '$cdf' run --watch '$tmp/w.cdf' FORM >'$tmp/out' 2>&1"
pid=$(tm list-panes -t t -F '#{pane_pid}')
wait_for "Married" || fail "the watched dialog is shown" "$(pane)"
sleep 0.2
idle "watching the file" "$pid"
sed 's/Married/Single/' "$tmp/t.cdf" >"$tmp/w.cdf"
wait_for "Single" || fail "a save while the watched dialog sleeps" "$(pane)"

# A delay holds the dialog without a key and ends it.
sock=${socks[2]}
tm -f /dev/null new-session -d -s t -x 80 -y 25 \
  "'$cdf' run '$tmp/t.cdf' PAUSE >'$tmp/out' 2>&1; echo \$? >'$tmp/rc.tmp'; mv '$tmp/rc.tmp' '$tmp/rc'; sleep 60"
wait_file "$tmp/rc" || fail "the delay ends the dialog" "$(pane)"
check "delay exit" 0 "$(cat "$tmp/rc" 2>/dev/null)"
check "delay result" "key=0" "$(head -1 "$tmp/out")"

finish "ok: idle programs sleep"
