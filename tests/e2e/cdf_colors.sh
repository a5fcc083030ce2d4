#!/usr/bin/env bash
# cdf colors: the colour dialog run headless and in a real terminal (tmux) on
# copies of the shipped file; a changed colour is in the file afterwards, a
# CGA display never folds the file's light colours, exit codes.
source "$(dirname "$0")/lib.sh"
sock="cdfkit-colors-$$"
on_exit() { tmux -L "$sock" kill-server 2>/dev/null || true; }

E=$'\e'
cp "$build/DWXDEMO.CDF" "$tmp/d.cdf"
cp "$tmp/d.cdf" "$tmp/orig.cdf"
line1() { "$cdf" export "$1" - | grep -m1 -A1 '^←←Colorlist' | tail -1; }

# The desktop's set: Tab to the grid, Right turns white into grey, Enter
# takes it; Escape (the keys have run out) leaves, the change kept.
run colors "$tmp/d.cdf" --keys "Tab Right Enter"
check "colors output" "key=27" "${out%$'\n'}"
check "colors rc" 0 "$rc"
check "written back" "GRAY,BLUE,Desktop and logo" "$(line1 "$tmp/d.cdf")"

# The screen: the sets by name, INTERNAL ones left out, the samples.
screen=$("$cdf" colors "$tmp/orig.cdf" --keys "Down" --screen)
[[ $screen == *"Menu bar and menus"* && $screen == *"Sample Text"* ]] || fail "dialog shown" "$screen"
[[ $screen != *"INTERNAL"* ]] || fail "INTERNAL sets hidden" "$screen"
cmp -s "$tmp/orig.cdf" "$build/DWXDEMO.CDF" || fail "no change, nothing written"

# A CGA display folds light colours into dark ones: Escape after a change
# leaves the file as it was.
cp "$build/DWXDEMO.CDF" "$tmp/cga.cdf"
CDFKIT_ADAPTER=cga "$cdf" colors "$tmp/cga.cdf" --keys "Tab Right Enter" >/dev/null 2>&1
cmp -s "$tmp/cga.cdf" "$build/DWXDEMO.CDF" || fail "CGA: Escape keeps the file"

# A list named on the command line, in a file without a dialog module of
# its own (COLORDLG from DWXDEMO.CDF beside cdf).
printf '%s\r\n' "${E}${E}Mine" "BLACK,WHITE,First" "lblue,black,INTERNAL" "RED,BLACK,Second" "$E$E" >"$tmp/m.cdf"
run colors "$tmp/m.cdf" Mine --keys "Down Tab Left Enter"  # red to cyan
check "own list rc" 0 "$rc"
check "own list written" "BLACK,WHITE,First
LBLUE,BLACK,INTERNAL
CYAN,BLACK,Second" "$("$cdf" export "$tmp/m.cdf" - | sed -n 2,4p)"

# Could not run: exit 2.
run colors "$tmp/m.cdf"
check "no display list rc" 2 "$rc"
check "no display list message" "cdf colors: $tmp/m.cdf has no module 'Colorlist'" "$err"
# A dialog module whose items are not where the dialog drives them.
printf '%s\r\n' "${E}${E}Mine" "BLACK,WHITE,First" "$E$E" "${E}${E}COLORDLG" '"Colours"' "${E}MESSAGE" '"x"' \
  "${E}MESSAGE" '"y"' "${E}TEXT" '"z"' "${E}EXTERNAL" "${E}EXTERNAL" "${E}EXTERNAL" "${E}EXTERNAL" "$E$E" >"$tmp/bad.cdf"
run colors "$tmp/bad.cdf" Mine --keys "Enter"
check "dialog items out of place rc" 2 "$rc"
check "dialog items out of place message" "cdf colors: COLORDLG: item 3 is not the set list (EXTERNAL)" "$err"
run colors "$tmp/none.cdf"
check "missing file rc" 2 "$rc"
[[ ! -e $tmp/none.cdf ]] || fail "missing file created"
run colors
check "usage rc" 2 "$rc"
run colors --help
[[ $rc == 0 && $out == usage:* ]] || fail "help" "$out"

# In a real terminal: a colour changed with the keys, the file holds it.
if command -v tmux >/dev/null; then
  cp "$build/DWXDEMO.CDF" "$tmp/t.cdf"
  tm -f /dev/null new-session -d -s t -x 80 -y 25 \
    "'$cdf' colors '$tmp/t.cdf' >'$tmp/out' 2>&1; echo \$? >'$tmp/rc.tmp'; mv '$tmp/rc.tmp' '$tmp/rc'; sleep 60"
  wait_for "Sample Text" || fail "terminal run shows the dialog" "$(pane)"
  tm send-keys -t t Tab
  tm send-keys -t t Left
  tm send-keys -t t Enter
  tm send-keys -t t Escape
  wait_file "$tmp/rc"
  check "terminal run exit" 0 "$(cat "$tmp/rc" 2>/dev/null)"
  check "terminal run written" "BROWN,BLUE,Desktop and logo" "$(line1 "$tmp/t.cdf")"
  check "terminal restored" "0 1" "$(tm display-message -p -t t '#{alternate_on} #{cursor_flag}')"
else
  fail "tmux is not installed (scripts/deps installs it)"
fi

finish "ok: cdf colors"
