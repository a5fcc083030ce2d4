#!/usr/bin/env bash
# What a script written for dialog(1) takes for granted: an answer in the
# exit code prints nothing, the arrow keys move through a check list.
source "$(dirname "$0")/lib.sh"
export CDFKIT_UTF8=1
sock="cdfkit-habits-$$"
on_exit() { tmux -L "$sock" kill-server 2>/dev/null || true; }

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

# A check list moves as dialog's does: Down and Up from box to box (Up
# stays on the first), Enter on any box answers OK, Escape leaves.
tops=(--checklist Tops 0 0 0 ch Cheese on 'ol oil' Olives off ham Ham on)
cases=(
  'Down Space Enter|0|ch "ol oil" ham'
  'Down Down Space Enter|0|ch'
  'Down Down Up Space Enter|0|ch "ol oil" ham'
  'Up Space Enter|0|ham'
  'Down Down Down Enter|0|ch ham'
  'Down Down Down Right Enter|1|'
  'Down Down Down Tab Down Space Enter|0|ch "ol oil" ham'
  'Tab Space S-Tab Space Enter|0|"ol oil" ham'
  'Down Esc|255|'
)
for c in "${cases[@]}"; do
  IFS='|' read -r keys want_rc want <<<"$c"
  run box "${tops[@]}" --stdout --keys "$keys"
  check "checklist after $keys" "$want_rc $want" "$rc $out"
done

# --default-item: the box the check list starts on; a tag it lacks is
# passed over, as dialog does.
for c in 'ham|Space Enter|0 ch' 'ham|Up Space Enter|0 ch "ol oil" ham' 'none|Space Enter|0 ham'; do
  IFS='|' read -r tag keys want <<<"$c"
  run box --default-item "$tag" "${tops[@]}" --stdout --keys "$keys"
  check "checklist --default-item $tag, $keys" "$want" "$rc $out"
done

# --output-fd to a descriptor that is not open for writing fails before the
# box is shown, as dialog does, rather than losing the answer typed.
screen=$("$cdf" box --output-fd 9 --inputbox Name 0 0 Ann --keys "str:x Enter" --screen 2>"$tmp/err" 9<&-)
check "--output-fd closed: exit" 255 "$?"
check "--output-fd closed: nothing shown" "" "$screen"
check "--output-fd closed: told" "cdf box: the result cannot be written to descriptor 9: Bad file descriptor" \
  "$(<"$tmp/err")"
"$cdf" box --output-fd 9 --inputbox Name 0 0 Ann --keys Enter 9<"$tmp/ask.cdf.txt" 2>/dev/null
check "--output-fd read only: exit" 255 "$?"
"$cdf" box --output-fd 9 --inputbox Name 0 0 Ann --keys "str:x Enter" 9>"$tmp/fd9"
check "--output-fd open: the answer there" "0 Annx" "$? $(<"$tmp/fd9")"

# whiptail's spellings: its drawing options change nothing, and --quoted
# gives its check-list answer.
run box --fb --fullbuttons --scrolltext --topleft --nocancel --yes-button Sure --yesno 'Go on?' 0 0 --keys Enter
check "whiptail's options: exit" "0 " "$rc $err"
run box --quoted --checklist T 0 0 0 ch Cheese on ham Ham on --stdout --keys Enter
check "whiptail's quoting" '"ch" "ham"' "$out"

# A file shown by --textbox, and menu entries, keep their double quotes
# (an apostrophe, which would start a comment in the list, shows as `).
printf 'NAME="Debian GNU/Linux"\nit'"'"'s\n' >"$tmp/os-release"
screen=$("$cdf" box --textbox "$tmp/os-release" 0 0 --keys '' --screen)
[[ $screen == *'NAME="Debian GNU/Linux"'* && $screen == *'it`s'* ]] || fail "--textbox: the file's quotes" "$screen"
screen=$("$cdf" box --menu Pick 0 0 0 a 'say "hi"' --keys '' --screen)
[[ $screen == *'a  say "hi"'* ]] || fail "--menu: an entry's quotes" "$screen"

