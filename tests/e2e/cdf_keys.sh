#!/usr/bin/env bash
# cdf keys: headless runs from the command line, and a real terminal (tmux,
# 80 x 25) sending plain keys and the bytes of terminals with extended keys.
source "$(dirname "$0")/lib.sh"

# A line of the tester's log: key, scan, event, hot, shift byte, name.
has_line() {  # has_line NAME TEXT REGEX
  grep -Eq "$3" <<<"$2" || fail "$1" "$2"
}

# --- headless -------------------------------------------------------------
out=$("$cdf" keys --keys "C-m Enter S-Del S-Ins C-a C-] F1 click:10,20" --screen); rc=$?
[[ $rc == 0 ]] || fail "headless rc $rc"
has_line "headless Ctrl+M" "$out" '║ +0 +161 +0 +0  04 -C-  Ctrl\+M'
has_line "headless Enter" "$out" '║ +13 +0 +0 +0  00 ---  Enter'
has_line "headless Shift+Del" "$out" '║ +0 +231 +0 +0  0[12] S--  Shift\+Del'
has_line "headless Shift+Ins" "$out" '║ +0 +230 '
has_line "headless Ctrl+A" "$out" '║ +0 +149 +0 +0  04 -C-  Ctrl\+A'
has_line "headless Ctrl+]" "$out" '║ +0 +177 +0 +0  04 -C-  Ctrl\+\]'
has_line "headless F1" "$out" '║ +0 +59 +0 +0  00 ---  F1'
has_line "headless click" "$out" '║ +10 +20 +-1 +0  .. ...  click 10,20'
[[ $(wc -l <<<"$out") == 25 ]] || fail "headless screen has 25 rows" "$out"

# Alt+Up and Ctrl+D share scan 152, Alt+Tab and Ctrl+Q 165: the shift state names the key.
out=$("$cdf" keys --keys "M-Up C-d M-Tab M-Enter" --screen)
has_line "headless Alt+Up" "$out" '║ +0 +152 +0 +0  08 --A  Alt\+Up '
has_line "headless Ctrl+D" "$out" '║ +0 +152 +0 +0  04 -C-  Ctrl\+D '
has_line "headless Alt+Tab" "$out" '║ +0 +165 +0 +0  08 --A  Alt\+Tab '
has_line "headless Alt+Enter" "$out" '║ +0 +28 +0 +0  08 --A  Alt\+Enter '

# A click has the shift keys of its own, not those of the key before it.
out=$("$cdf" keys --keys "M-1 click:10,20" --screen)
has_line "headless click after Alt+1" "$out" '║ +10 +20 +-1 +0  00 ---  click 10,20'

out=$("$cdf" keys --hotkeys --keys "C-m C-n" --screen); rc=$?
has_line "headless --hotkeys Ctrl+M" "$out" '║ +3 +0 +0 +3  04 -C-  hot 161 Ctrl\+M'
has_line "headless --hotkeys Ctrl+N" "$out" '║ +3 +0 +0 +1  04 -C-  hot 162 Ctrl\+N'

out=$("$cdf" keys --keys "a" --screen=attr); rc=$?
[[ $rc == 0 && $(wc -l <<<"$out") == 50 ]] || fail "screen=attr gives two blocks" "$out"

"$cdf" keys --nonsense >/dev/null 2>&1; rc=$?
[[ $rc == 2 ]] || fail "unknown option exits 2 (got $rc)"
"$cdf" keys --keys "NoSuchKey" --screen >/dev/null 2>&1; rc=$?
[[ $rc == 2 ]] || fail "bad KEYS exits 2 (got $rc)"
grep "Escape twice" <<<"$("$cdf" keys --help)" >/dev/null || fail "help"

# --- tmux -----------------------------------------------------------------
if ! command -v tmux >/dev/null; then
  echo "tmux not found: terminal part skipped"
  exit $((fails > 0))
fi
sock="cdfkeys$$"
wait_seconds=5
on_exit() { tm kill-server 2>/dev/null; }

