#!/usr/bin/env bash
# What a script written for dialog(1) takes for granted: an answer in the
# exit code prints nothing, the arrow keys move through a check list.
source "$(dirname "$0")/lib.sh"
export CDFKIT_UTF8=1

# `if cdf run F M --status K; then`: the exit code is the answer, and
# nothing lands in the script's output unless --print or --json asks.
cat >"$tmp/ask.cdf.txt" <<'CDF'
←←ASK
"Order"
←EDIT
"Name  " row 1 col 2 wide 30 store "Ann"
←MENU
"Yes,No"
nextrow centercol box
←EXIT
←←
CDF
for c in "Tab Enter|0" "Tab Right Enter|1" "Esc|255"; do
  IFS='|' read -r keys want <<<"$c"
  run run "$tmp/ask.cdf.txt" ASK --no-store --status 2 --keys "$keys"
  check "--status 2 after $keys: exit" "$want" "$rc"
  check "--status 2 after $keys: nothing printed" "" "$out"
done
run run "$tmp/ask.cdf.txt" ASK --no-store --status 2 --print 1 --keys "Tab Right Enter"
check "--status with --print" "1 Ann" "$rc ${out%$'\n'}"
run run "$tmp/ask.cdf.txt" ASK --no-store --status 2 --json --keys "Tab Enter"
python3 -m json.tool <<<"$out" >/dev/null || fail "--status with --json: JSON printed" "$out"

finish "shell habits: all passed"
