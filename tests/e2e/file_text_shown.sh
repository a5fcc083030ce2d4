#!/usr/bin/env bash
# Text from a definition file never reaches a terminal as control bytes: the
# reports of every command show them as their PC glyphs (ESC as ←, BEL as •),
# and so does standard output when it is a terminal; a pipe, or --raw, gets
# the bytes as stored.
source "$(dirname "$0")/lib.sh"
export LC_ALL=C.UTF-8
E=$'\e'
B=$'\a'
seq="${E}]0;owned${B}"  # sets the terminal's title
cd "$tmp" || exit 1
printf '%s\r\n' "${E}${E}DLG" "${E}TEXT" '"Hi" row 1 col 2' "x${seq}" "${E}EXIT" "${E}${E}" \
  "${E}${E}MENU" "One" ".Two${E}LOCKED${seq}" "${E}${E}" \
  "${E}${E}Setparms" "KEY=v${seq}" "${E}${E}" \
  "${E}${E}N${seq}" "${E}${E}" \
  "${E}${E}SHELL" "\"C:\\NO${seq}\" \"true\"" "${E}${E}" >f.cdf

no_control() {  # no_control NAME TEXT: TEXT holds no ESC and no BEL
  if [[ $2 == *"$E"* || $2 == *"$B"* ]]; then
    fail "$1 writes control bytes" "$(printf '%q' "$2")"
  fi
}
# Reports, on stderr whatever it is.
run run f.cdf DLG --keys Esc
no_control "run's compiler reports" "$err"
[[ $err == *"Line No: 3. x←] is not a valid property word"* ]] || fail "run's report shows the bytes as glyphs" "$err"
run menu f.cdf MENU --keys "Enter Esc Esc"
no_control "menu's Menuline Error" "$err"
[[ $err == *"Menuline Error"* ]] || fail "menu reports the line" "$err"
run shell run f.cdf 1 --headless
no_control "shell run's directory" "$err"
check "shell run's directory shown" "cdf shell: cannot enter the directory 'C:\\NO←]0;owned•'; not run" "$err"
# A text to import holding a C1 control character (CSI) is reported by its
# number alone.
printf 'x\xc2\x9b2J\n' >c1.txt
run import c1.txt c1.cdf
check "import names a control character by number" "2 cdf import: c1.txt: line 1, column 2: character U+009B has no code page 437 glyph" "$rc $err"

# Standard output: the bytes to a pipe, glyphs with --utf8.
table=(
  "list|list f.cdf|N${seq}|N←]0;owned•"
  "show|show f.cdf MENU|.Two${E}LOCKED${seq}|.Two←LOCKED←]0;owned•"
  "getparm|getparm f.cdf KEY|v${seq}|v←]0;owned•"
)
for row in "${table[@]}"; do
  IFS='|' read -r name cmd raw glyphs <<<"$row"
  # shellcheck disable=SC2086
  run $cmd
  [[ $out == *"$raw"* ]] || fail "$name to a pipe: the bytes as stored" "$(printf '%q' "$out")"
  # shellcheck disable=SC2086
  run $cmd --utf8
  [[ $out == *"$glyphs"* ]] || fail "$name --utf8: glyphs" "$(printf '%q' "$out")"
  no_control "$name --utf8" "$out"
  # A terminal on standard output gets glyphs, unless --raw asks for bytes.
  # shellcheck disable=SC2086
  shown=$(script -qec "'$cdf' $cmd" /dev/null </dev/null)
  no_control "$name on a terminal" "$shown"
  [[ $shown == *"$glyphs"* ]] || fail "$name on a terminal: glyphs" "$(printf '%q' "$shown")"
  # shellcheck disable=SC2086
  raw_out=$(script -qec "'$cdf' $cmd --raw" /dev/null </dev/null)
  [[ $raw_out == *"$raw"* ]] || fail "$name --raw on a terminal: the bytes" "$(printf '%q' "$raw_out")"
  # shellcheck disable=SC2086
  run $cmd --utf8 --raw
  check "$name --utf8 --raw" 2 "$rc"
done

# A file's name (one a listing may hand a script) is shown the same way in
# the reports about it: missing, a directory, a module not there.
bad="n${seq}.cdf"
mkdir "d${seq}"
cp f.cdf "$bad"
for c in "list n${E}x.cdf" "show n${E}x.cdf M" "export n${E}x.cdf" "check n${E}x.cdf" "run n${E}x.cdf M" \
  "view d${seq} M" "getparm ${bad} NOKEY" "setparm d${seq} K V" "show ${bad} NONE" "run ${bad} NONE" \
  "shell list n${E}x.cdf" "import n${E}x.cdf out.cdf" "export f.cdf d${seq}"; do
  # shellcheck disable=SC2086
  run $c
  [[ $rc != 0 && -n $err ]] || fail "$c: reported" "$rc $err"
  no_control "the report of '$c'" "$err"
done

# A terminal that is not UTF-8 would take the glyphs' bytes for its own
# characters, 0x80-0x9F as controls: there file text is shown with C escapes,
# no byte above 127 and no control byte written.
printf '\033\033C1\r\nline \233\033[31m\201\r\n\033\033\r\n' >c1.cdf
CDFKIT_UTF8=0 run show c1.cdf C1 --utf8
check "not UTF-8: show escapes the bytes" 'line \x9B\e[31m\x81' "${out%$'\n'}"
CDFKIT_UTF8=0 run show "c1.cdf$(printf '\x9b')" C1
[[ $rc == 2 && $err == *'\x9B'* && $err != *$'\x9b'* ]] || fail "not UTF-8: a name's C1 byte escaped" "$(printf '%q' "$err")"

finish "file text is shown, never sent to the terminal"
