#!/usr/bin/env bash
# Menus past the screen and past the window stack: a pull-down longer than
# the screen scrolls to its last item; a module nested thousands of levels
# deep is built to the depth menus open to, reported with its file line.
# cdf check --menu warns of hot keys that never choose their item.
source "$(dirname "$0")/lib.sh"
cd "$tmp" || exit 1
E=$'\e'

# Forty items under File: End reaches the last, the box kept on the screen.
{
  printf '%s\r\n' "${E}${E}LONG" "File"
  for i in $(seq -w 1 40); do printf '.Item%s\r\n' "$i"; done
  printf '%s\r\n' "Help" "${E}${E}"
} >long.cdf
run menu --once long.cdf LONG --keys "Enter End Up Enter" --screen
check "long menu rc" 0 "$rc"
check "long menu choice" '39 "Item39"' "$(head -1 <<<"$out")"
check "long menu shows its end" " │Item21▲" "$(sed -n 5p <<<"$out" | sed 's/ *$//')"
check "long menu bottom frame on the screen" " └──────┘" "$(sed -n 25p <<<"$out" | sed 's/ *$//')"
run menu --once long.cdf LONG --keys "Enter PgDn PgDn PgDn Enter"
check "PgDn stops at the last item" '40 "Item40"' "${out%$'\n'}"

# Three thousand levels, each line one full stop deeper than the one before.
awk 'BEGIN {
  printf "\033\033DEEP\r\n"; p = ""
  for (k = 0; k < 3000; k++) { printf "%sL%d\r\n", p, k; p = p "." }
  printf "Last\r\n\033\033\r\n" }' >deep.cdf
run check --menu deep.cdf DEEP
check "deep check rc" 1 "$rc"
check "deep check report" "deep.cdf:14:1: error: Menu nested too deeply at L12" "${out%$'\n'}"
run menu --tree deep.cdf DEEP
check "deep tree" "M=13 N=2 T=2" "$(head -1 <<<"$out")"
keys="Enter"
for _ in $(seq 12); do keys+=" Enter"; done
run menu --once deep.cdf DEEP --keys "$keys"
check "deep menu reaches its deepest item" '1 "L12"' "${out%$'\n'}"
check "deep menu tells the cut" "cdf menu: Menu nested too deeply at L12" "$err"

# Hot keys: the warnings point at the HK field and leave the exit status 0.
printf '%s\r\n' "${E}${E}HK" "File" ".Open${E}HK\"Ctrl-O\"" ".Again${E}HK\"ctrl - o\"" \
  ".Bad${E}HK\"Alt-X\"" ".Enter${E}RM1${E}HK\"Ctrl-Enter\"" ".Esc${E}HK\"Ctrl-Esc\"" \
  ".Locked${E}HK\"Ctrl-O\"${E}LOCK" ".Fine${E}HK\"F2\"" "${E}${E}" >hk.cdf
run check --menu hk.cdf HK
check "hot key warnings rc" 0 "$rc"
check "hot key warnings" 'hk.cdf:3:7: warning: Hot key "Ctrl-O" never fires: line 4 has the same key
hk.cdf:5:6: warning: Hot key "Alt-X" names no key: it never fires
hk.cdf:6:12: warning: Hot key "Ctrl-Enter" never fires: no key gives its code
hk.cdf:7:6: warning: Hot key "Ctrl-Esc" fires on Ctrl+E, not on the key it names' "${out%$'\n'}"
run check --menu --json hk.cdf HK
[[ $out == *'"line": 5, "column": 6, "severity": "warning"'* ]] || fail "warnings in JSON" "$out"
# A warning beside an error: the error decides the exit status.
printf '%s\r\n' "${E}${E}BOTH" "File" ".Bad${E}HK\"Alt-X\"" ".Worse${E}NOPE" "${E}${E}" >both.cdf
run check --menu both.cdf BOTH
check "warning and error rc" 1 "$rc"
check "warning and error" 'both.cdf:3:6: warning: Hot key "Alt-X" names no key: it never fires
both.cdf:4:8: error: Menuline Error [ 2] in Worse←NOPE' "${out%$'\n'}"
run menu --once hk.cdf HK --keys "C-o"
check "the last of two items with a key takes it" '2 "Again"' "${out%$'\n'}"

finish "cdf menu limits"
