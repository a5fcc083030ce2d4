#!/usr/bin/env bash
# cdf box: dialog(1)'s boxes without a file, run headless and in a real
# terminal (tmux): the results where dialog puts them, dialog's exit codes
# and the DIALOG_* variables that change them, the options before or after
# the box, "--", --file, the options we do not have, and the module each box
# makes, which cdf check passes.
source "$(dirname "$0")/lib.sh"
sock="cdfkit-box-$$"
on_exit() { tmux -L "$sock" kill-server 2>/dev/null || true; }

printf 'first line\n\tindented: it'"'"'s here\nlast line\n' >"$tmp/notes.txt"
menu=(--menu 'Pick a fruit' 0 0 3 a Apple b Banana c Cherry d Date)
check3=(--checklist Toppings 0 0 4 ch Cheese on ham Ham off 'olive oil' Olives on)
radio=(--radiolist Size 0 0 3 s Small off m Medium on l Large off)
form=(--form 'Who are you?' 0 0 3 Name: 1 1 Ann 1 8 20 40 Town: 2 1 '' 2 8 20 40 Id: 3 1 X17 3 8 0 0)

# box NAME WANT_RC WANT_RESULT KEYS ARGS...: a headless run, the result on
# standard output.
box() {
  local name=$1 want_rc=$2 want=$3 keys=$4
  shift 4
  run box "$@" --keys "$keys" --stdout
  check "$name: exit" "$want_rc" "$rc"
  check "$name: result" "$want" "$out"
  [[ -z $err ]] || fail "$name: stderr" "$err"
}
box "msgbox OK" 0 "" Enter --msgbox 'Hello\nworld' 0 0
box "msgbox Escape" 255 "" Esc --msgbox Hello 0 0
box "yesno Yes" 0 "" Enter --yesno 'Save it?' 0 0
box "yesno No" 1 "" 'Right Enter' --yesno 'Save it?' 0 0
box "yesno --defaultno" 1 "" Enter --defaultno --yesno 'Save it?' 0 0
box "yesno Escape" 255 "" Esc --yesno 'Save it?' 0 0
box "yesno click on No" 1 "" click:14,42 --yesno 'Save it?' 0 0
box "yesno click on Yes" 0 "" click:14,38 --yesno 'Save it?' 0 0
box "inputbox typed" 0 "Annx" 'str:x Enter' --inputbox Name 0 0 Ann
box "inputbox empty" 0 "Bob" 'str:Bob Enter' --inputbox Name 8 40
box "inputbox Cancel" 1 "" 'Tab Right Enter' --inputbox Name 0 0 Ann
box "inputbox --no-cancel" 0 "Ann" 'Tab Right Enter' --no-cancel --inputbox Name 0 0 Ann
box "passwordbox" 0 "pin12" 'str:pin12 Enter' --passwordbox PIN 0 0
# dialog's password fields take every character, as typed.
box "passwordbox: punctuation kept" 0 'p@ss!w0rd-#1"~' 'str:p@ss!w0rd-#1 str:"~ Enter' --passwordbox PIN 0 0
box "passwordform: punctuation kept" 0 $'a$%^\n(x)\n' 'str:a$%^ Tab str:(x) Enter' \
  --passwordform P 0 0 2 A: 1 1 '' 1 5 20 40 B: 2 1 '' 2 5 20 40
run box --passwordbox PIN 0 0 --headless --keys 'str:p@ss!w0rd' --screen
grep -q '│\*\{9\} ' <<<"$out" || fail "passwordbox shows a star for each character" "$out"
box "inputbox: markup letters and a double quote kept" 0 'a"b|Bc' Enter --inputbox T 0 0 'a"b|Bc'
box "calendar: 29 February of a leap year" 0 "29/02/2028" Enter --calendar D 0 0 29 2 2028
box "menu first" 0 "a" Enter "${menu[@]}"
box "menu moved" 0 "c" 'Down Down Enter' "${menu[@]}"
box "menu OK button" 0 "a" 'Tab Enter' "${menu[@]}"
box "menu Cancel" 1 "" 'Tab Right Enter' "${menu[@]}"
box "menu click on an entry" 0 "b" click:12,38 --menu Pick 0 0 3 a Apple b Banana c Cherry
box "menu --default-item" 0 "d" 'Down Enter' --default-item c "${menu[@]}"
box "checklist as given" 0 'ch "olive oil"' Enter "${check3[@]}"
box "checklist toggled" 0 'ham "olive oil"' 'Space Tab Space Enter' "${check3[@]}"
box "checklist Cancel" 1 "" 'Tab Tab Tab Right Enter' "${check3[@]}"
box "checklist --separate-output" 0 $'ch\nolive oil\n' Enter --separate-output "${check3[@]}"
box "checklist --quoted" 0 '"ch" "olive oil"' Enter --quoted "${check3[@]}"
box "checklist --single-quoted" 0 "ch 'olive oil' 'it'\\''s'" Enter --single-quoted "${check3[@]}" "it's" It on
# A check list too long for one screen of check boxes is a list that
# scrolls: "[X]" before the entries set, Space sets and clears the lit one.
long=()
for i in $(seq 1 30); do long+=("t$i" "Item $i" "$([[ $i == 2 ]] && echo on || echo off)"); done
box "long checklist as given" 0 "t2" Enter --checklist Pick 0 0 10 "${long[@]}"
box "long checklist toggled, scrolled" 0 "t1 t30" 'Space Down Space End Space Up Up Space Space Enter' \
  --checklist Pick 0 0 10 "${long[@]}"
box "long checklist --separate-output" 0 $'t2\nt29\n' 'End Up Space Tab Enter' --separate-output \
  --checklist Pick 0 0 10 "${long[@]}"