# The exit status goes through a file: tmux 3.3 does not always report it
# for a pane whose process has gone.
printf '#!/bin/sh\n"%s" keys\necho $? >"%s/status"\n' "$cdf" "$tmp" >"$tmp/run"
chmod +x "$tmp/run"
tm -f /dev/null new-session -d -s t -x 80 -y 25 "$tmp/run"
tm set-option -t t remain-on-exit on
wait_for "cdf keys" || fail "tmux: tester did not start" "$(pane)"

tm send-keys -t t Enter
wait_for '║ +13 +0 ' || fail "tmux Enter"
tm send-keys -t t -H 1b 5b 32 37 3b 35 3b 31 30 39 7e   # xterm modifyOtherKeys Ctrl+M
wait_for '║ +0 +161 .*Ctrl\+M +1b 5b 32 37' || fail "tmux xterm Ctrl+M"
tm send-keys -t t -H 1b 5b 31 30 39 3b 35 75            # kitty Ctrl+M
wait_for '║ +0 +161 .*Ctrl\+M +1b 5b 31 30 39 3b 35 75' || fail "tmux kitty Ctrl+M"
tm send-keys -t t S-DC
wait_for '║ +0 +231 .*Shift\+Del +1b 5b 33 3b 32 7e' || fail "tmux Shift+Del"
tm send-keys -t t C-a
wait_for '║ +0 +149 .*Ctrl\+A +01' || fail "tmux Ctrl+A"
tm send-keys -t t -H 1b 5b 3c 30 3b 31 30 3b 35 4d      # SGR mouse: left press at row 5, column 10
tm send-keys -t t -H 1b 5b 3c 30 3b 31 30 3b 35 6d      # and its release
wait_for '║ +5 +10 +-1 +0  .. ...  click 5,10 +\^\[\[<0;10;5M\^\[\[<0;10;5m' || fail "tmux click with its reports" "$(pane)"
screen=$(pane)
has_line "tmux Ctrl+M scan" "$screen" '║ +0 +161 +0 +0  04 -C-  Ctrl\+M'
# The keypad: kitty's Enter, keypad 5 without NumLock, the application keypad's 1.
tm send-keys -t t -H 1b 5b 35 37 34 31 34 75
wait_for '║ +13 +0 .*Enter +1b 5b 35 37 34 31 34 75' || fail "tmux kitty keypad Enter" "$(pane)"
tm send-keys -t t -H 1b 5b 45
wait_for '║ +0 +76 .*Keypad 5 +1b 5b 45' || fail "tmux keypad 5" "$(pane)"
tm send-keys -t t -H 1b 4f 71
wait_for "║ +49 +0 .*'1' +1b 4f 71" || fail "tmux application keypad 1" "$(pane)"
# Alt+1, then a click with no shift key and one with Ctrl.
tm send-keys -t t M-1
wait_for '║ +0 +120 .*Alt\+1 ' || fail "tmux Alt+1" "$(pane)"
tm send-keys -t t -H 1b 5b 3c 30 3b 31 32 3b 36 4d 1b 5b 3c 30 3b 31 32 3b 36 6d
wait_for '║ +6 +12 +-1 +0  00 ---  click 6,12' || fail "tmux click after Alt+1 without Alt" "$(pane)"
tm send-keys -t t -H 1b 5b 3c 31 36 3b 31 32 3b 36 4d 1b 5b 3c 31 36 3b 31 32 3b 36 6d
wait_for '║ +6 +12 +-1 +0  04 -C-  click 6,12' || fail "tmux click with Ctrl" "$(pane)"

tm send-keys -t t Escape
wait_for 'Escape once more' || fail "tmux first Escape" "$(pane)"
tm send-keys -t t Escape
status=""
wait_file "$tmp/status" && status=$(<"$tmp/status")
[[ $status == 0 ]] || fail "tmux: two Escapes end the tester with 0 (got '$status')"
for _ in $(seq 100); do
  [[ $(tm display-message -p -t t '#{pane_dead}') == 1 ]] && break
  sleep 0.05
done
grep -q "cdf keys" <<<"$(pane)" && fail "tmux: terminal restored after the end" "$(pane)"

exit $((fails > 0))
