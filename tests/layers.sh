#!/usr/bin/env bash
# Every include inside src/ points to its own folder or to a layer below it.
# The order is the one of the library's layers in CMakeLists.txt; fields,
# viewer and menu sit side by side and do not include each other.
set -uo pipefail
cd "$(dirname "$0")/../src"
rank() {
  case $1 in
    platform) echo 0 ;; util) echo 1 ;; screen) echo 2 ;; cdf) echo 3 ;;
    fields | viewer | menu) echo 4 ;; dialog) echo 5 ;; stddlg) echo 6 ;;
    startup) echo 7 ;; demo) echo 8 ;; *) echo 99 ;;
  esac
}
bad=0
while IFS=: read -r file _ line; do
  from=${file%%/*}
  to=$(sed -n 's/^#include "\([a-z]*\)\/.*/\1/p' <<<"$line")
  [[ -z $to || $to == "$from" ]] && continue
  if (($(rank "$to") >= $(rank "$from"))); then
    echo "src/$file includes $to/ (a layer not below $from/)" >&2
    bad=1
  fi
done < <(grep -rn '^#include "' --include='*.h' --include='*.cpp' .  | sed 's#^\./##')
exit $bad
