#!/usr/bin/env bash
# What the programs tell the shell: --version (one line, the project's
# version), and dwxdemo's exit code and stderr after reports of the toolkit,
# which still show on its screen where they strike.
source "$(dirname "$0")/lib.sh"
demo="$build/dwxdemo"
version=$(sed -n 's/^project(cdfkit VERSION \([0-9.]*\).*/\1/p' "$src/CMakeLists.txt")

run --version
check "cdf --version" "cdf (cdfkit) $version
|0|" "$out|$rc|$err"
[[ $("$cdf" --help) == *"cdf --version"* ]] || fail "cdf --help: no --version"
out=$("$demo" --version 2>&1; echo "rc=$?")
check "dwxdemo --version" "dwxdemo (cdfkit) $version
rc=0" "$out"
[[ $("$demo" --help) == *"dwxdemo --version"* ]] || fail "dwxdemo --help: no --version"

# A definition file without the program's modules: every report once on
# stderr, exit 1, the first report on the screen as it was.
cd "$tmp" || exit 1
printf '\033OTHER\r\n"x"\r\n\033END\r\n' >DWXDEMO.CDF
screen=$("$demo" --keys "" --screen 2>"$tmp/err"; echo "rc=$?")
check "missing modules: stderr" "dwxdemo: Colorlist module not found
dwxdemo: Invalid Listname: CDFLOGO
dwxdemo: Invalid Listname: CDFDEMOMENU" "$(<"$tmp/err")"
check "missing modules: exit" "rc=1" "${screen##*$'\n'}"
[[ $screen == *"Colorlist module not found"*"Press Ctrl-Break to Debug"* ]] ||
  fail "missing modules: no report on the screen" "$screen"

# A clean run still ends with 0 and says nothing.
cp "$build/DWXDEMO.CDF" "$build/MONOCOL.CDF" "$build/FEATURES.CDF" "$tmp/"
out=$("$demo" --keys "Esc" 2>&1 >/dev/null; echo "rc=$?")
check "clean run" "rc=0" "$out"

# A write-back the file size limit refuses (the menu tour keeps a choice in
# the file): reported, exit 1, the file as it was.
cp DWXDEMO.CDF shipped.CDF
out=$(ulimit -f 8 && "$demo" --keys "x Enter C-n C-n Enter Down Down Enter C-m" 2>&1 >/dev/null; echo "rc=$?")
check "refused write-back" "dwxdemo: Cannot write $tmp/DWXDEMO.CDF: File too large
rc=1" "$out"
cmp -s DWXDEMO.CDF shipped.CDF || fail "refused write-back: file changed"

finish "program exit: ok"
