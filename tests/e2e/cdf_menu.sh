#!/usr/bin/env bash
# cdf menu --tree and cdf check --menu on sample menus: the tree, the display
# lists, the reports with their file lines, the exit codes; the file is only
# read. cdf menu FILE MODULE runs the menu headless and in a real terminal
# (tmux): the choices printed, the options written back, the exit codes.
source "$(dirname "$0")/lib.sh"
sock="cdfkit-menu-$$"
on_exit() { tm kill-server 2>/dev/null; }

E=$'\e'
printf '%s\r\n' "${E}${E}Other" "kept" "${E}${E}" \
  "${E}${E}MAIN the demonstration's menu" \
  "File" ".Open${E}HK\"Ctrl-O\"" ".Mode${E}SUB 2\"Fast:Slow\"" ".Save${E}LOCK" "Help${E}RM5${E}ID\"HELP\"" \
  "${E}${E}" \
  "${E}${E}BAD" "One" ".Two${E}LOCKED" ".Three${E}HK\"F1" ".Four${E}SUB\"a,b\"" "${E}${E}" >"$tmp/m.cdf"
cp "$tmp/m.cdf" "$tmp/orig.cdf"
cd "$tmp" || exit 1

run menu --tree m.cdf MAIN
check "tree rc" 0 "$rc"
check "tree" 'M=2 N=4 T=2
menu 1 key= ",File,Help\eRM5\eID\"HELP\""
menu 2 key=1 "\x01,Open\eHK\"Ctrl-O\",Mode\eSUB 2\"Fast:Slow\",Save\eLOCK"
top -2 key=2 hot=35
top -1 key=1 hot=33
item 1 key=1.1 hot=163 rm=""
item 2 key=1.2 hot=0 rm=""
item 3 key=1.3 hot=0 rm=""
item 4 key=2 hot=0 rm="5"
list 1 "File,Help"
list 2 "Open    Ctrl-O,Mode              Slow,\0Save"' "${out%$'\n'}"
check "tree stderr" "" "$err"

run menu --tree m.cdf BAD
check "bad rc" 1 "$rc"
check "bad reports" "m.cdf:13:6: error: Menuline Error [ 2] in Two←LOCKED
m.cdf:14:8: error: Menuline Error [ 1] in Three←HK\"F1
m.cdf:15:7: error: Menuline Error [ 1] in Four←SUB\"a
m.cdf:15:12: error: Comma in menu line: Four←SUB\"a,b\"" "$err"
[[ $out == "M=2 N=3 T=1"* ]] || fail "bad menu still printed" "$out"

# Run, a faulty line is told once, however often the menu reads its lines.
run menu m.cdf BAD --keys "Enter Enter"
check "bad line told once" "cdf menu: Menuline Error [ 2] in Two←LOCKED
cdf menu: Menuline Error [ 1] in Three←HK\"F1
cdf menu: Menuline Error [ 1] in Four←SUB\"a" "$err"

run menu --tree m.cdf NONE
check "missing module rc" 1 "$rc"
check "missing module message" "m.cdf: error: Invalid Listname: NONE" "$err"

run check --menu m.cdf MAIN
check "check clean rc" 0 "$rc"
check "check clean output" "" "$out"
run check --menu m.cdf MAIN BAD
check "check bad rc" 1 "$rc"
check "check bad output" "m.cdf:13:6: error: Menuline Error [ 2] in Two←LOCKED
m.cdf:14:8: error: Menuline Error [ 1] in Three←HK\"F1
m.cdf:15:7: error: Menuline Error [ 1] in Four←SUB\"a
m.cdf:15:12: error: Comma in menu line: Four←SUB\"a,b\"" "${out%$'\n'}"

run menu --tree --once m.cdf MAIN
check "--tree with --once rc" 2 "$rc"
run menu --tree m.cdf
check "one operand rc" 2 "$rc"
run menu --tree none.cdf MAIN
check "missing file rc" 2 "$rc"
check "missing file message" "cdf menu: none.cdf: no such file" "$err"
run menu --help
check "help rc" 0 "$rc"
[[ $out == "usage: cdf menu [--once] FILE MODULE"* ]] || fail "help starts with the usage" "$out"
run check --menu m.cdf
check "check --menu without modules rc" 2 "$rc"

