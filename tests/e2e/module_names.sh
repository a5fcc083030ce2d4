#!/usr/bin/env bash
# Module names on the command line: in a UTF-8 shell a name typed as cdf list
# shows it on a terminal (Über) finds the module the file holds in code page
# 437; the bytes cdf list writes to a pipe find it too; a name that is not
# there is reported with its control bytes shown as glyphs.
source "$(dirname "$0")/lib.sh"
export LC_ALL=C.UTF-8
E=$'\e'
U=$'\x9a'  # Ü in code page 437
cd "$tmp" || exit 1
printf '%s\r\n' "${E}${E}${U}ber" "Text" "$E$E" "${E}${E}D${U}" "wide 30 high 5" "${E}CHECKBOX" '"K"' \
  "row 1 col 2 store0" "$E$E" "${E}${E}${U}Farben" "BLACK,WHITE,First" "$E$E" \
  "${E}${E}M${U}" "File" ".Open" "$E$E" >u.cdf
cp u.cdf u.orig

table=(
  "show|0|show u.cdf Über"
  "show, the piped bytes|0|show u.cdf ${U}ber"
  "view|0|view u.cdf Über --keys Esc"
  "run|1|run u.cdf DÜ --keys Esc"
  "check|0|check u.cdf DÜ"
  "compile|0|compile u.cdf DÜ"
  "colors|0|colors u.cdf ÜFarben --keys Esc"
  "design|0|design u.cdf DÜ --keys Esc --print"
  "menu --tree|0|menu --tree u.cdf MÜ"
  "menu|1|menu u.cdf MÜ --keys Esc"
)
for row in "${table[@]}"; do
  IFS='|' read -r name want cmd <<<"$row"
  # shellcheck disable=SC2086
  run $cmd
  check "$name: rc" "$want" "$rc"
  check "$name: no report" "" "$err"
done
[[ $("$cdf" show u.cdf Über) == Text* ]] || fail "show: the module's lines"
[[ $("$cdf" design u.cdf DÜ --keys Esc --print) == "←←DÜ"* ]] || fail "design: the module it found"
cmp -s u.cdf u.orig || fail "nothing written"

# Not there: the name as glyphs, whichever command tells it.
for cmd in show run view colors menu; do
  keys=(--keys Esc)
  [[ $cmd == show ]] && keys=()
  run $cmd u.cdf "N${E}[2J" "${keys[@]}"
  check "$cmd: missing name shown" "cdf $cmd: u.cdf has no module 'N←[2J'" "$err"
done
# A name with a character the code page lacks, as it was typed.
for cmd in show run; do
  run $cmd u.cdf "N中${E}" --keys Esc
  [[ $cmd == show ]] && run show u.cdf "N中${E}"
  check "$cmd: missing name outside the code page" "cdf $cmd: u.cdf has no module 'N中←'" "$err"
done
run design u.cdf "N${E}x"
check "design: no module name, shown" "cdf design: 'N←x' is no module name" "$(head -1 <<<"$err")"

finish "module names are found as typed"
