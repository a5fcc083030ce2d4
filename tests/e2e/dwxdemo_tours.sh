#!/usr/bin/env bash
# The demonstrations from outside: the shipped definition files pass cdf check
# (dialog modules) and cdf check --menu (the menu tour's modules); dwxdemo
# headless walks the dialog tour; in a real terminal (tmux, 80 x 25) the tour
# goes forward with Ctrl+N and back with Ctrl+P as the terminal sends them,
# Ctrl+M (as a terminal with the kitty keyboard protocol sends it) leaves it,
# the menu tour steps on the same way, and the program, left through its
# menu, restores the terminal.
source "$(dirname "$0")/lib.sh"
sock="cdfkit-tours-$$"
on_exit() { tm kill-server 2>/dev/null || true; }
cp "$build/DWXDEMO.CDF" "$build/MONOCOL.CDF" "$build/FEATURES.CDF" "$tmp/"

# Every dialog module of both files, and every menu module.
for f in DWXDEMO.CDF FEATURES.CDF; do
  run check "$tmp/$f"
  check "cdf check $f" "0" "$rc"
  [[ -z $out$err ]] || fail "cdf check $f reports" "$out$err"
done
menus=$("$cdf" list "$tmp/DWXDEMO.CDF" | grep '^MENUDEMO[0-9]')
[[ $(wc -l <<<"$menus") == 6 ]] || fail "six menu modules" "$menus"
# shellcheck disable=SC2086
run check --menu "$tmp/DWXDEMO.CDF" $menus
check "cdf check --menu" "0" "$rc"
[[ -z $out$err ]] || fail "cdf check --menu reports" "$out$err"

# Headless: the whole dialog tour forward and back, left with Ctrl+M (the
# screen is printed at the menu, then the Escape given after the keys ends
# the program). Step 11 holds its dialog for a second: the keys wait it out.
keys="x Right Enter"
for n in $(seq 11); do keys+=" C-n"; ((n == 10)) && keys+=" wait:2"; done
for n in $(seq 12); do keys+=" C-p"; ((n == 1)) && keys+=" wait:2"; done
keys+=" C-m"
(cd "$tmp" && "$build/dwxdemo" --keys "$keys" --screen >"$tmp/screen" 2>"$tmp/err")
check "headless tour exit code" 0 "$?"
[[ -s $tmp/err ]] && fail "headless tour messages" "$(cat "$tmp/err")"
grep -q "Choose a demonstration" "$tmp/screen" || fail "headless tour ends at the menu" "$(cat "$tmp/screen")"

# The menu tour writes the options chosen back into DWXDEMO.CDF: step 3,
# Settings, Paper's option list, Letter.
(cd "$tmp" && "$build/dwxdemo" --keys "x Enter C-n C-n Enter Enter Down Enter wait:3 C-m Esc" >/dev/null 2>"$tmp/err")
check "menu tour exit code" 0 "$?"
run show "$tmp/DWXDEMO.CDF" MENUDEMO3 --utf8
[[ $out == *'.Paper←SUB 2"A4:Letter:Legal"'* ]] || fail "the option written back" "$out"
cp "$build/DWXDEMO.CDF" "$tmp/"

# In tmux.
cd "$tmp" || exit 1
tm -f /dev/null new-session -d -s t -x 80 -y 25 \
  "env CDFKIT_TEST=1 '$build/dwxdemo'; echo \$? > '$tmp/rc.tmp'; mv '$tmp/rc.tmp' '$tmp/rc'; sleep 60"
wait_for "release 0.1" || fail "no logo" "$(pane)"
tm send-keys -t t x
wait_for "Choose a demonstration" || fail "no menu" "$(pane)"
tm send-keys -t t Right Enter
wait_for "Step 1: a first dialog" || fail "no step 1" "$(pane)"
titles=("" "a first dialog" "frames and placement" "edit fields" "edit options" "pick lists"
  "lists the user edits" "copy, cut and paste" "check boxes" "help lines" "dates and times"
  "more items" "a multi-entry table")
for n in $(seq 2 12); do
  tm send-keys -t t C-n
  wait_for "Step $n: ${titles[n]}" || { fail "Ctrl+N to step $n" "$(pane)"; break; }
done
for n in $(seq 11 -1 1); do
  tm send-keys -t t C-p
  wait_for "Step $n: ${titles[n]}" || { fail "Ctrl+P to step $n" "$(pane)"; break; }
done
tm send-keys -t t C-p
sleep 0.3
grep -q "Step 1: a first dialog" <<<"$(pane)" || fail "Ctrl+P on step 1 stays there" "$(pane)"
# Escape shows the module's lines, Escape again the dialog.
tm send-keys -t t Escape
wait_for "CDF Module Listing" || fail "Escape: the listing" "$(pane)"
tm send-keys -t t Escape
wait_for "Functional Display" || fail "Escape: the dialog again" "$(pane)"
# Ctrl+M as CSI 109;5u.
tm send-keys -t t -H 1b 5b 31 30 39 3b 35 75
wait_for "Choose a demonstration" || fail "Ctrl+M back to the menu" "$(pane)"
# The menu tour (the first entry): its six steps, Ctrl+M again.
tm send-keys -t t Enter
wait_for "Step 1: a menu bar" || fail "no menu tour" "$(pane)"
mtitles=("" "a menu bar" "sub-menus" "option items" "hot keys" "locks and identifiers" "after a choice")
for n in $(seq 2 6); do
  tm send-keys -t t C-n
  wait_for "Step $n: ${mtitles[n]}" || { fail "menu tour: Ctrl+N to step $n" "$(pane)"; break; }
done
tm send-keys -t t -H 1b 5b 31 30 39 3b 35 75
wait_for "Choose a demonstration" || fail "Ctrl+M from the menu tour" "$(pane)"
tm send-keys -t t Escape
wait_file "$tmp/rc" || fail "dwxdemo did not end" "$(pane)"
check "exit code" 0 "$(cat "$tmp/rc" 2>/dev/null)"
check "terminal restored (alternate screen, cursor)" "0 1" "$(tm display-message -p -t t '#{alternate_on} #{cursor_flag}')"

finish "ok: shipped files pass cdf check, the tours run headless and in a terminal"
