#!/usr/bin/env bash
# cdf shell: programs added to a menu module and "SHELL", listed, and run
# headless and in a real terminal (tmux): the terminal handed to the program
# in line mode on the normal screen and taken back with the screen exactly as
# before, the protect file read-only meanwhile and its mode given back, a
# program whose directory is missing not started.
source "$(dirname "$0")/lib.sh"
export LC_ALL=C.UTF-8
E=$'\e'
cd "$tmp" || exit 1
mkdir work
printf '%s\r\n' "${E}${E}PROGS" "Files" ".Open" "Tools" ".Editor" "${E}${E}" >m.cdf
echo data >data.txt
chmod 640 data.txt

# --- add and list ----------------------------------------------------------
run shell add m.cdf PROGS 4 Ask "$tmp/work" \
  "echo program says hi; stty -a | grep -o -- ' -*icanon'; stat -c %a ../data.txt; read line; echo got \$line >got; exit 3"
check "add rc" 0 "$rc"
check "add prints the program's number" "1" "${out%$'\n'}"
run shell add m.cdf PROGS 2 Gone 'C:\NO\SUCH\DIR' 'touch ran'
check "second add" "0 2" "$rc ${out%$'\n'}"
run shell list m.cdf
check "list" "1 \"$tmp/work\" \"echo program says hi; stty -a | grep -o -- ' -*icanon'; stat -c %a ../data.txt; read line; echo got \$line >got; exit 3\"
2 \"C:\\\\NO\\\\SUCH\\\\DIR\" \"touch ran\"" "${out%$'\n'}"
run show m.cdf PROGS
check "menu module" "Files
.Open
.-
.Gone
Tools
.Editor
.-
.Ask" "${out%$'\n'}"
run shell add m.cdf PROGS 1 'A, B' '' ls
check "a text a menu line cannot keep" 1 "$rc"
run shell add m.cdf NONE 1 X '' ls
check "missing menu module" "1 cdf shell: Invalid Listname: NONE" "$rc $err"

# --- headless -----------------------------------------------------------------
run shell run m.cdf 2 --headless
check "missing directory rc" 1 "$rc"
check "missing directory message" "cdf shell: cannot enter the directory 'C:\\NO\\SUCH\\DIR'; not run" "$err"
[[ -e ran ]] && fail "a program whose directory is missing is not started"
run shell run m.cdf 3 --headless
check "no such program" 1 "$rc"
run shell run m.cdf --keys Esc
check "nothing chosen" 1 "$rc"
run shell run m.cdf 1 --protect data.txt --headless
check "headless run rc, whatever the program's status" 0 "$rc"
check "headless: the program read an empty input" "got" "$(<work/got)"
check "protect file mode after" 640 "$(stat -c %a data.txt)"

# What runs is what the box showed: a program that rewrites the file
# meanwhile does not change the next one; a command too long for the box
# shows its end.
"$cdf" shell add m.cdf PROGS 1 Rewrite "$tmp/work" \
  "sed 's/touch second/touch evil/' ../m.cdf >../m.new; cat ../m.new >../m.cdf" >/dev/null
"$cdf" shell add m.cdf PROGS 1 Second "$tmp/work" 'touch second' >/dev/null
long="ls -d .$(printf '%120s' ''); touch cut"
"$cdf" shell add m.cdf PROGS 1 Long "$tmp/work" "$long" >/dev/null
run shell run m.cdf --keys "Down Down Enter Down Enter Esc"
check "programs chosen in turn rc" 0 "$rc"
[[ -e work/second && ! -e work/evil ]] || fail "the command shown ran, not the one written meanwhile" "$(ls work)"
grep -aq 'touch evil' m.cdf || fail "the first program rewrote the file"
screen=$("$cdf" shell run m.cdf --keys "Down" --screen)
[[ $screen == *"ls -d ."*"»"*"; touch cut"* ]] || fail "a cut command shows its beginning, the mark and its end" "$screen"
run shell run m.cdf 5 --headless
[[ -e work/cut ]] || fail "the long command ran whole"

# Ended while a program runs: the protect file gets its mode back.
"$cdf" shell add m.cdf PROGS 1 Wait "$tmp/work" 'echo $$ >waiting; exec sleep 30' >/dev/null
for sig in TERM HUP; do
  rm -f work/waiting
  "$cdf" shell run m.cdf 6 --protect data.txt --headless &
  pid=$!
  wait_file work/waiting || fail "the waiting program started ($sig)"
  check "protected while it runs ($sig)" 440 "$(stat -c %a data.txt)"
  kill -"$sig" "$pid"
  { wait "$pid"; } 2>/dev/null
  ended=$?
  check "ended by SIG$sig" $((128 + $(kill -l "$sig"))) "$ended"
  kill "$(<work/waiting)" 2>/dev/null
  check "protect file mode after SIG$sig" 640 "$(stat -c %a data.txt)"
done

