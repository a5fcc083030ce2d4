#!/usr/bin/env bash
# Every cdf command as a user meets it: --help, usage errors, unknown options,
# missing files and directories, each reported as "cdf COMMAND: ..." with the
# same exit codes; nothing is created on the way.
source "$(dirname "$0")/lib.sh"

E=$'\e\e'
printf '%s\r\n' "${E}Setparms" "LCD=2" "$E" "${E}TXT" "hello" "$E" >"$tmp/a.cdf"
cp "$tmp/a.cdf" "$tmp/orig.cdf"
mkdir "$tmp/dir"
cd "$tmp" || exit 1

# command, then the arguments that follow a file of its own
commands=("list" "show TXT" "getparm LCD" "setparm LCD 3" "check" "compile TXT" "export" "import a.cdf"
  "view TXT")
for entry in "${commands[@]}" "calc 1" "keys"; do
  read -r cmd rest <<<"$entry"
  run "$cmd" --help
  check "$cmd --help rc" 0 "$rc"
  [[ $out == "usage: cdf $cmd"* ]] || fail "$cmd --help starts with its usage" "$out"
  run "$cmd" --bogus
  check "$cmd unknown option rc" 2 "$rc"
  [[ $err == "cdf $cmd: unknown "*"'--bogus'"* ]] || fail "$cmd unknown option message" "$err"
done
for entry in "${commands[@]}"; do
  read -r cmd rest <<<"$entry"
  # shellcheck disable=SC2086
  {
    run "$cmd" none.cdf $rest
    check "$cmd missing file rc" 2 "$rc"
    check "$cmd missing file message" "cdf $cmd: none.cdf: no such file" "$err"
    run "$cmd" dir $rest
    check "$cmd directory rc" 2 "$rc"
    check "$cmd directory message" "cdf $cmd: dir: not a file" "$err"
    run "$cmd" a.cdf $rest --bogus
    check "$cmd option after the operands rc" 2 "$rc"
    run "$cmd"
    check "$cmd without arguments rc" 2 "$rc"
    [[ $err == "cdf $cmd: "*$'\n'"usage: cdf $cmd"* ]] || fail "$cmd usage message" "$err"
    run "$cmd" a.cdf $rest extra extra extra
    [[ $cmd == check ]] || check "$cmd extra arguments rc" 2 "$rc"
  }
done
[[ ! -e none.cdf && ! -e --bogus ]] || fail "a file was created" "$(ls)"
check "the file is unchanged" "$(cat orig.cdf)" "$(cat a.cdf)"

# Not found is 1, with the file and the name said the same way.
run show a.cdf NOPE
check "show missing module" "1 cdf show: a.cdf has no module 'NOPE'" "$rc $err"
run view a.cdf NOPE
check "view missing module" "1 cdf view: a.cdf has no module 'NOPE'" "$rc $err"
run getparm a.cdf NOPE
check "getparm missing key" "1 cdf getparm: a.cdf has no key 'NOPE' in Setparms" "$rc $err"

# "-" and a negative number are operands; "--" ends the options.
run calc -5 + 3
check "calc negative number" "0 -2" "$rc ${out%$'\n'}"
run setparm a.cdf -- OPTS -v
check "setparm after --" 0 "$rc"
run getparm a.cdf OPTS
check "getparm of a value like an option" $'-v\n' "$out"
run export a.cdf -
[[ $rc == 0 && $out == *hello* ]] || fail "export to -" "$rc $out"
# Converting a file onto itself would leave only its other form: refused.
cp a.cdf before.cdf
run export a.cdf a.cdf
check "export onto itself" "2 cdf export: a.cdf: is the file being read; give another name" "$rc ${err%$'\n'}"
cmp -s a.cdf before.cdf || fail "export onto itself changed the file" ""

# The interactive commands name themselves too when there is no terminal.
err=$(setsid -w "$cdf" view a.cdf TXT 2>&1 </dev/null)
check "view without a terminal" "2 cdf view: needs a terminal (or --headless)" "$? $err"

run nosuch
check "unknown command" "2 cdf: unknown command 'nosuch' (see 'cdf --help')" "$rc $err"
run
check "no command rc" 2 "$rc"
[[ $err == usage:* ]] || fail "no command shows the usage" "$err"

# An interactive command without a terminal says so under its own name.
if command -v setsid >/dev/null; then
  err=$(setsid -w "$cdf" keys </dev/null 2>&1 >/dev/null)
  rc=$?
  check "keys without a terminal" "2 cdf keys: needs a terminal (or --headless)" "$rc $err"
fi

# Output that does not land (a full disk) is told and is no success, help
# texts included.
if [[ -w /dev/full ]]; then
  for c in "--help" "--version" "list --help" "list a.cdf" "show a.cdf TXT" "calc 1+2"; do
    # shellcheck disable=SC2086
    err=$("$cdf" $c 2>&1 >/dev/full)
    rc=$?
    check "$c to a full disk" 2 "$rc"
    [[ $err == "cdf"*": standard output could not be written" ]] || fail "$c to a full disk: told" "$err"
  done
fi
# Arguments quoted in usage errors show their control bytes as glyphs.
run list $'--\e]0;x\a'
check "usage error: control bytes shown" "cdf list: unknown option '--←]0;x•'" "$(head -1 <<<"$err")"
run $'\e[2J'
check "unknown command: control bytes shown" "cdf: unknown command '←[2J' (see 'cdf --help')" "$err"

finish "ok: cdf help, usage, option and file errors"
