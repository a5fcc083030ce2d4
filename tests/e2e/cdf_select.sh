#!/usr/bin/env bash
# cdf select: the file selection headless and in a real terminal (tmux), in a
# scratch directory tree; description mode on a copy of the definition file.
source "$(dirname "$0")/lib.sh"
sock="cdfsel$$"
on_exit() { tmux -L "$sock" kill-server 2>/dev/null || true; }
E=$'\e'

mkdir -p "$tmp/work/sub" "$tmp/other" "$tmp/empty"
: >"$tmp/work/report.txt"
: >"$tmp/work/Notes.TXT"
: >"$tmp/work/b.dat"
: >"$tmp/work/sub/x.txt"
: >"$tmp/other/y.txt"
cd "$tmp/work" || exit 1
work=$(pwd -P)

run select --help
[[ $rc == 0 && $out == usage:* ]] || fail "help" "$out"
run select --bogus
check "unknown option" 2 "$rc"
run select --ext TOOLONG
check "bad extension" 2 "$rc"

# Chosen from the list, typed as a plain name, through a directory and a
# sibling directory: the host path of the file.
run select --keys "Tab Right Enter"
check "Tab to the list, Right, Enter" "$work/Notes.TXT" "${out%$'\n'}"
check "exit on a choice" 0 "$rc"
run select --keys "str:report.txt Enter Enter"
check "plain name" "$work/report.txt" "${out%$'\n'}"
run select --keys 'str:sub\ Enter Enter'
check "subdirectory" "$work/sub/x.txt" "${out%$'\n'}"
run select '..\OTHER\*.*' --keys "Tab Enter"
check "sibling directory from SPEC" "$(cd "$tmp/other" && pwd -P)/y.txt" "${out%$'\n'}"
run select --keys "Esc"
check "Escape: exit 1" 1 "$rc"
check "Escape: nothing printed" "" "$out"

# A drive that does not exist beeps and keeps the text.
screen=$("$cdf" select --keys "str:Q: Enter" --screen)
[[ $screen == *"Name or pattern: Q:"* ]] || fail "missing drive keeps the text" "$screen"

# An empty directory opens with an empty list, typing in the name field.
cd "$tmp/empty" || exit 1
screen=$(timeout 10 "$cdf" select --keys "str:abc" --screen)
[[ $screen == *"Name or pattern: abc"* ]] || fail "empty directory" "$screen"
cd "$tmp/work" || exit 1

# Description mode: a copy of the definition file keeps the descriptions; the
# line of a deleted file goes.
cp "$build/DWXDEMO.CDF" "$tmp/d.cdf"
dos=$(tr 'a-z/' 'A-Z\\' <<<"C:$work")
printf '%s\r\n' "$E$E$dos\\.TXT" '"Quarterly report"REPORT' '"Gone"GONE' '"My notes"notes' "$E$E" >>"$tmp/d.cdf"
# The Enter that lists the descriptions moves the focus to the list.
run select '*.TXT' --ext txt --cdf "$tmp/d.cdf" --keys "Enter Down Enter"
check "description chosen" "$work/report.txt"$'\n'"Quarterly report" "${out%$'\n'}"
grep -aq '"Gone"GONE' "$tmp/d.cdf" && fail "stale description removed"
grep -aq '"My notes"notes' "$tmp/d.cdf" || fail "description of an existing file kept"
run select '*.TXT' --ext txt --cdf "$tmp/d.cdf" --keys "Tab Down Enter"
check "Tab, Down, Enter chooses the second" "$work/report.txt"$'\n'"Quarterly report" "${out%$'\n'}"
screen=$("$cdf" select '*.TXT' --ext txt --cdf "$tmp/d.cdf" --keys "Tab Space" --screen)
[[ $screen == *"NOTES.TXT"*"REPORT.TXT"* && $screen == *"File names are shown"* ]] ||
  fail "Space shows the names" "$screen"

# A file selection whose items are not where it needs them is reported and
# ends, instead of going round for ever.
printf '%s\r\n' "$E${E}FILESELECT" '"Select"' "${E}MESSAGE" '"one"' "${E}MESSAGE" '"two"' "${E}TEXT" '"|V"' \
  "${E}EDIT" '"Name: "' "${E}EXTERNAL" "${E}PICKLIST" "${E}EXIT" "$E$E" >"$tmp/broken.cdf"
out=$(timeout 10 "$cdf" select --cdf "$tmp/broken.cdf" --keys "Esc" 2>"$tmp/err"; echo "rc=$?")
check "broken FILESELECT exit" 2 "${out##*rc=}"
[[ $(<"$tmp/err") == *"FILESELECT: item 2 is not the name field (EDIT)"* ]] ||
  fail "broken FILESELECT reported" "$(<"$tmp/err")"
# One that stops short of the file list names what is missing.
printf '%s\r\n' "$E${E}FILESELECT" '"Select"' "${E}TEXT" '"|V"' "${E}EDIT" '"Name: "' "$E$E" >"$tmp/short.cdf"
out=$(timeout 10 "$cdf" select --cdf "$tmp/short.cdf" --keys "Esc" 2>"$tmp/err"; echo "rc=$?")
check "short FILESELECT exit" 2 "${out##*rc=}"
check "short FILESELECT reported" "cdf select: FILESELECT: item 3, the name field's hand-over (EXTERNAL), is missing" "$(<"$tmp/err")"

# In a real terminal: a pattern typed, the file chosen, the terminal restored.
if command -v tmux >/dev/null; then
  tm -f /dev/null new-session -d -s t -x 80 -y 25 -c "$tmp/work" \
    "'$cdf' select >'$tmp/out' 2>&1; echo \$? >'$tmp/rc.tmp'; mv '$tmp/rc.tmp' '$tmp/rc'; sleep 60"
  wait_for "REPORT.TXT" || fail "terminal run shows the list" "$(pane)"
  tm send-keys -t t -l '*.dat'
  tm send-keys -t t Enter
  wait_for "B.DAT  " || fail "terminal run lists *.DAT" "$(pane)"
  tm send-keys -t t Enter
  wait_file "$tmp/rc"
  check "terminal run exit" 0 "$(cat "$tmp/rc" 2>/dev/null)"
  check "terminal run file" "$work/b.dat" "$(cat "$tmp/out" 2>/dev/null)"
  check "terminal restored" "0 1" "$(tm display-message -p -t t '#{alternate_on} #{cursor_flag}')"
else
  fail "tmux is not installed (scripts/deps installs it)"
fi

finish "ok: cdf select"