run box --headless --keys 'End Space' --screen --checklist Pick 0 0 10 "${long[@]}"
[[ $out == *'[X] t30  Item 30'* && $out != *'t1  Item 1 '* ]] || fail "long checklist scrolls" "$out"
box "radiolist on entry" 0 "m" Enter "${radio[@]}"
# As in dialog, Space marks the lit entry (the one marked before loses its
# mark) and OK answers with the marked one, not the one lit.
box "radiolist moved, not marked" 0 "m" 'Down Enter' "${radio[@]}"
box "radiolist marked with Space" 0 "s" 'Up Space Enter' "${radio[@]}"
box "radiolist marked, then moved" 0 "l" 'Down Space Up Enter' "${radio[@]}"
box "radiolist marked twice" 0 "s" 'Down Space Up Up Space Tab Enter' "${radio[@]}"
# A click on an entry lights and marks it, as Space does; OK answers.
box "radiolist: a click marks, Enter answers" 0 "l" 'click:13,38 Enter' "${radio[@]}"
box "radiolist: a click marks, moving does not" 0 "l" 'click:13,38 Up Enter' "${radio[@]}"
box "radiolist: the last click counts" 0 "s" 'click:13,38 click:11,38 Tab Enter' "${radio[@]}"
run box --headless --keys 'click:13,38' --screen "${radio[@]}"
[[ $out == *'( ) m  Medium'* && $out == *'(*) l  Large'* ]] || fail "radiolist: a click moves the mark" "$out"
# A tree view is a radio list of its items, indented by depth, its tags not
# shown; a build list is a list of all its entries, "[X]" before the chosen.
tree=(--treeview Where 0 0 5 root / on 0 etc etc off 1 usr usr off 1 bin bin off 2)
box "treeview as given" 0 "root" Enter "${tree[@]}"
box "treeview marked" 0 "bin" 'End Space Enter' "${tree[@]}"
box "treeview Cancel" 1 "" 'Down Space Tab Right Enter' "${tree[@]}"
run box --headless --keys Right --screen "${tree[@]}"
[[ $out == *"│(*) /      │"* && $out == *"│( )     bin│"* ]] || fail "treeview indents by depth" "$out"
build=(--buildlist Pick 0 0 5 a Apple on b Banana off c 'Cherry pie' on 'd d' Date off)
box "buildlist as given" 0 "a c" Enter "${build[@]}"
box "buildlist changed" 0 'b c "d d"' 'Space Down Space End Space Enter' "${build[@]}"
box "buildlist --separate-output" 0 $'a\nc\n' Enter --separate-output "${build[@]}"
box "buildlist Cancel" 1 "" 'Tab Right Enter' "${build[@]}"
box "radiolist: none on, none marked" 0 "" 'Down Enter' --radiolist Size 0 0 2 s Small off l Large off
box "radiolist: --default-item lights, does not mark" 0 "m" Enter --default-item l "${radio[@]}"
box "radiolist: Help names the lit entry" 2 "HELP l" 'Down Tab Right Right Enter' --help-button "${radio[@]}"
box "textbox EXIT" 0 "" 'Tab Enter' --textbox "$tmp/notes.txt" 0 0
box "textbox Enter" 0 "" 'Down Enter' --textbox "$tmp/notes.txt" 0 0
box "textbox Escape" 255 "" Esc --textbox "$tmp/notes.txt" 0 0
box "calendar day month year" 0 "25/12/2026" '+ Enter' --calendar When 0 0 24 12 2026
box "timebox" 0 "09:05:00" Enter --timebox At 0 0 9 5 0
box "rangebox default" 0 "5" Enter --rangebox Volume 0 0 0 11 5
box "rangebox held to its range" 0 "11" 'BSpace str:42 Enter' --rangebox Volume 0 0 0 11 5
box "rangebox below 0" 0 "-3" 'BSpace str:-3 Enter' --rangebox Offset 0 0 -5 5 0
box "form" 0 $'Ann\nOslo\n' 'Tab str:Oslo Enter' "${form[@]}"
box "passwordform" 0 $'1234\n' 'str:1234 Enter' --passwordform PIN 0 0 1 PIN: 1 1 "" 1 6 8 8
box "mixedform: hidden, read only" 0 $'ann\ns3cret\n' 'Tab str:s3cret Enter' \
  --mixedform 'Log in' 0 0 3 User: 1 1 ann 1 8 20 40 0 Pass: 2 1 '' 2 8 20 40 1 Host: 3 1 srv 3 8 20 40 2
run box --mixedform 'Log in' 0 0 3 User: 1 1 ann 1 8 20 40 0 Pass: 2 1 '' 2 8 20 40 1 --keys 'Tab str:s3cret' --screen
[[ $out == *"│ Pass:  ******"* ]] || fail "mixedform hides a hidden field" "$out"
box "extra button" 3 "Ann" 'Tab Right Enter' --extra-button --inputbox Name 0 0 Ann
box "help button" 2 "HELP b" 'Down Tab Right Right Enter' --help-button "${menu[@]}"
box "help button" 2 "" 'Tab Right Right Enter' --help-button --inputbox Name 0 0

# --timeout N: no key for N seconds ends the box as dialog ends it (its error
# code, "timeout" on standard error, no result); each key starts the count
# again; a chain ends there.
timeouts=(
  "msgbox|wait:3|255|timeout|--msgbox Hi 0 0"
  "inputbox, keys in time|wait:1.5 str:x wait:1.5 Enter|0|Annx|--inputbox Name 0 0 Ann"
  "inputbox, a pause too long|str:x wait:2.5 Enter|255|timeout|--inputbox Name 0 0 Ann"
  "menu|Down wait:4|255|timeout|--menu Pick 0 0 2 a A b B"
  "chain|Enter wait:3|255|a timeout|--inputbox A 0 0 a --and-widget --timeout 2 --msgbox B 0 0"
  "tailbox|wait:3|255|timeout|--tailbox $tmp/notes.txt 10 40"
  "tailbox, keys in time|wait:1.5 Right wait:1.5 Enter|0||--tailbox $tmp/notes.txt 10 40"
  "editbox|str:a wait:2.5 Tab Enter|255|timeout|--editbox $tmp/notes.txt 10 40"
  "inputmenu, in its rename box|Tab Right Enter wait:3|255|timeout|--inputmenu Names 0 0 2 1 Ann 2 Bob"
)
for c in "${timeouts[@]}"; do
  IFS='|' read -r name keys want_rc want args <<<"$c"
  read -ra argv <<<"$args"
  run box --timeout 2 --stdout --keys "$keys" "${argv[@]}"
  check "--timeout $name: exit" "$want_rc" "$rc"
  check "--timeout $name: result" "$want" "$(echo $out $err)"
