#!/usr/bin/env bash
# cdf run: dialog modules run headless and in a real terminal (tmux); the
# key and item lines it prints, "store" results written back, initial
# values and |V texts from the command line, exit codes.
source "$(dirname "$0")/lib.sh"
sock="cdfkit-run-$$"
on_exit() { tmux -L "$sock" kill-server 2>/dev/null || true; }

E=$'\e'
printf '%s\r\n' "${E}${E}FORM a form" '"Form"' \
  "${E}EDIT" '"Name "' 'row 1 col 2 wide 20 store "John"' \
  "${E}CHECKBOX" '"Married"' 'nextrow store 0' \
  "${E}TEXT" '"Hello |V, |V"' 'nextrow' \
  "${E}EXIT" "$E$E" \
  "${E}${E}LIST" "${E}PICKLIST" '""' 'row 1 col 2 high 3' "${E}EXIT" "$E$E" \
  "${E}${E}PLAIN" "just text" "$E$E" >"$tmp/t.cdf"

# Edited, toggled, ended on the exit item: results printed and stored.
run run "$tmp/t.cdf" FORM --var Ann --var 'B\x42' --keys "End str:ny Enter Space Enter"
check "form output" 'key=0
1 3 0 "Johnny\r"
2 5 1 ""
3 1 0 ""
4 10 0 ""
' "$out"
check "form rc" 0 "$rc"
run show "$tmp/t.cdf" FORM
[[ $out == *'store "Johnny"'* && $out == *'nextrow store1'* ]] || fail "store written back" "$out"

# |V texts, as the screen shows them.
screen=$("$cdf" run "$tmp/t.cdf" FORM --var Ann --var 'B\x42' --keys "Tab" --screen)
[[ $screen == *"Hello Ann, BB"* ]] || fail "variables shown" "$screen"

# Escape: exit 1; an inline list from --value, its choice.
run run "$tmp/t.cdf" LIST --value '1=\r\napple\r\nbanana\r\nbread' --keys "b r Enter"
check "list output" 'key=0
1 4 3 "bread\r\napple\r\nbanana\r\nbread"
2 10 0 ""
' "$out"
run run "$tmp/t.cdf" LIST --value "1=\\r\\nfig" --keys "Esc"
check "escape rc" 1 "$rc"
[[ $out == key=27* ]] || fail "escape key" "$out"

# Could not run: exit 2.
run run "$tmp/t.cdf" NOSUCH
check "missing module rc" 2 "$rc"
check "missing module message" "cdf run: $tmp/t.cdf has no module 'NOSUCH'" "$err"
run run "$tmp/t.cdf" PLAIN
check "no dialog rc" 2 "$rc"
run run "$tmp/t.cdf" FORM --value 9=x
check "item out of range rc" 2 "$rc"
run run "$tmp/t.cdf" FORM --value 'x'
check "bad value rc" 2 "$rc"
run run "$tmp/t.cdf" FORM --value '1=\q'
check "bad escape rc" 2 "$rc"
run run "$tmp/none.cdf" FORM
check "missing file rc" 2 "$rc"
[[ ! -e $tmp/none.cdf ]] || fail "missing file created"
run run --help
[[ $rc == 0 && $out == usage:* ]] || fail "help" "$out"

# The message boxes come from the shipped file when FILE has none: a wrong
# date shows its notice.
printf '%s\r\n' "${E}${E}DATE" "${E}EDIT" '"Born "' 'row 1 col 2 date 0' "${E}EXIT" "$E$E" >"$tmp/d.cdf"
screen=$("$cdf" run "$tmp/d.cdf" DATE --keys "str:13452020 Enter" --screen)
[[ $screen == *"That is not a valid date."* ]] || fail "date notice from DWXDEMO.CDF" "$screen"

# In a real terminal: shown, Space and Enter, the results, the terminal restored.
if command -v tmux >/dev/null; then
  tm -f /dev/null new-session -d -s t -x 80 -y 25 \
    "'$cdf' run '$tmp/t.cdf' FORM --var x --var y >'$tmp/out' 2>&1; echo \$? >'$tmp/rc.tmp'; mv '$tmp/rc.tmp' '$tmp/rc'; sleep 60"
  wait_for "Married" || fail "terminal run shows the dialog" "$(pane)"
  tm send-keys -t t Enter
  tm send-keys -t t Space
  tm send-keys -t t Enter
  wait_file "$tmp/rc"
  check "terminal run exit" 0 "$(cat "$tmp/rc" 2>/dev/null)"
  check "terminal run result" "2 5 0 \"\"" "$(sed -n 3p "$tmp/out")"
  check "terminal restored" "0 1" "$(tm display-message -p -t t '#{alternate_on} #{cursor_flag}')"
else
  fail "tmux is not installed (scripts/deps installs it)"
fi

finish "ok: cdf run"
