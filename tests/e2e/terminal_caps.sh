#!/usr/bin/env bash
# What the terminal host makes of TERM, the locale and the colour settings,
# in a real terminal (tmux), with the bytes the program wrote recorded
# (pipe-pane): a clear refusal and no escape sequence where TERM cannot move
# the cursor, the line-drawing set and no byte above 127 in an ASCII locale,
# the VGA palette's values where the terminal takes 24-bit colour.
source "$(dirname "$0")/lib.sh"
command -v tmux >/dev/null || { echo "tmux is not installed (scripts/deps installs it)"; exit 1; }
sock="cdfcaps$$"
on_exit() { tm kill-server 2>/dev/null; }
modes() { tm display-message -p -t t '#{alternate_on} #{mouse_any_flag}'; }  # alternate screen, mouse
export LC_ALL=C.UTF-8
# A build without terminfo goes by TERM alone: a VT100 is then taken for a
# current terminal.
terminfo=1
grep -Eq '^(CDFKIT_TERMINFO:BOOL=OFF|CDFKIT_TERM_H:PATH=.*NOTFOUND|CDFKIT_TINFO_LIBRARY:FILEPATH=.*NOTFOUND)' \
  "$build/CMakeCache.txt" && terminfo=0

# Runs `cdf keys` under the environment ENV... in a fresh pane, recording
# what it writes in $tmp/bytes; leaves it running (or ended: $tmp/rc).
start() {
  tm kill-server 2>/dev/null
  rm -f "$tmp"/{bytes,rc,err}
  printf '#!/bin/sh\nenv %s "%s" keys 2>"%s/err"\necho $? >"%s/rc"\n' "$*" "$cdf" "$tmp" "$tmp" >"$tmp/run"
  chmod +x "$tmp/run"
  # A plain sh: a line editor would write sequences of its own.
  tm -f /dev/null new-session -d -s t -x 80 -y 25 "sh"
  tm set-option -t t remain-on-exit on
  tm pipe-pane -t t -o "cat >>'$tmp/bytes'"
  tm send-keys -t t "exec $tmp/run" Enter
}
stop() {
  tm send-keys -t t Escape
  sleep 0.2
  tm send-keys -t t Escape
  wait_file "$tmp/rc" || fail "$1: the program did not end"
}
# Bytes above 127 in what the program wrote.
high_bytes() { LC_ALL=C grep -c $'[\x80-\xff]' "$tmp/bytes"; }

# --- terminals that cannot show the screen -------------------------------
for setting in "TERM=dumb" "-u TERM"; do
  start "$setting"
  wait_file "$tmp/rc" || { fail "$setting: the program did not end"; continue; }
  [[ $(cat "$tmp/rc") == 2 ]] || fail "$setting: exit 2 (got $(cat "$tmp/rc"))"
  err=$(cat "$tmp/err")
  grep -q -- "--headless" <<<"$err" || fail "$setting: --headless suggested" "$err"
  if [[ $setting == TERM=dumb ]]; then
    grep -q "TERM=dumb" <<<"$err" || fail "$setting: the message names TERM" "$err"
  else
    grep -q "TERM is not set" <<<"$err" || fail "$setting: the message names TERM" "$err"
  fi
  sleep 0.2
  LC_ALL=C grep -q $'\x1b' "$tmp/bytes" 2>/dev/null && fail "$setting: no escape sequence written" "$(cat -v "$tmp/bytes")"
  [[ $(modes) == "0 0" ]] || fail "$setting: the terminal untouched ($(modes))"
done

# --- a VT100 in an ASCII locale -----------------------------------------
start TERM=vt100 LC_ALL=C
wait_for "cdf keys" || fail "vt100: started" "$(pane)"
# tmux keeps line-drawing cells as the set's letters.
grep -Eq '^lq+ cdf keys q+k' <<<"$(pane)" || fail "vt100: the frame through the line-drawing set" "$(pane)"
((terminfo)) && { [[ $(modes) == "0 0" ]] || fail "vt100: no alternate screen, no mouse ($(modes))"; }
stop vt100
[[ $(high_bytes) == 0 ]] || fail "vt100: no byte above 127" "$(LC_ALL=C grep -a $'[\x80-\xff]' "$tmp/bytes" | cat -v | head -3)"
sgr_colour=$'\x1b\\[([0-9]+;)*(3[0-7]|4[0-7]|9[0-7]|10[0-7])(;[0-9]+)*m'
((terminfo)) && LC_ALL=C grep -aEq "$sgr_colour" "$tmp/bytes" && fail "vt100: no colours (the monochrome display)"
# CDFKIT_UTF8=1: the user's terminal speaks UTF-8 whatever the host's locale.
start TERM=xterm-256color LC_ALL=C CDFKIT_UTF8=1
wait_for "╔═+ cdf keys" || fail "CDFKIT_UTF8=1: UTF-8 frames" "$(pane)"
stop "CDFKIT_UTF8=1"
[[ $(high_bytes) != 0 ]] || fail "CDFKIT_UTF8=1: UTF-8 bytes written"

# --- colours ---------------------------------------------------------------
start TERM=xterm-256color COLORTERM=truecolor
wait_for "cdf keys" || fail "truecolor: started" "$(pane)"
stop truecolor
LC_ALL=C grep -aEq $'\x1b\\[[0-9;]*38;2;[0-9;]*m' "$tmp/bytes" || fail "truecolor: the VGA palette's values"
for setting in "COLORTERM=truecolor CDFKIT_PALETTE=terminal" "COLORTERM=truecolor NO_COLOR=1"; do
  start TERM=xterm-256color $setting
  wait_for "cdf keys" || fail "$setting: started" "$(pane)"
  stop "$setting"
  LC_ALL=C grep -aEq $'\x1b\\[[0-9;]*[34]8;[0-9;]*m' "$tmp/bytes" && fail "$setting: the terminal's own colours"
done
start TERM=xterm-256color CDFKIT_PALETTE=vga
wait_for "cdf keys" || fail "256 colours: started" "$(pane)"
stop "256 colours"
LC_ALL=C grep -aEq $'\x1b\\[[0-9;]*38;5;[0-9;]*m' "$tmp/bytes" || fail "CDFKIT_PALETTE=vga: the nearest 256-colour entries"

finish "terminal capabilities"