done
# DIALOG_TIMEOUT set: the time running out exits with its code, and the
# chain still ends there.
for c in "msgbox|wait:3|--msgbox Hi 0 0" "chain|wait:3 Enter|--inputbox A 0 0 a --and-widget --msgbox B 0 0"; do
  IFS='|' read -r name keys args <<<"$c"
  read -ra argv <<<"$args"
  out=$(DIALOG_TIMEOUT=5 "$cdf" box --timeout 2 --stdout --keys "$keys" "${argv[@]}" 2>"$tmp/err")
  check "DIALOG_TIMEOUT $name: exit" 5 "$?"
  check "DIALOG_TIMEOUT $name: result" "timeout" "$(echo $out $(<"$tmp/err"))"
done

# --pause: the bar counts the seconds down; OK, or the time running out,
# answers 0 whichever button is lit; Cancel 1; Escape 255.
box "pause runs out" 0 "" 'wait:4' --pause Wait 0 0 3
box "pause OK" 0 "" 'wait:1.5 Enter' --pause Wait 0 0 3
box "pause Cancel, lit across seconds" 1 "" 'wait:0.5 Right wait:1.5 Enter' --pause Wait 0 0 3
box "pause runs out on Cancel" 0 "" 'Right wait:4' --pause Wait 0 0 3
box "pause Escape" 255 "" 'wait:2.2 Esc' --pause Wait 0 0 3
box "pause: --timeout is not for it" 0 "" 'wait:4' --timeout 1 --pause Wait 0 0 3
run box --pause Wait 0 0 10 --headless --keys 'wait:3.5' --screen
[[ $out == *"█ 7 █"* && $out == *"│OK Cancel│"* ]] || fail "pause shows the seconds left" "$out"
run box --pause Wait 0 0 x --headless
[[ $rc == 255 && $err == *"--pause: the seconds 'x' are no number"* ]] || fail "pause: bad seconds" "$rc $err"


# at its end.
run box --title Copy --gauge 'Copying files' 8 50 --screen <<<$'10\n50\nXXX\n75\nAlmost there\nXXX'
check "gauge exit" 0 "$rc"
[[ $out == *"│ Almost there "* && $out == *"███ 75% ███"* && $out != *"Copying files"* ]] ||
  fail "gauge moved and retitled" "$out"
run box --gauge Copying 0 0 30 --screen </dev/null
[[ $rc == 0 && $out == *"░ 30% ░"* ]] || fail "gauge at its start percentage" "$rc $out"

# The progress box: the last lines of standard input, TEXT left out or not.
run box --progressbox Building 12 50 --screen < <(seq 1 30)
[[ $rc == 0 && $out == *"│ Building "* && $out == *"│ 30 "* && $out == *"│ 24 "* && $out != *"│ 23 "* ]] ||
  fail "progressbox shows the last lines" "$rc $out"
run box --progressbox 10 40 --screen <<<$'a\tb'
[[ $rc == 0 && $out == *"│ a       b "* ]] || fail "progressbox without TEXT" "$rc $out"

# A box ended by a signal leaves no temporary directory behind (SIGINT, which
# a background job ignores, in the terminal below).
for sig in TERM HUP; do
  rm -rf "$tmp/boxtmp" && mkdir "$tmp/boxtmp" && rm -f "$tmp/sigfeed" && mkfifo "$tmp/sigfeed"
  TMPDIR="$tmp/boxtmp" "$cdf" box --gauge Copying 0 0 --headless <"$tmp/sigfeed" >/dev/null 2>&1 &
  pid=$!
  exec 7>"$tmp/sigfeed"
  for _ in $(seq 600); do
    compgen -G "$tmp/boxtmp/cdfbox-*/BOX.CDF" >/dev/null && break
    sleep 0.05
  done
  compgen -G "$tmp/boxtmp/cdfbox-*/BOX.CDF" >/dev/null || fail "SIG$sig: the box's directory is made"
  kill -s "$sig" "$pid"
  wait "$pid" 2>/dev/null
  got=$?
  exec 7>&-
  check "SIG$sig: ended by it" $((128 + $(kill -l "$sig"))) "$got"
  check "SIG$sig: no directory left" "" "$(ls -A "$tmp/boxtmp")"
done

# The program box: the last lines of standard input, then OK; --prgbox runs
# its command through the shell (standard error too, no keys for it).
seq 1 30 >"$tmp/thirty"
run box --programbox Output 12 40 --keys Right --screen <"$tmp/thirty"
[[ $out == *"│ 30 "* && $out == *"│ 27 "* && $out != *"│ 26 "* && $out == *"│OK│"* ]] ||
  fail "programbox shows the last lines and OK" "$out"
run box --prgbox Listing 'printf "a\tb\n\033[31mred\n"; echo oops >&2; read x && echo read' 12 40 --keys Right --screen
[[ $out == *"│ a       b "* && $out == *"│  [31mred "* && $out == *"│ oops "* && $out != *"read"* ]] ||
  fail "prgbox shows the command's output, no control byte" "$out"
