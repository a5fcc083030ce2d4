#!/usr/bin/env bash
# Every include inside src/ points to its own folder or to a layer its layer
# reaches through the links of cmake/layers.txt (the list the build makes its
# libraries from), so an include never points up, and fields, viewer and menu,
# side by side, do not include each other. A folder of src/ that the list
# does not name fails too.
set -uo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
declare -A links below
while read -r layer rest; do
  [[ -z $layer || $layer == \#* ]] && continue
  links[$layer]=$rest
done <"$root/cmake/layers.txt"
# below[L]: " A B ... " every layer L reaches, the list being bottom to top.
while read -r layer rest; do
  [[ -z $layer || $layer == \#* ]] && continue
  reach=" "
  for l in ${links[$layer]}; do reach+="$l ${below[$l]# }"; done
  below[$layer]=$reach
done <"$root/cmake/layers.txt"

bad=0
cd "$root/src" || exit 1
for dir in */; do
  dir=${dir%/}
  [[ -v "links[$dir]" ]] || { echo "src/$dir/ is not a layer of cmake/layers.txt" >&2; bad=1; }
done
while IFS=: read -r file _ line; do
  from=${file%%/*}
  to=$(sed -n 's/^#include "\([a-z]*\)\/.*/\1/p' <<<"$line")
  [[ -z $to || $to == "$from" ]] && continue
  if [[ ${below[$from]-} != *" $to "* ]]; then
    echo "src/$file includes $to/ (a layer not below $from/)" >&2
    bad=1
  fi
done < <(grep -rn '^#include "' --include='*.h' --include='*.cpp' . | sed 's#^\./##')
exit $bad
