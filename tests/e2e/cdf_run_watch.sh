#!/usr/bin/env bash
# cdf run --watch in a real terminal (tmux): saves of the file, by rewriting
# it and by renaming a new one over it as editors do, bring the new version
# on screen with no key pressed; a faulty version shows its reports; Escape
# leaves, printing the last run's results.
source "$(dirname "$0")/lib.sh"
sock="cdfkit-watch-$$"
on_exit() { tmux -L "$sock" kill-server 2>/dev/null || true; }

E=$'\e'
version() {  # version TEXT: a dialog module showing TEXT
  printf '%s\r\n' "${E}${E}DLG" "wide 40 high 6" "${E}TEXT" "\"$1\"" 'row 1 col 2 wide 30' \
    "${E}EDIT" '"Name "' 'row 3 col 2 wide 20' "${E}EXIT" "$E$E"
}
version "Version one" >"$tmp/w.cdf"

run run --watch "$tmp/w.cdf" DLG --keys "str:Al" --screen
# Headless: the screen as the keys ran out, then the Escapes that follow end
# the dialog and the watch.
[[ $out == *"Version one"*"Name Al"* && $out == *$'key=27\n1 1 0 ""\n2 3 0 "\\r"\n3 10 0 ""\n' ]] ||
  fail "headless watch run" "$out"
check "headless watch rc" 1 "$rc"

# A store that does not land is no success, under --watch as without it: a
# text holding a double quote, a read-only file; --status makes it 255.
printf '%s\r\n' "${E}${E}ASK" "${E}EDIT" '"Name "' 'row 1 col 2 wide 20 store "x"' "${E}EXIT" "$E$E" >"$tmp/q.cdf"
cp "$tmp/q.cdf" "$tmp/q.orig"
for c in 'quote|str:a"b Enter||2' 'read-only|str:ab Enter|ro|2' 'read-only status|str:ab Enter|ro|255'; do
  IFS='|' read -r name keys ro want <<<"$c"
  [[ $ro ]] && chmod a-w "$tmp/q.cdf"
  status=()
  [[ $want == 255 ]] && status=(--status 1)
  run run --watch "$tmp/q.cdf" ASK --keys "End $keys" "${status[@]}"
  chmod u+w "$tmp/q.cdf"
  check "watch store refused, $name: rc" "$want" "$rc"
  [[ $err == *"cdf run: "*"not stored"* || $err == *"cdf run: Cannot write"*"read-only"* ]] ||
    fail "watch store refused, $name: told" "$err"
  cmp -s "$tmp/q.cdf" "$tmp/q.orig" || fail "watch store refused, $name: file unchanged"
done
run run --watch "$tmp/q.cdf" ASK --keys "End str:ab Enter"
check "watch store lands: rc" 0 "$rc"

if command -v tmux >/dev/null; then
  tm -f /dev/null new-session -d -s t -x 80 -y 25 \
    "'$cdf' run --watch '$tmp/w.cdf' DLG >'$tmp/out' 2>&1; echo \$? >'$tmp/rc.tmp'; mv '$tmp/rc.tmp' '$tmp/rc'; sleep 60"
  wait_for "Version one" || fail "watch shows the dialog" "$(pane)"
  version "Version two" >"$tmp/w.cdf"
  wait_for "Version two" || fail "a rewritten file is shown again" "$(pane)"
  printf '%s\r\n' "${E}${E}DLG" "${E}TEXT" "row 1 colour 2" "$E$E" >"$tmp/new.cdf"
  mv "$tmp/new.cdf" "$tmp/w.cdf"
  wait_for "colour is not a valid property word" || fail "a renamed faulty file shows its reports" "$(pane)"
  [[ $(pane) == *"3:7: Line No: 2. colour"* ]] || fail "reports at line and column" "$(pane)"
  version "Version three" >"$tmp/new.cdf"
  mv "$tmp/new.cdf" "$tmp/w.cdf"
  wait_for "Version three" || fail "the mended file runs" "$(pane)"
  tm send-keys -t t B o Enter
  wait_for "ended with key 0" || fail "the end of a run is shown" "$(pane)"
  tm send-keys -t t Escape
  wait_file "$tmp/rc"
  check "watch exit" 0 "$(cat "$tmp/rc" 2>/dev/null)"
  check "watch results" 'key=0
1 1 0 ""
2 3 0 "Bo\r"
3 10 0 ""' "$(cat "$tmp/out")"
  check "terminal restored" "0 1" "$(tm display-message -p -t t '#{alternate_on} #{cursor_flag}')"
else
  fail "tmux is not installed (scripts/deps installs it)"
fi

finish "ok: cdf run --watch"