cases=(
  "programbox OK|0|Enter|--programbox 10 40"
  "programbox Escape|255|Esc|--programbox Out 10 40"
  "prgbox OK|0|Enter|--prgbox seq\ 1\ 3 10 40"
  "prgbox with TEXT, Escape|255|Esc|--prgbox Out seq\ 1\ 3 10 40"
  "tailbox EXIT|0|Enter|--tailbox $tmp/thirty 10 40"
  "tailbox Escape|255|Esc|--tailbox $tmp/thirty 10 40"
)
for c in "${cases[@]}"; do
  IFS='|' read -r name want keys args <<<"$c"
  eval "set -- $args"
  "$cdf" box "$@" --keys "$keys" --stdout <"$tmp/thirty" >"$tmp/out" 2>"$tmp/err"
  check "$name: exit" "$want" "$?"
  check "$name: nothing written" "" "$(cat "$tmp/out" "$tmp/err")"
done

# The tail box: the file's last lines (the box's rows of them), control
# bytes shown as blanks.
{ seq 1 100; printf 'last \033]0;title\007 line\n'; } >"$tmp/log"
run box --tailbox "$tmp/log" 10 40 --keys 'wait:1' --screen
[[ $out == *"│ last  ]0;title  line"* && $out == *"│ 98 "* && $out != *"│ 97 "* && $out == *"│EXIT│"* ]] ||
  fail "tailbox shows the file's end" "$out"
run box --tailbox "$tmp/none" 10 40 --headless
[[ $rc == 255 && $err == *"--tailbox: cannot read"* ]] || fail "tailbox of a missing file" "$rc $err"


mkdir -p "$tmp/files" && touch "$tmp/files/alpha.txt" "$tmp/files/beta.txt"
box "fselect" 0 "$tmp/files/beta.txt" 'Tab Down Enter' --fselect "$tmp/files/" 0 0
box "fselect Escape" 255 "" Esc --fselect "$tmp/files/" 14 50

# The input menu: a menu with a Rename button; renaming answers "RENAMED
# TAG TEXT" with the Extra code, leaving the rename box goes back to the
# menu on the same entry.
imenu=(--inputmenu Names 0 0 3 1 Ann 2 Bob 3 'Cy Young')
box "inputmenu OK" 0 "2" 'Down Enter' "${imenu[@]}"
box "inputmenu renamed" 3 "RENAMED 2 Bobby" 'Down Tab Right Enter str:by Enter' "${imenu[@]}"
box "inputmenu renamed, blanks kept" 3 "RENAMED 3 Cy Young Jr" 'End Tab Right Enter Space str:Jr Enter' "${imenu[@]}"
box "inputmenu rename left, then OK" 0 "2" 'Down Tab Right Enter Esc Enter' "${imenu[@]}"
box "inputmenu rename cancelled, then another" 0 "3" 'Down Tab Right Enter Tab Right Enter Down Enter' "${imenu[@]}"
box "inputmenu Cancel" 1 "" 'Tab Right Right Enter' "${imenu[@]}"
run box --headless --keys Right --screen "${imenu[@]}"
[[ $out == *"OK Rename Cancel"* ]] || fail "inputmenu has its Rename button" "$out"

# The edit box: a field a line; Enter makes a new line below, Ctrl+Y takes
# one away, Up and Down past the fields scroll; OK answers with the lines
# (the file itself stays as it was); control bytes are blanks.
printf 'first line\nsecond\tx\nthird\n' >"$tmp/edit.txt"
seq 1 30 >"$tmp/edit30"
edit=(--editbox "$tmp/edit.txt" 10 40)
box "editbox as given" 0 $'first line\nsecond  x\nthird\n' 'Tab Enter' "${edit[@]}"
box "editbox typed" 0 $'first line!\nsecond  x\nthird\n' 'End str:! Tab Enter' "${edit[@]}"
box "editbox a line added at the end" 0 $'first line\nsecond  x\nthird\nfourth\n' 'Down Down Down str:fourth Tab Enter' "${edit[@]}"
box "editbox Enter makes a line" 0 $'first line\nnew\nsecond  x\nthird\n' 'Enter str:new Tab Enter' "${edit[@]}"
box "editbox Ctrl+Y takes one away" 0 $'first line\nthird\n' 'Down C-y Tab Enter' "${edit[@]}"
box "editbox Cancel" 1 "" 'str:x Tab Right Enter' "${edit[@]}"
box "editbox Escape" 255 "" 'str:x Esc' "${edit[@]}"
box "editbox scrolls down" 0 "$(seq 1 5; echo 6x; seq 7 30)"$'\n' 'Down Down Down Down Down str:x Tab Enter' --editbox "$tmp/edit30" 10 40
box "editbox pages and scrolls back" 0 "$(echo 1z; seq 2 4; echo 5y; seq 6 30)"$'\n' 'PgDn str:y Up Up Up Up Up str:z Tab Enter' --editbox "$tmp/edit30" 10 40
check "editbox leaves its file" $'first line\nsecond\tx\nthird' "$(<"$tmp/edit.txt")"
run box --editbox "$tmp/edit30" 10 40 --headless --keys 'PgDn Down' --screen
[[ $out == *"│5 "*"│8 "* && $out != *"│4 "* && $out != *"│9 "* ]] || fail "editbox shows the lines from the top one" "$out"
printf 'bell\a and \033[2J\n' >"$tmp/ctl.txt"
run box --editbox "$tmp/ctl.txt" 0 0 --headless --keys Right --screen
[[ $out == *"│bell  and  [2J "* ]] || fail "editbox: control bytes are blanks" "$out"
run box --editbox "$tmp/none" 10 40 --headless
[[ $rc == 255 && $err == *"--editbox: cannot read"* ]] || fail "editbox of a missing file" "$rc $err"
run box --editbox "$tmp/edit.txt" 0 0 --keys 'str:A Tab Enter'
check "editbox answers on standard error" $'0 first lineA\nsecond  x\nthird' "$rc $err"
# In a UTF-8 shell: a file named outside the code page is still a file; a
# line the code page cannot hold is refused rather than answered changed.
printf 'Gr\xc3\xbc\xc3\x9fe\n' >"$tmp/名.txt"
out=$(CDFKIT_UTF8=1 "$cdf" box --stdout --editbox "$tmp/名.txt" 10 40 --keys 'Tab Enter' 2>&1)
check "editbox of a file named outside the code page" $'0 Grüße' "$? $out"
printf 'one\n\xe4\xb8\xad ok\n' >"$tmp/wide.txt"
cp "$tmp/wide.txt" "$tmp/wide.orig"
CDFKIT_UTF8=1 "$cdf" box --stdout --editbox "$tmp/wide.txt" 10 40 --keys 'Tab Enter' >"$tmp/out" 2>"$tmp/err"
check "editbox of a line outside the code page: exit" 255 "$?"
check "editbox of a line outside the code page: no answer" "" "$(<"$tmp/out")"
[[ $(<"$tmp/err") == *"--editbox: '$tmp/wide.txt' line 2: character U+4E2D"* ]] || fail "editbox names the line" "$(<"$tmp/err")"
cmp -s "$tmp/wide.txt" "$tmp/wide.orig" || fail "editbox left its file as it was"