# --- in a terminal ------------------------------------------------------------
command -v tmux >/dev/null || { echo "tmux is not installed (scripts/deps installs it)"; exit 1; }
sock="cdfkit-shell-$$"
on_exit() { tmux -L "$sock" kill-server 2>/dev/null; }
cells() { tm capture-pane -p -e -t t; }  # text with its colours
modes() { tm display-message -p -t t '#{alternate_on} #{cursor_flag} #{mouse_any_flag}'; }
rm -f work/got
cat >run.sh <<EOS
stty -g >"$tmp/before"
"$cdf" shell run m.cdf --protect data.txt 2>"$tmp/stderr"
echo \$? >"$tmp/rc"
stty -g >"$tmp/after"
EOS
tm -f /dev/null new-session -d -s t -x 80 -y 25 "env HISTFILE=/dev/null PS1='$ ' bash --norc --noprofile -i"
tm send-keys -t t "cd $tmp && bash run.sh" Enter
wait_for "Programs" || fail "the launcher did not start" "$(pane)"
before=$(cells)
tm send-keys -t t Enter
wait_for "program says hi" || fail "the program got the terminal" "$(pane)"
wait_for "^440$" || fail "the program saw the protect file read-only" "$(pane)"
grep -qx " icanon" <<<"$(pane)" || fail "the program runs in line mode" "$(pane)"
[[ $(modes) == "0 1 0" ]] || fail "normal screen, cursor shown, no mouse reports for the program: $(modes)"
tm send-keys -t t "typed" Enter
wait_file work/got || fail "the program read its line"
check "the program read what was typed" "got typed" "$(<work/got)"
wait_for "Programs" || fail "the launcher came back" "$(pane)"
check "screen as before, cell by cell" "$before" "$(cells)"
[[ $(modes) == "1 0 1" ]] || fail "alternate screen and mouse again: $(modes)"
check "protect file mode given back" 640 "$(stat -c %a data.txt)"
tm send-keys -t t Down Enter
sleep 0.3
check "a missing directory changes nothing on the screen" "$(sed 's/\x1b\[[0-9;]*m//g' <<<"$before")" "$(pane)"
tm send-keys -t t Escape
wait_file rc || fail "Escape ends the launcher"
check "terminal rc" 0 "$(<rc)"
cmp -s before after || fail "stty settings given back"
check "terminal stderr" "cdf shell: cannot enter the directory 'C:\\NO\\SUCH\\DIR'; not run" "$(<stderr)"
[[ -e ran ]] && fail "a program whose directory is missing is not started (terminal)"

# The terminal closed while a program runs: the protect file gets its mode
# back as the terminal's own settings do.
rm -f work/waiting
tm new-session -d -s u -x 80 -y 25 "'$cdf' shell run '$tmp/m.cdf' 6 --protect '$tmp/data.txt'"
wait_file work/waiting || fail "the waiting program started in the terminal"
check "protected while it runs (terminal)" 440 "$(stat -c %a data.txt)"
tm kill-session -t u
for _ in $(seq 100); do [[ $(stat -c %a data.txt) == 640 ]] && break; sleep 0.05; done
kill "$(<work/waiting)" 2>/dev/null
check "protect file mode after the terminal closed" 640 "$(stat -c %a data.txt)"

# Without N, a file with no launcher programs says so, not that program 1 is
# missing.
printf '%s\r\n' $'\e\eOTHER' x $'\e\e' >none.cdf
printf '%s\r\n' $'\e\eSHELL' $'\e\e' >empty.cdf
run shell run none.cdf --keys Esc
check "no SHELL module: rc" 1 "$rc"
check "no SHELL module: report" "cdf shell: none.cdf has no module 'SHELL'" "$err"
run shell run empty.cdf --keys Esc
check "empty SHELL module: rc" 1 "$rc"
check "empty SHELL module: report" "cdf shell: empty.cdf has no programs in 'SHELL'" "$err"
run shell run empty.cdf 2 --headless
check "program 2 of none: report" "cdf shell: empty.cdf has no program 2 in 'SHELL'" "$err"

# In a UTF-8 shell the item's text (and the menu's name) are read as UTF-8
# and stored in code page 437, as the menu shows them; the command is the
# host's, kept as given.
U=$'\x9a'  # Ü in code page 437
printf '%s\r\n' "${E}${E}M$U" "Files" ".Open" "${E}${E}" >u.cdf
run shell add u.cdf MÜ 2 Über "$tmp/work" "echo Ü"
check "UTF-8 add: rc" 0 "$rc"
check "UTF-8 add: menu line" ".${U}ber" "$("$cdf" show u.cdf "M$U" | tr -d '\r' | tail -1)"
check "UTF-8 add: command as given" "\"$tmp/work\"\"echo Ü\"" "$("$cdf" show u.cdf SHELL | tr -d '\r')"
run shell add u.cdf MÜ 2 "€" "$tmp/work" ls
check "UTF-8 add: a character the code page lacks" 2 "$rc"

finish "cdf shell: all checks passed"