# --default-button: the button lit first, so that Enter takes it.
for c in 'no|--yesno Q 0 0|1' 'yes|--defaultno --yesno Q 0 0|0' 'cancel|--inputbox N 0 0 a|1' \
  'extra|--extra-button --msgbox M 0 0|3' 'help|--msgbox M 0 0|0' 'Cancel|--menu M 0 0 0 a A|1'; do
  IFS='|' read -r name args want <<<"$c"
  read -ra words <<<"$args"
  run box --default-button "$name" "${words[@]}" --keys Enter
  check "--default-button $name $args" "$want" "$rc"
done
run box --default-button maybe --yesno Q 0 0 --keys Enter
[[ $rc == 255 && $err == *"no such button 'maybe'"* ]] || fail "--default-button: a name dialog lacks" "$rc $err"

# --exit-label: the text box's button.
screen=$("$cdf" box --exit-label Close --textbox "$tmp/os-release" 0 0 --keys '' --screen)
[[ $screen == *Close* && $screen != *EXIT* ]] || fail "--exit-label" "$screen"

# --max-input: the answer is N characters at most, in a short field or a
# long one.
for c in '5|str:abcdefghij Enter|abcde' '50|str:abcdefghij Enter|abcdefghij' '60|str:'"$(printf 'x%.0s' {1..70})"' Enter|'"$(printf 'x%.0s' {1..60})"; do
  IFS='|' read -r n keys want <<<"$c"
  run box --max-input "$n" --inputbox Name 0 0 --stdout --keys "$keys"
  check "--max-input $n" "0 $want" "$rc $out"
done
run box --max-input none --inputbox Name 0 0 --keys Enter
check "--max-input: no number" 255 "$rc"

# A field's initial text comes back as it was given, double quotes
# included: a script that lets the user edit a value gets it back unchanged.
run box --inputbox Value 0 0 'say "hi"' --stdout --keys 'str:! Enter'
check "inputbox: a double quote in INIT" '0 say "hi"!' "$rc $out"
run box --form Values 0 0 0 A: 1 1 'x"y' 1 5 10 10 B: 2 1 '"' 2 5 10 10 --stdout --keys Enter
check "form: double quotes in the items" "0 x\"y
\"" "$rc ${out%$'\n'}"

# Ctrl+C at the terminal interrupts a gauge and the loop feeding it, as it
# interrupts dialog's: exit 130, the terminal given back as it was.
tm -f /dev/null new-session -d -s t -x 80 -y 25 \
  "env -i PATH=$PATH TERM=xterm-256color LANG=C.UTF-8 HISTFILE=/dev/null PS1='$ ' bash --norc --noprofile -i"
tm send-keys -t t "for i in 10 20 30 40 50 60 70 80 90; do echo \$i; sleep 1; done | '$cdf' box --gauge Copying 8 50 0" Enter
if wait_for '[1-9]0%'; then
  tm send-keys -t t C-c
  # The next command once the shell has its prompt back.
  for _ in $(seq $((wait_seconds * 20))); do
    # (The command line itself names the gauge: only the prompt counts.)
    [[ $(pane | grep -v '^ *$' | tail -1) =~ ^\$\ ?$ ]] && break
    sleep 0.05
  done
  tm send-keys -t t "echo \$? >'$tmp/rc'; stty -a >'$tmp/stty'" Enter
  wait_file "$tmp/rc" || fail "gauge: Ctrl+C did not end it" "$(pane)"
  check "gauge: Ctrl+C" 130 "$(cat "$tmp/rc" 2>/dev/null)"
  grep -Eq '(^| )icanon( |$)' "$tmp/stty" 2>/dev/null || fail "gauge: the terminal after Ctrl+C" "$(cat "$tmp/stty" 2>/dev/null)"
else
  fail "gauge: not shown in the terminal" "$(pane)"
fi

finish "shell habits: all passed"