cmp -s m.cdf orig.cdf || fail "the file was changed"

# Running the menu. Each choice is printed as it is made; the menu resumes
# where it stopped: Open, then in the same pull-down Mode's list (Fast, the
# list starting on Slow), Help chosen from the bar.
cmp -s m.cdf orig.cdf || fail "the runs start from the file as it was"
run menu m.cdf MAIN --keys "Enter Enter Down Enter Down Enter Esc Right Enter"
check "run rc" 0 "$rc"
check "run choices" '1 "Open"
4 "Help"' "${out%$'\n'}"
check "run stderr" "" "$err"
grep -qa $'\.Mode\eSUB 1"Fast:Slow"\r' m.cdf || fail "option written back" "$(cat -v m.cdf)"
check "only the option line changed" 1 "$(cmp -l m.cdf orig.cdf | wc -l)"
cp orig.cdf m.cdf

run menu --once m.cdf MAIN --keys "C-o Enter"
check "--once rc" 0 "$rc"
check "--once ends after the first choice" '1 "Open"' "${out%$'\n'}"
run menu m.cdf MAIN --keys "Enter Down"
check "Escape without a choice rc" 1 "$rc"
check "Escape without a choice prints nothing" "" "$out"
run menu m.cdf NONE --headless
check "run of a missing module rc" 2 "$rc"
check "run of a missing module message" "cdf menu: m.cdf has no module 'NONE'" "$err"
run menu m.cdf MAIN --keys Bogus
check "bad keys rc" 2 "$rc"
run menu --once m.cdf MAIN --keys "Enter" --screen
check "screen rc" 1 "$rc"
[[ $(sed -n 2p <<<"$out") == "│File     Help"* ]] || fail "the bar framed at row 2" "$out"
cmp -s m.cdf orig.cdf || fail "runs without an option picked leave the file" "$(cat -v m.cdf)"

# In a real terminal: the choice printed once the terminal is back. Each
# menu drops the keys typed ahead of it, so every key waits for its menu.
if command -v tmux >/dev/null; then
  tm -f /dev/null new-session -d -s t -x 80 -y 25 \
    "'$cdf' menu --once m.cdf MAIN >'$tmp/menu.out'; echo \$? >'$tmp/rc.tmp'; mv '$tmp/rc.tmp' '$tmp/rc'; sleep 60"
  wait_for "File +Help" || fail "terminal menu shows the bar" "$(pane)"
  tm send-keys -t t Enter
  wait_for "Open" || fail "terminal menu opens the pull-down" "$(pane)"
  tm send-keys -t t Down Enter
  wait_for "│Fast│" || fail "terminal menu opens the option list" "$(pane)"
  tm send-keys -t t Down Enter
  wait_for "Mode +Fast│" || fail "terminal menu shows the option picked" "$(pane)"
  tm send-keys -t t Up Enter
  wait_file "$tmp/rc"
  check "terminal menu exit" 0 "$(cat "$tmp/rc" 2>/dev/null)"
  check "terminal menu choice" '1 "Open"' "$(cat "$tmp/menu.out")"
  check "terminal restored" "0 1" "$(tm display-message -p -t t '#{alternate_on} #{cursor_flag}')"
  grep -qa $'\.Mode\eSUB 1"Fast:Slow"\r' m.cdf || fail "terminal option written back" "$(cat -v m.cdf)"
else
  fail "tmux is not installed (scripts/deps installs it)"
fi

# What --help says of clicks outside every menu, and of Down on the bar: a
# click there is ignored while the bar waits; in a pull-down it closes one
# level, as Escape; Down on the bar opens nothing.
cp "$tmp/orig.cdf" "$tmp/m.cdf"
run menu --once m.cdf MAIN --keys "click:20,40 Enter Enter"
check "click outside on the bar ignored" '1 "Open"' "${out%$'\n'}"
run menu --once m.cdf MAIN --keys "Enter click:20,40 Down Enter Enter"
check "click outside a pull-down closes it; Down on the bar opens nothing" '1 "Open"' "${out%$'\n'}"

finish "cdf menu"
