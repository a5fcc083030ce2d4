#!/usr/bin/env bash
# The terminal host in a real terminal (tmux): the 80 x 25 screen centred in a
# larger terminal, a notice in a smaller one and a full redraw after a resize,
# the terminal given back (modes and stty settings) after every signal that
# ends the program, suspend and continue, the keyboard modes tmux claims,
# and a clear error without a terminal. The program is `cdf keys`.
source "$(dirname "$0")/lib.sh"
export LC_ALL=C.UTF-8
command -v tmux >/dev/null || { echo "tmux is not installed (scripts/deps installs it)"; exit 1; }
work=$tmp
# A private tmux server for each run, so a run never meets a server going down.
runs=0
sock="cdfkit-term-$$-0"
on_exit() {
  local i
  for ((i = 1; i <= runs; i++)); do tmux -L "cdfkit-term-$$-$i" kill-server 2>/dev/null; done
}
# alternate screen, cursor visible, mouse reporting, autowrap
modes() { tm display-message -p -t t '#{alternate_on} #{cursor_flag} #{mouse_any_flag} #{wrap_flag}'; }

# Starts `cdf keys` in a fresh pane of ROWS x COLS as a job of an interactive
# shell (job control, as a user runs it), under a script that keeps the stty
# settings before and after and the exit code.
start() {
  tm kill-server 2>/dev/null
  runs=$((runs + 1))
  sock="cdfkit-term-$$-$runs"
  rm -f "$work"/{pid,rc,before,after}
  cat >"$work/run.sh" <<EOS
ulimit -c 0
stty -g >"$work/before"
bash -c 'echo \$\$ >"$work/pid"; exec "$cdf" keys'
echo \$? >"$work/rc"
stty -g >"$work/after"
echo shell again
EOS
  tm -f /dev/null new-session -d -s t -x "$2" -y "$1" "env HISTFILE=/dev/null PS1='$ ' bash --norc --noprofile -i"
  tm send-keys -t t "bash $work/run.sh" Enter
  wait_file "$work/pid" && wait_for "Escape twice" || fail "cdf keys did not start" "$(pane)"
  pid=$(cat "$work/pid")
}

# --- centred, and resized ------------------------------------------------
start 30 100
lines=$(pane)
[[ -z $(sed -n '1,2p;28,30p' <<<"$lines" | tr -d ' ') ]] || fail "rows above and below the screen are empty" "$lines"
grep -Eq '^ {10}(╔|♦)(═)+ cdf keys.(═)+╗ *$' <<<"$(sed -n 3p <<<"$lines")" || fail "screen centred at row 3, column 11" "$lines"
[[ $(modes) == "1 0 1 0" ]] || fail "modes while running: $(modes)"
tm resize-window -t t -x 60 -y 20
wait_for "needs a terminal of 80 x 25; this one is 60 x 20" || fail "notice in a small terminal" "$(pane)"
# A key typed while the notice shows acts on nothing.
tm send-keys -t t C-a
sleep 0.3
tm resize-window -t t -x 80 -y 25
wait_for "^(╔|♦)(═)+ cdf keys" || fail "full redraw once large enough" "$(pane)"
grep -q "needs a terminal" <<<"$(pane)" && fail "notice gone after the redraw" "$(pane)"
grep -q 'Ctrl+A' <<<"$(pane)" && fail "a key typed behind the notice reached the program" "$(pane)"

# --- suspend and continue ------------------------------------------------
kill -TSTP "$pid"
for _ in $(seq 200); do [[ $(modes) == "0 1 0 1" ]] && break; sleep 0.05; done
[[ $(modes) == "0 1 0 1" ]] || fail "terminal given back while stopped: $(modes)"
kill -CONT "$pid"
wait_for "Escape twice" || fail "redrawn after continue" "$(pane)"
[[ $(modes) == "1 0 1 0" ]] || fail "modes again after continue: $(modes)"
tm send-keys -t t C-a
wait_for 'Ctrl\+A' || fail "keys after continue" "$(pane)"
# tmux answered the questions of the start as tmux: modifyOtherKeys went on,
# and on again after the continue, so Ctrl+Enter comes apart from Enter.
tm set-option -g extended-keys on
tm send-keys -t t C-Enter
wait_for 'Ctrl\+Enter +1b 5b 31 33 3b 35 75' || fail "Ctrl+Enter apart (modifyOtherKeys on)" "$(pane)"
kill -TERM "$pid"
wait_file "$work/rc"

# --- every way out gives the terminal back -------------------------------
for sig in TERM INT HUP QUIT ABRT SEGV; do
  start 25 80
  kill -"$sig" "$pid"
  wait_file "$work/rc" || { fail "$sig: the program did not end"; continue; }
  wait_for "shell again" || fail "$sig: shell did not continue" "$(pane)"
  num=$(kill -l "$sig")
  [[ $(cat "$work/rc") == $((128 + num)) ]] || fail "$sig: ended by the signal (rc $(cat "$work/rc"))"
  [[ $(modes) == "0 1 0 1" ]] || fail "$sig: modes restored (got $(modes))"
  cmp -s "$work/before" "$work/after" || fail "$sig: stty settings restored"
done

# Ctrl+C behind the notice ends the program as an interrupt does.
start 25 80
tm resize-window -t t -x 60 -y 20
wait_for "Ctrl\+C to quit" || fail "the notice tells the way out" "$(pane)"
tm send-keys -t t C-c
wait_file "$work/rc" || fail "Ctrl+C behind the notice: the program did not end"
[[ $(cat "$work/rc" 2>/dev/null) == 130 ]] || fail "Ctrl+C behind the notice: rc $(cat "$work/rc" 2>/dev/null)"
[[ $(modes) == "0 1 0 1" ]] || fail "Ctrl+C behind the notice: modes restored (got $(modes))"
cmp -s "$work/before" "$work/after" || fail "Ctrl+C behind the notice: stty settings restored"

# Normal end: two Escapes.
start 25 80
tm send-keys -t t Escape
sleep 0.2
tm send-keys -t t Escape
wait_file "$work/rc" || fail "Escape twice ends the tester"
[[ $(cat "$work/rc") == 0 ]] || fail "normal end rc $(cat "$work/rc")"
[[ $(modes) == "0 1 0 1" ]] || fail "normal end: modes restored (got $(modes))"
cmp -s "$work/before" "$work/after" || fail "normal end: stty settings restored"

# --- no terminal ---------------------------------------------------------
out=$(setsid -w "$cdf" keys 2>&1 </dev/null); rc=$?
[[ $rc == 2 ]] || fail "without a terminal: exit 2 (got $rc)"
grep -q "needs a terminal (or --headless)" <<<"$out" || fail "without a terminal: message" "$out"

exit $((fails > 0))