# The directory selection: Enter goes into the lit directory (or up), OK
# answers with the one shown; a path that is not there starts at the
# nearest directory above it.
mkdir -p "$tmp/dirs/alpha/inner" "$tmp/dirs/beta" "$tmp/dirs/"$'bad\033[2Jname' && touch "$tmp/dirs/file.txt"
box "dselect as given" 0 "$tmp/dirs" 'Tab Enter' --dselect "$tmp/dirs/" 0 0
box "dselect into one" 0 "$tmp/dirs/alpha" 'Down Enter Tab Enter' --dselect "$tmp/dirs" 0 0
box "dselect two down" 0 "$tmp/dirs/alpha/inner" 'Down Enter Down Enter Tab Enter' --dselect "$tmp/dirs" 0 0
box "dselect down and up" 0 "$tmp/dirs" 'Down Enter Enter Tab Enter' --dselect "$tmp/dirs" 0 0
box "dselect from a missing path" 0 "$tmp/dirs/beta" 'Tab Enter' --dselect "$tmp/dirs/beta/no/such" 0 0
box "dselect Cancel" 1 "" 'Tab Right Enter' --dselect "$tmp/dirs" 0 0
box "dselect Escape" 255 "" 'Esc' --dselect "$tmp/dirs" 0 0
run box --dselect "$tmp/dirs" 0 0 --headless --keys 'Down Enter' --screen
[[ $out == *"│ $tmp/dirs/alpha "* && $out == *"││inner "* && $out != *"file.txt"* ]] ||
  fail "dselect shows the directory and its subdirectories" "$out"
run box --dselect "$tmp/dirs" 0 0 --headless --keys 'Right' --screen
[[ $out == *"││bad [2Jname "* ]] || fail "dselect: no control byte of a name shown" "$out"

# UTF-8 in and out where the shell speaks it: texts, tags and what is
# typed; a character the code page lacks is an error that names it.
export CDFKIT_UTF8=1
box "UTF-8 round trip" 0 "Grüße" Enter --inputbox Name 8 40 Grüße
box "UTF-8 typed" 0 "Grüßeé" 'str:é Enter' --inputbox Name 8 40 Grüße
box "UTF-8 tags" 0 "ö" 'Down Enter' --menu Wählen 0 0 3 ä Äpfel ö Öl
run box --title Grüße --msgbox 'Schön' 0 0 --keys Right --screen
[[ $out == *"Grüße"* && $out == *"│ Schön "* ]] || fail "UTF-8 texts shown" "$out"
run box --msgbox '中文' 0 0 --headless
check "no code page form: exit" 255 "$rc"
[[ $err == *'cdf box: '"'"'中文'"'"': character U+4E2D "中" has no code page 437 form'* ]] ||
  fail "no code page form: message" "$err"
printf 'Grüße\n中\n' >"$tmp/utf8.txt"
run box --textbox "$tmp/utf8.txt" 0 0 --keys Right --screen
[[ $rc == 255 && $out == *"│Grüße│"* && $out == *"│?    │"* ]] || fail "textbox in UTF-8" "$rc $out"
export CDFKIT_UTF8=0
box "bytes as given without UTF-8" 0 'Gr\xC3\xBC\xC3\x9Fe' Enter --inputbox Name 8 40 Grüße
unset CDFKIT_UTF8

# The result goes to standard error unless told otherwise; --output-fd
# names a descriptor of its own.
run box --inputbox Name 0 0 Ann --keys Enter
check "stderr result" "0 Ann" "$rc $err"
run box --output-fd 3 --inputbox Name 0 0 Ann --keys Enter 3>"$tmp/fd3"
check "--output-fd result" "0 Ann" "$rc $(<"$tmp/fd3")"
[[ -z $out$err ]] || fail "--output-fd: nothing else" "$out$err"

# A result that cannot be written is an error, never a success.
run box --output-fd 9 --inputbox Name 0 0 Ann --keys Enter
[[ $rc == 255 && $err == *"be written to descriptor 9"* ]] || fail "closed --output-fd" "$rc $err"
"$cdf" box --stdout --inputbox Name 0 0 Ann --keys Enter >/dev/full 2>/dev/null
check "full disk" 255 "$?"

# Common options before or after the box, "--" before an argument that
# looks like an option, --file with dialog's quoting.
run box --inputbox Name 0 0 Ann --title Who --keys Enter --stdout
check "options after the box" "0 Ann" "$rc $out"
run box --stdout --keys Enter --inputbox -- '--not an option' 0 0 -- --init
check "-- escapes" "0 --init" "$rc $out"
printf '%s\n' '--title "A title" --inputbox "Your name" 0 0' 'Ann\ Lee' >"$tmp/args"
run box --file "$tmp/args" --keys Enter --stdout
check "--file arguments" "0 Ann Lee" "$rc $out"
run box --file '&4' --keys Enter --stdout 4<"$tmp/args"
check "--file &N reads descriptor N" "0 Ann Lee" "$rc $out"
run box --file "$tmp/args" --print-module
[[ $out == *'"A title"'*'"Your name"'*'store "Ann Lee"'* ]] || fail "--file quoting" "$out"

