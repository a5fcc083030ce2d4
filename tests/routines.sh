#!/usr/bin/env bash
# No routine in src/ runs longer than a screen or two: a definition of more
# than 150 lines, from its header to its closing brace, fails this check and
# is named, and so does a routine with a goto. Long routines are drivers over
# one function per step.
set -uo pipefail
cd "$(dirname "$0")/../src"
limit=150
# Routines still being cut into steps; each is reported while it is long or
# has a goto, and an entry that is neither is reported too, to be taken out.
known=()
# A definition begins at a line holding a name and "(" and ends at the
# first line that is its own indentation followed by "}" (the code is
# formatted by clang-format, so braces close where their lines begin).
report=$(find . -name '*.cpp' -o -name '*.h' | sort | xargs awk -v limit="$limit" '
  function indent(s) { match(s, /^ */); return RLENGTH }
  FNR == 1 { infn = 0; pend = 0 }
  {
    line = $0
    if (infn) {
      if (line ~ /(^|[^A-Za-z0-9_])goto[ \t]+[A-Za-z_][A-Za-z0-9_]*[ \t]*;/) jumps++
      if (substr(line, 1, ind) ~ /^ *$/ && substr(line, ind + 1) ~ /^};? *(\/\/.*)?$/) {
        n = FNR - start + 1
        where = substr(FILENAME, 3) ":" start
        if (n > limit) print "long\t" n " lines, more than " limit "\t" where "\t" name
        if (jumps) print "goto\t" jumps " goto\t" where "\t" name
        infn = 0
      }
      next
    }
    if (!pend) {
      if (line !~ /^ *[A-Za-z_~].*\(/) next
      if (line ~ /^ *(namespace|class|struct|enum|union|if|for|while|switch|return|else|do|case|using|typedef|template)[ (<{]/) next
      pend = 1; start = FNR; ind = indent(line); name = line
      sub(/\(.*/, "", name); sub(/.*[ *&]/, "", name)
    }
    if (line ~ /^ *$/ || line ~ /[;}] *(\/\/.*)?$/) { pend = 0; next }
    if (line ~ /\{ *(\/\/.*)?$/) {
      pend = 0
      if (line ~ /= *\{ *$/ && line !~ /\) *(const)? *\{ *$/) next
      infn = 1
      jumps = 0
      next
    }
    if (FNR - start > 8) pend = 0
  }')
bad=0
while IFS=$'\t' read -r kind what where name; do
  [[ -z $kind ]] && continue
  exempt=0
  for k in "${known[@]}"; do [[ $k == "$name" ]] && exempt=1; done
  if ((exempt)); then
    echo "src/$where: $name has $what (known, still to be cut into steps)"
  else
    echo "src/$where: $name has $what" >&2
    bad=1
  fi
done <<<"$report"
for k in "${known[@]}"; do
  grep -q $'\t'"$k"'$' <<<"$report" ||
    echo "$k is no longer than $limit lines and has no goto: take it off the known list"
done
exit $bad
