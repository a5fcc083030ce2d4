#!/usr/bin/env bash
# cdf field from the shell: masks, modes, the calculator and the date and
# time layouts headless, with key= and the quoted text on stdout; usage
# errors exit 2; in a real terminal (tmux) a field is typed into and the
# terminal restored.
source "$(dirname "$0")/lib.sh"
sock="cdfkit-field-$$"
on_exit() { tm kill-server 2>/dev/null; }

field() {  # field WANT ARGS...: the two output lines, exit 0
  local want=$1
  shift
  run field "$@"
  check "field $* exit" 0 "$rc"
  check "field $*" "$want" "${out%$'\n'}"
}

field $'key=13\n"12/34"' --mask '##~/##' --keys 'str:1234 Enter'
field $'key=13\n" 1/34"' --mask '##~/##' --keys 'str:1/34 Enter'
field $'key=9\n"ABC"' --mask UUUU --keys 'str:ab1c Tab'
field $'key=27\n"x"' --text hello --keys 'x Esc' --mode 0x4  # Escape leaves the text to the caller
field $'key=13\n"x"' --text hello --keys 'x Enter' --mode 4
field $'key=13\n"  12.5"' --mask '####.##' --mode 0x200 --keys 'str:12.5 Enter'
field $'key=13\n"18"' --mask '####.##' --mode 0x300 --text 12 --keys 'str:+3*2 Enter'
field $'key=-1\n"12*(2\\rUnmatched Braces"' --mask '####.##' --mode 0x300 --text 12 --keys 'str:*(2 Enter'
field $'key=13\n"secrx"' --text secret --wide 6 --mode 64 --keys 'Home BSpace BSpace x Enter'
field $'key=0\n"  12.00"' --mask '####.##' --mode 0x4200 --text 12 --headless
# Dates and times.
field $'key=13\n"02/01/2026"' --date 8 --text 01/31/2026 --keys '+ Enter'
field $'key=13\n"12/31/92"' --date 9 --text 01/01/93 --keys '- Enter'
field $'key=13\n"01 05 93"' --date 9 --sep ' ' --keys 'str:010593 Enter'
field $'key=13\n" 7-JAN-93"' --date 11 --sep - --text 05-JAN-93 --keys 'str:07 Enter'
field $'key=13\n"2448992"' --date 0 --text 2448989 --keys '+ + + Enter'
field $'key=13\n"00:00:00"' --time 10 --keys Enter
field $'key=13\n"00:00:00.05"' --time 9 --text 00:00:00.04 --keys 'End str:5 Enter'
field $'key=13\n"01:05:07p"' --time 12 --text 13:05:06 --keys '+ Enter'

# What the field looks like: framed in the middle, the separators in place.
screen=$("$cdf" field --mask '##~/##~/####' --keys 'str:1/5/1993' --screen)
check "screen frame" "┌──────────┐" "$(sed -n 12p <<<"$screen" | tr -d ' ')"
check "screen field" "│ 1/ 5/1993│" "$(sed -n 13p <<<"$screen" | sed 's/^ *//; s/ *$//')"
check "screen key lines" 'key=27' "$(sed -n 26p <<<"$screen")"

# Usage errors.
for args in "--date 3 --time 2" "--wide 0" "--wide 99" "--mode 0x10000" "--mode x" "--sep /" \
  "--date 1 --sep x" "--date 1 --mask ##" "--bogus" "stray" "--mask"; do
  run field $args --headless
  check "field $args exit" 2 "$rc"
  [[ $err == "cdf field: "* ]] || check "field $args message" "cdf field: ..." "$err"
done
run field --help
check "help exit" 0 "$rc"
[[ $out == *"--mask MASK"*"key=N"* ]] || check "help text" "--mask MASK ... key=N" "$out"
run field
check "no terminal exit" 2 "$rc"

# In a real terminal: typed into, Enter ends it, the terminal restored.
if command -v tmux >/dev/null; then
  tm -f /dev/null new-session -d -s t -x 80 -y 25 \
    "'$cdf' field --mask '##~/##' >'$tmp/out'; echo \$? >'$tmp/rc.tmp'; mv '$tmp/rc.tmp' '$tmp/rc'; sleep 60"
  wait_for "┌─────┐" || check "terminal field shows" shown missing
  tm send-keys -t t 1 2 3 4
  wait_for "│12/34│" || check "terminal field typed" "│12/34│" "$(pane)"
  tm send-keys -t t Enter
  wait_file "$tmp/rc"
  check "terminal field exit" 0 "$(cat "$tmp/rc" 2>/dev/null)"
  check "terminal field output" $'key=13\n"12/34"' "$(cat "$tmp/out")"
  check "terminal restored" "0 1" "$(tm display-message -p -t t '#{alternate_on} #{cursor_flag}')"
else
  fail "tmux is not installed (scripts/deps installs it)"
fi

finish "ok: cdf field"