# Several boxes in one call: --and-widget goes on unless Escape ends a box,
# a box that simply follows (a chain) only after OK; the answers parted by
# a tab or --separate-widget; DIALOGOPTS holds options for every box.
run box --stdout --inputbox Name 0 0 Ann --keys Enter --and-widget --menu Pick 0 0 3 a A b B --keys 'Down Enter'
check "--and-widget" $'0 Ann\tb' "$rc $out"
run box --stdout --yesno Q 0 0 --keys 'Right Enter' --and-widget --inputbox Name 0 0 Ann --keys Enter
check "--and-widget after No" $'0 \tAnn' "$rc $out"
run box --stdout --yesno Q 0 0 --keys Esc --and-widget --inputbox Name 0 0 Ann --keys Enter
check "--and-widget stops at Escape" "255 " "$rc $out"
run box --stdout --yesno Q 0 0 --keys 'Right Enter' --inputbox Name 0 0 Ann --keys Enter
check "a chain stops at No" "1 " "$rc $out"
run box --stdout --separate-widget '|' --inputbox A 0 0 x --keys Enter --inputbox B 0 0 y --keys Enter
check "--separate-widget" "0 x|y" "$rc $out"
# One --keys for a whole chain: what a box leaves of the keys goes on to the
# boxes that follow; a box with --keys of its own takes those.
run box --headless --keys 'str:Bob Enter Right Enter Down Enter' --stdout \
  --inputbox Name 0 0 --and-widget --yesno Sure 0 0 --and-widget --menu Pick 0 0 2 a A b B
check "one --keys for a chain" $'0 Bob\t\tb' "$rc $out"
run box --keys 'Enter Down Enter' --stdout --inputbox A 0 0 x --inputbox B 0 0 y --menu P 0 0 2 a A b B --keys Enter
check "one --keys for a chain, the last with its own" $'0 x\ty\ta' "$rc $out"
run box --keys 'Enter' --stdout --inputbox A 0 0 x --inputbox B 0 0 y
check "the keys run out in a chain: Escape" $'255 x\t' "$rc $out"
out=$(DIALOGOPTS='--stdout --title "From DIALOGOPTS"' "$cdf" box --inputbox Name 0 0 Ann --print-module)
[[ $out == *'"From DIALOGOPTS"'* ]] || fail "DIALOGOPTS" "$out"

# dialog's exit codes, and the variables that change them.
cases=(
  "DIALOG_OK=10|Enter|10"
  "DIALOG_CANCEL=11|Right Enter|11"
  "DIALOG_ESC=12|Esc|12"
  "DIALOG_ESC=-1|Esc|255"
  "DIALOG_OK=x|Enter|0"
)
for c in "${cases[@]}"; do
  IFS='|' read -r env keys want <<<"$c"
  env "$env" "$cdf" box --yesno Sure? 0 0 --keys "$keys" >/dev/null 2>&1
  check "$env with $keys" "$want" "$?"
done
env DIALOG_ERROR=7 "$cdf" box --mixedgauge x 0 0 >/dev/null 2>&1
check "DIALOG_ERROR" 7 "$?"

# Errors: dialog's error code at once, the option named.
errors=(
  "not supported: --mixedgauge|--mixedgauge Tree 0 0 0"
  "--treeview: the depth 'x' of 'a' is no number|--treeview T 0 0 2 a A on x"
  "not supported: --bogus|--msgbox Hi 0 0 --bogus"
  "--msgbox expects TEXT HEIGHT WIDTH (2 arguments given)|--msgbox Hi 0"
  "--menu expects|--menu Pick 0 0 3 a"
  "height and width must be numbers|--msgbox Hi x 0"
  "expected a box option|--title T"
  "unexpected argument 'stray'|stray --msgbox Hi 0 0 --title T stray"
  "--textbox: cannot read|--textbox $tmp/none.txt 0 0"
  "--calendar: no such day|--calendar D 0 0 32 1 2026"
  "--calendar: no such day 29 2 2027|--calendar D 0 0 29 2 2027"
  "not supported: --no-items|--no-items --menu M 0 0 2 a b"
  "--form: field 1 is below the screen (row 30)|--form F 0 0 1 L 30 1 x 30 3 5 5"
)
for e in "${errors[@]}"; do
  IFS='|' read -r want args <<<"$e"
  read -ra argv <<<"$args"
  run box "${argv[@]}" --headless
  check "error $args: exit" 255 "$rc"
  [[ $err == *"cdf box: $want"* ]] || fail "error $args: message" "$err"
done

# --colors: dialog's colour codes are left out of the texts.
run box --colors --title '\Zbbold' --msgbox 'Say \Z1red\Zn now' 0 0 --print-module
[[ $out == *'"bold"'*'"Say red now"'* ]] || fail "--colors" "$out"
box "--nook: Enter is still OK" 0 "Ann" Enter --nook --inputbox Name 0 0 Ann
box "--nook: Cancel" 1 "" 'Tab Right Enter' --nook --inputbox Name 0 0 Ann

# Options that only change dialog's own drawing are taken.
run box --clear --no-shadow --aspect 9 --no-collapse --cr-wrap --trim --msgbox Hi 0 0 --keys Enter
check "accepted options" "0" "$rc"

# --print-version in dialog's form, alone or before a box.
run box --print-version --stdout
check "--print-version" "0 Version: 1.3-20230209" "$rc ${out%$'\n'}"
run box --print-maxsize
check "--print-maxsize" "MaxSize: 25, 80" "${err%$'\n'}"

# The screen: title, text broken at \n, the buttons; H and W of 0 fit.
run box --backtitle 'Back title' --title Greeting --yesno 'Hello, world\nSecond line' 0 0 --keys Right --screen
[[ $out == " Back title"* ]] || fail "backtitle shown" "$out"
for want in "┌──Greeting───┐" "│ Hello, world│" "│ Second line │" "│Yes No│"; do
  [[ $out == *"$want"* ]] || fail "yesno screen: $want" "$out"
