#!/usr/bin/env bash
# cdf menu --tree and cdf check --menu on sample menus: the tree, the display
# lists, the reports with their file lines, the exit codes; the file is only
# read.
source "$(dirname "$0")/lib.sh"

E=$'\e'
printf '%s\r\n' "${E}${E}Other" "kept" "${E}${E}" \
  "${E}${E}MAIN the demonstration's menu" \
  "File" ".Open${E}HK\"Ctrl-O\"" ".Mode${E}SUB 2\"Fast:Slow\"" ".Save${E}LOCK" "Help${E}RM5${E}ID\"HELP\"" \
  "${E}${E}" \
  "${E}${E}BAD" "One" ".Two${E}LOCKED" ".Three${E}HK\"F1" ".Four${E}SUB\"a,b\"" "${E}${E}" >"$tmp/m.cdf"
cp "$tmp/m.cdf" "$tmp/orig.cdf"
cd "$tmp" || exit 1

run menu --tree m.cdf MAIN
check "tree rc" 0 "$rc"
check "tree" 'M=2 N=4 T=2
menu 1 key= ",File,Help\eRM5\eID\"HELP\""
menu 2 key=1 "\x01,Open\eHK\"Ctrl-O\",Mode\eSUB 2\"Fast:Slow\",Save\eLOCK"
top -2 key=2 hot=35
top -1 key=1 hot=33
item 1 key=1.1 hot=163 rm=""
item 2 key=1.2 hot=0 rm=""
item 3 key=1.3 hot=0 rm=""
item 4 key=2 hot=0 rm="5"
list 1 "File,Help"
list 2 "Open    Ctrl-O,Mode              Slow,\0Save"' "${out%$'\n'}"
check "tree stderr" "" "$err"

run menu --tree m.cdf BAD
check "bad rc" 1 "$rc"
check "bad reports" "m.cdf:13: Menuline Error [ 2] in Two←LOCKED
m.cdf:14: Menuline Error [ 1] in Three←HK\"F1
m.cdf:15: Menuline Error [ 1] in Four←SUB\"a" "$err"
[[ $out == "M=2 N=3 T=1"* ]] || fail "bad menu still printed" "$out"

run menu --tree m.cdf NONE
check "missing module rc" 1 "$rc"
check "missing module message" "m.cdf: Invalid Listname: NONE" "$err"

run check --menu m.cdf MAIN
check "check clean rc" 0 "$rc"
check "check clean output" "" "$out"
run check --menu m.cdf MAIN BAD
check "check bad rc" 1 "$rc"
check "check bad output" "m.cdf:13: Menuline Error [ 2] in Two←LOCKED
m.cdf:14: Menuline Error [ 1] in Three←HK\"F1
m.cdf:15: Menuline Error [ 1] in Four←SUB\"a" "${out%$'\n'}"

run menu m.cdf MAIN
check "without --tree rc" 2 "$rc"
run menu --tree m.cdf
check "one operand rc" 2 "$rc"
run menu --tree none.cdf MAIN
check "missing file rc" 2 "$rc"
check "missing file message" "cdf menu: none.cdf: no such file" "$err"
run menu --help
check "help rc" 0 "$rc"
[[ $out == "usage: cdf menu --tree FILE MODULE"* ]] || fail "help starts with the usage" "$out"
run check --menu m.cdf
check "check --menu without modules rc" 2 "$rc"

cmp -s m.cdf orig.cdf || fail "the file was changed"
finish "cdf menu"
