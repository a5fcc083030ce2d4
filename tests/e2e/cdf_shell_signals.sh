#!/usr/bin/env bash
# cdf shell ended while a launched program runs: SIGTERM or SIGHUP to cdf
# ends the program too, headless and in a terminal (tmux); the terminal
# closed ends it through its own hang-up; Ctrl+Z stops program and launcher
# as one job, which fg continues.
source "$(dirname "$0")/lib.sh"
E=$'\e'
cd "$tmp" || exit 1
mkdir work
printf '%s\r\n' "${E}${E}PROGS" "Files" ".Open" "${E}${E}" >m.cdf
"$cdf" shell add m.cdf PROGS 1 Wait "$tmp/work" 'echo $$ >waiting; sleep 30; echo done >finished' >/dev/null

# gone PID: whether the process ends within the waits' time.
gone() {
  for _ in $(seq $((wait_seconds * 20))); do
    kill -0 "$1" 2>/dev/null || return 0
    sleep 0.05
  done
  return 1
}

for sig in TERM HUP; do
  rm -f work/waiting
  "$cdf" shell run m.cdf 1 --headless &
  pid=$!
  wait_file work/waiting || fail "headless: the program started ($sig)"
  kill -"$sig" "$pid"
  { wait "$pid"; } 2>/dev/null
  ended=$?
  check "headless: cdf ended by SIG$sig" $((128 + $(kill -l "$sig"))) "$ended"
  gone "$(<work/waiting)" || { fail "headless: the program outlives cdf (SIG$sig)"; kill "$(<work/waiting)"; }
done

command -v tmux >/dev/null || { echo "tmux is not installed (scripts/deps installs it)"; exit 1; }
sock="cdfkit-shellsig-$$"
on_exit() { tmux -L "$sock" kill-server 2>/dev/null; }
tm -f /dev/null new-session -d -s t -x 80 -y 25 "env HISTFILE=/dev/null PS1='$ ' bash --norc --noprofile -i"
tm send-keys -t t "cd $tmp" Enter
for sig in TERM HUP; do
  rm -f work/waiting cdfpid
  tm send-keys -t t "clear; '$cdf' shell run m.cdf 1 & echo \$! >cdfpid; fg" Enter
  wait_file work/waiting || fail "terminal: the program started ($sig)" "$(pane)"
  kill -"$sig" "$(<cdfpid)"
  gone "$(<cdfpid)" || fail "terminal: cdf did not end on SIG$sig"
  gone "$(<work/waiting)" || { fail "terminal: the program outlives cdf (SIG$sig)"; kill "$(<work/waiting)"; }
  # The terminal's answers to cdf's start-up questions may reach the shell's
  # line once cdf is gone: a fresh line.
  tm send-keys -t t C-c
done

# Ctrl+Z: the shell gets the terminal back; fg lets the program go on.
rm -f work/waiting
tm send-keys -t t "clear; '$cdf' shell run m.cdf 1; echo rc=\$?" Enter
wait_file work/waiting || fail "suspend: the program started" "$(pane)"
tm send-keys -t t C-z
wait_for "Stopped" || fail "suspend: Ctrl+Z gives the shell the terminal" "$(pane)"
tm send-keys -t t "fg" Enter
sleep 0.3
kill -0 "$(<work/waiting)" 2>/dev/null || fail "suspend: the program went on after fg"
tm send-keys -t t C-c
wait_for "rc=" || fail "suspend: Ctrl+C ends the program, the launcher returns" "$(pane)"

# The terminal closed: the program has the foreground and the hang-up.
rm -f work/waiting
tm new-session -d -s u -x 80 -y 25 "'$cdf' shell run '$tmp/m.cdf' 1"
wait_file work/waiting || fail "hang-up: the program started"
tm kill-session -t u
gone "$(<work/waiting)" || { fail "hang-up: the program outlives the terminal"; kill "$(<work/waiting)"; }
[[ -e work/finished ]] && fail "a program ended early wrote on"

# A program that cleans up on SIGTERM has done so by the time cdf has ended.
printf '%s\r\n' "${E}${E}PROGS" "Files" ".Open" "${E}${E}" >c.cdf
printf '%s\n' 'trap "sleep 0.2; echo clean >cleaned; exit 0" TERM' 'echo $$ >waiting' 'sleep 30 & wait' \
  >work/clean.sh
"$cdf" shell add c.cdf PROGS 1 Clean "$tmp/work" 'exec sh clean.sh' >/dev/null
rm -f work/waiting work/cleaned
"$cdf" shell run c.cdf 1 --headless &
pid=$!
wait_file work/waiting || fail "clean-up: the program started"
kill -TERM "$pid"
{ wait "$pid"; } 2>/dev/null
[[ -e work/cleaned ]] || fail "clean-up: cdf ended before the program had cleaned up"

finish "cdf shell signals: all checks passed"