done
run box --msgbox 'A long text that the box wraps at its width' 0 24 --keys Right --screen
[[ $out == *"│ A long text that the │"* && $out == *"│ box wraps at its     │"* ]] ||
  fail "text wrapped to W" "$out"
# A text longer than the screen holds is cut, never a fault; so are sizes
# beyond the screen.
run box --msgbox "$(seq -s '\n' 1 40)" 0 0 --keys Right --screen
[[ $rc == 255 && -z $err && $out == *"│ 17..."* && $out == *"│OK│"* ]] || fail "tall text cut" "$rc $err $out"
run box --inputbox Name 100 300 --keys Right --screen
[[ $rc == 255 && -z $err ]] || fail "a box larger than the screen" "$rc $err"
run box --infobox 'Working...' 0 0 --screen
[[ $out == *"│ Working...│"* && $rc == 0 ]] || fail "infobox stays on the screen" "$rc $out"

# Every box's module is a module cdf check passes.
boxes=(
  "--msgbox Hi 0 0" "--yesno Sure? 10 40" "--infobox Wait 0 0" "--inputbox Name 0 0 Ann"
  "--passwordbox PIN 0 0" "--menu Pick 0 0 3 a Apple b Banana" "--checklist Pick 0 0 3 a Apple on b Banana off"
  "${radio[*]}" "--textbox $tmp/notes.txt 0 0" "--calendar Day 0 0 1 2 2026" "--timebox At 0 0"
  "--form F 0 0 2 Name: 1 1 Ann 1 7 10 20" "--gauge Copying 0 0 30" "--fselect $tmp 14 50"
  "--progressbox Building 12 50" "--pause P 0 0 5" "--programbox P 10 40" "--prgbox P ls 10 40"
  "--tailbox $tmp/notes.txt 10 40" "${tree[*]}" "--buildlist P 0 0 3 a A on b B off"
  "--dselect $tmp 10 50" "--editbox $tmp/notes.txt 10 50"
  "--inputmenu N 0 0 2 a A b B" "--mixedform F 0 0 1 Pass: 1 1 x 1 7 10 20 1" "--rangebox V 0 0 0 11 5"
)
for b in "${boxes[@]}"; do
  read -ra argv <<<"$b"
  "$cdf" box "${argv[@]}" --print-module --title 'A "quoted" title' >"$tmp/m.cdf.txt"
  "$cdf" import "$tmp/m.cdf.txt" "$tmp/M.CDF" || fail "$b: import"
  run check "$tmp/M.CDF"
  check "$b: module checks clean" "0" "$rc$out$err"
done
run box --print-module --msgbox Hi 0 0
check "msgbox module" $'←←BOX\n←TEXT\n"Hi"\nplain row 1 col 2\n←MENU\n"OK"\nbox row 4 centercol\n←EXIT\n←←\n' "$out"
# ... and what runs: the printed module under cdf run behaves as the box.
"$cdf" box "${menu[@]}" --print-module >"$tmp/menu.cdf.txt"
"$cdf" import "$tmp/menu.cdf.txt" "$tmp/MENU.CDF"
run run "$tmp/MENU.CDF" BOX --keys 'Down Enter'
[[ $rc == 0 && $out == *$'\n2 4 2 '* ]] || fail "printed module runs" "$out"

