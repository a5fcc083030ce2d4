#!/usr/bin/env bash
# An unknown value of CDFKIT_PALETTE or CDFKIT_UTF8 is told once, naming the
# variable and the values it takes: headless too, and in a terminal without
# an alternate screen (whose clear on the way in would take it away) once
# more after the screen is given back.
source "$(dirname "$0")/lib.sh"
command -v tmux >/dev/null || { echo "tmux is not installed (scripts/deps installs it)"; exit 1; }
sock="cdfwarn$$"
on_exit() { tm kill-server 2>/dev/null; }
export LC_ALL=C.UTF-8
palette="CDFKIT_PALETTE=bogus is not one of terminal, vga; using the default"
utf8="CDFKIT_UTF8=maybe is not 1 or 0; following the locale"

cd "$tmp" || exit 1
cp "$build/DWXDEMO.CDF" "$build/MONOCOL.CDF" "$build/FEATURES.CDF" .
while IFS='|' read -r name setting expected; do
  out=$(env "$setting" "$build/dwxdemo" --keys "x" 2>&1 >/dev/null; echo "rc=$?")
  check "headless dwxdemo, $name" "dwxdemo: ${!expected}
rc=0" "$out"
  out=$(env "$setting" "$cdf" keys --keys "a" 2>&1 >/dev/null)
  check "headless cdf keys, $name" "cdf keys: ${!expected}" "$out"
done <<'CASES'
palette|CDFKIT_PALETTE=bogus|palette
utf8|CDFKIT_UTF8=maybe|utf8
CASES
out=$(CDFKIT_PALETTE=VGA CDFKIT_UTF8=1 "$build/dwxdemo" --keys "x" 2>&1 >/dev/null)
check "known values: no warning" "" "$out"

# A VT220 has no alternate screen in the terminfo database; a build without
# terminfo takes it for a current terminal and keeps the warning on the
# normal screen anyway.
if ! grep -Eq '^(CDFKIT_TERMINFO:BOOL=OFF|CDFKIT_TERM_H:PATH=.*NOTFOUND|CDFKIT_TINFO_LIBRARY:FILEPATH=.*NOTFOUND)' \
  "$build/CMakeCache.txt" && infocmp vt220 >/dev/null 2>&1; then
  tm -f /dev/null new-session -d -s t -x 80 -y 25 \
    "TERM=vt220 CDFKIT_PALETTE=bogus '$build/dwxdemo'; echo rc=\$? >'$tmp/rc'; sleep 60"
  wait_for "Demonstration|═|─" || fail "vt220: no screen" "$(pane)"
  tm send-keys -t t Escape
  sleep 0.2
  tm send-keys -t t Escape
  wait_file "$tmp/rc" || fail "vt220: the program did not end" "$(pane)"
  wait_for "dwxdemo: CDFKIT_PALETTE=bogus is not one of terminal, vga" ||
    fail "vt220: the warning is gone after the run" "$(pane)"
fi

finish "settings warning: ok"
