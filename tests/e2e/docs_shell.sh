#!/usr/bin/env bash
# docs/shell.md: every `cdf box` line of its sh blocks makes its box
# (--print-module succeeds), and where a cdf block follows the line's block
# it is exactly the module the line makes. (docs_examples.sh checks that the
# cdf blocks themselves import, check and compile clean.)
source "$(dirname "$0")/lib.sh"
doc="$src/docs/shell.md"
[[ -f $doc ]] || fail "docs/shell.md is missing"

# Each cdf box line as $tmp/N.cmd; the cdf block right behind its sh block
# (only blank lines between) as $tmp/N.cdf.txt.
awk -v dir="$tmp" '
  /^```sh$/ && !inblock { inblock = "sh"; line = ""; next }
  /^```cdf/ && !inblock { inblock = "cdf"; if (pending != "") { out = dir "/" pending ".cdf.txt"; printf "" > out }; next }
  /^```/ && inblock == "sh" { inblock = ""; if (line != "") { n++; print line > (dir "/" n ".cmd"); pending = n } else pending = ""; next }
  /^```/ && inblock == "cdf" { inblock = ""; pending = ""; next }
  inblock == "sh" && /^cdf box / { line = $0; next }
  inblock == "cdf" && pending != "" { print >> out; next }
  !inblock && !/^$/ { pending = "" }
' "$doc"

# A line may write into a file of its own: in the scratch directory.
cd "$tmp" || exit 1
n=0
for cmd in "$tmp"/*.cmd; do
  [[ -e $cmd ]] || continue
  n=$((n + 1))
  line=$(<"$cmd")
  # The line as the shell reads it, with this build's cdf.
  eval "set -- ${line#cdf box }"
  if ! made=$("$cdf" box "$@" --print-module 2>"$tmp/err"); then
    fail "$line: --print-module" "$(<"$tmp/err")"
    continue
  fi
  want=${cmd%.cmd}.cdf.txt
  [[ -f $want ]] && check "$line: the module shown" "$(<"$want")" "$made"
done
((n > 0)) || fail "no cdf box lines found in docs/shell.md"
finish "ok: docs/shell.md, $n cdf box lines, $(ls "$tmp"/[0-9]*.cdf.txt 2>/dev/null | wc -l) modules compared"