# One run of each kind in a real terminal.
# term NAME SHOWN KEYS WANT_RC WANT_RESULT ARGS...
term() {
  local name=$1 shown=$2 keys=$3 want_rc=$4 want=$5
  shift 5
  rm -f "$tmp/rc" "$tmp/result"
  local cmd
  cmd=$(printf '%q ' "$cdf" box "$@")
  tm kill-session -t t 2>/dev/null || true
  tm -f /dev/null new-session -d -s t -x 80 -y 25 \
    "$cmd 2>'$tmp/result'; echo \$? >'$tmp/rc.tmp'; mv '$tmp/rc.tmp' '$tmp/rc'; sleep 60"
  [[ -z $shown ]] || wait_for "$shown" || fail "terminal $name shows $shown" "$(pane)"
  local k
  for k in $keys; do
    case $k in
      str:*) tm send-keys -t t -l "${k#str:}" ;;
      *) tm send-keys -t t "$k" ;;
    esac
  done
  wait_file "$tmp/rc" || fail "terminal $name ends" "$(pane)"
  check "terminal $name exit" "$want_rc" "$(cat "$tmp/rc" 2>/dev/null)"
  check "terminal $name result" "$want" "$(cat "$tmp/result" 2>/dev/null)"
  check "terminal $name restored" "0 1" "$(tm display-message -p -t t '#{alternate_on} #{cursor_flag}')"
}
if command -v tmux >/dev/null; then
  term msgbox "│OK│" Enter 0 "" --msgbox Hello 0 0
  term yesno "│Yes No│" "Right Enter" 1 "" --yesno 'Save it?' 0 0
  term inputbox "│Ann" "str:x Enter" 0 "Annx" --inputbox Name 0 0 Ann
  term passwordbox "OK Cancel" "str:abc Enter" 0 "abc" --passwordbox PIN 0 0
  term menu "c  Cherry" "Down Enter" 0 "b" "${menu[@]}"
  term checklist "olive oil" "Space Enter" 0 '"olive oil"' "${check3[@]}"
  term radiolist "\(\*\) m  Medium" "Down Space Enter" 0 "l" "${radio[@]}"
  term infobox "" "" 0 "" --infobox 'Working...' 0 0  # drawn and left at once ...
  wait_for "│ Working...│" || fail "terminal infobox stays on the terminal" "$(pane)"  # ... where it stays
  term textbox "indented" "Tab Enter" 0 "" --textbox "$tmp/notes.txt" 0 0
  term calendar "12/24/2026" "+ Enter" 0 "25/12/2026" --calendar When 0 0 24 12 2026
  term timebox "09:05:00" "Enter" 0 "09:05:00" --timebox At 0 0 9 5 0
  term pause "│OK Cancel│" "" 0 "" --pause Wait 0 0 1  # runs out by itself
  term "pause Cancel" "│OK Cancel│" "Right Enter" 1 "" --pause Wait 0 0 60
  term form "Town:" "Tab str:Oslo Enter" 0 $'Ann\nOslo' "${form[@]}"
  term rangebox "(0 to 11)" "BSpace str:7 Enter" 0 "7" --rangebox Volume 0 0 0 11 5
  term passwordform "PIN:" "str:42 Enter" 0 "42" --passwordform PIN 0 0 1 PIN: 1 1 "" 1 6 8 8
  term fselect "BETA.TXT" "Tab Down Enter" 0 "$tmp/files/beta.txt" --fselect "$tmp/files/" 0 0
  term dselect "alpha" "Down Enter Tab Enter" 0 "$tmp/dirs/alpha" --dselect "$tmp/dirs" 0 0
  term editbox "second" "str:A Down Enter str:B Tab Enter" 0 $'first lineA\nsecond  x\nB\nthird' "${edit[@]}"
  # Interrupted in the terminal: the terminal restored, no directory left.
  rm -rf "$tmp/boxtmp" "$tmp/rc" "$tmp/pid" && mkdir -p "$tmp/boxtmp"
  tm kill-session -t t 2>/dev/null || true
  tm -f /dev/null new-session -d -s t -x 80 -y 25 \
    "sh -c 'echo \$\$ >\"$tmp/pid\"; TMPDIR=\"$tmp/boxtmp\" exec \"$cdf\" box --msgbox Waiting 0 0'; echo \$? >'$tmp/rc.tmp'; mv '$tmp/rc.tmp' '$tmp/rc'; sleep 60"
  wait_for "│ Waiting" || fail "terminal SIGINT: the box is shown" "$(pane)"
  kill -INT "$(cat "$tmp/pid")"
  wait_file "$tmp/rc" || fail "terminal SIGINT: the box ends" "$(pane)"
  check "terminal SIGINT exit" 130 "$(cat "$tmp/rc" 2>/dev/null)"
  check "terminal SIGINT: no directory left" "" "$(ls -A "$tmp/boxtmp")"
  check "terminal SIGINT restored" "0 1" "$(tm display-message -p -t t '#{alternate_on} #{cursor_flag}')"
  # The tail box follows its file as it grows.
  seq 1 5 >"$tmp/grows"
  rm -f "$tmp/rc"
  tm kill-session -t t 2>/dev/null || true
  tm -f /dev/null new-session -d -s t -x 80 -y 25 \
    "'$cdf' box --tailbox '$tmp/grows' 10 40; echo \$? >'$tmp/rc.tmp'; mv '$tmp/rc.tmp' '$tmp/rc'; sleep 60"
  wait_for "│ 5 " || fail "terminal tailbox shows the file" "$(pane)"
  echo "a new line" >>"$tmp/grows"
  wait_for "│ a new line" || fail "terminal tailbox follows the file" "$(pane)"
  rm "$tmp/grows" && echo "rotated" >"$tmp/grows"  # a new file in its place shows from its start
  wait_for "│ rotated" || fail "terminal tailbox follows a new file" "$(pane)"
  grep -q "│ a new line" <<<"$(pane)" && fail "terminal tailbox: the old lines go with a new file" "$(pane)"
  tm send-keys -t t Enter
  wait_file "$tmp/rc" || fail "terminal tailbox ends" "$(pane)"
  check "terminal tailbox exit" 0 "$(cat "$tmp/rc" 2>/dev/null)"
  # The gauge follows what a script writes into it.
  mkfifo "$tmp/feed"
  rm -f "$tmp/rc"
  tm kill-session -t t 2>/dev/null || true
  tm -f /dev/null new-session -d -s t -x 80 -y 25 \
    "'$cdf' box --gauge Copying 0 0 <'$tmp/feed'; echo \$? >'$tmp/rc.tmp'; mv '$tmp/rc.tmp' '$tmp/rc'; sleep 60"
  exec 7>"$tmp/feed"
  echo 40 >&7
  wait_for "░ 40% ░" || fail "terminal gauge at 40" "$(pane)"
  printf 'XXX\n90\nNearly done\nXXX\n' >&7
  wait_for "Nearly done" || fail "terminal gauge text" "$(pane)"
  wait_for "█ 90% █" || fail "terminal gauge at 90" "$(pane)"
  exec 7>&-
  wait_file "$tmp/rc" || fail "terminal gauge ends" "$(pane)"
  check "terminal gauge exit" 0 "$(cat "$tmp/rc" 2>/dev/null)"
  check "terminal gauge restored" "0 1" "$(tm display-message -p -t t '#{alternate_on} #{cursor_flag}')"
  # So does the progress box.
  rm -f "$tmp/rc" "$tmp/feed" && mkfifo "$tmp/feed"
  tm kill-session -t t 2>/dev/null || true
  tm -f /dev/null new-session -d -s t -x 80 -y 25 \
    "'$cdf' box --progressbox Building 12 50 <'$tmp/feed'; echo \$? >'$tmp/rc.tmp'; mv '$tmp/rc.tmp' '$tmp/rc'; sleep 60"
  exec 7>"$tmp/feed"
  echo "compiling one" >&7
  wait_for "│ compiling one" || fail "terminal progressbox line" "$(pane)"
  echo "linking" >&7
  wait_for "│ linking" || fail "terminal progressbox next line" "$(pane)"
  exec 7>&-
  wait_file "$tmp/rc" || fail "terminal progressbox ends" "$(pane)"
  check "terminal progressbox exit" 0 "$(cat "$tmp/rc" 2>/dev/null)"
else
  fail "tmux is not installed (scripts/deps installs it)"
fi

finish "ok: cdf box"
