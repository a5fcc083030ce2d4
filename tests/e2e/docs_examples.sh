#!/usr/bin/env bash
# The examples of the manuals in docs/: every ```cdf block (a definition file
# in the readable form of cdf export) imports, passes cdf check, and each of
# its dialog modules compiles, is sized and placed without a report; a block
# written ```cdf menu=NAME... builds those modules as menus without a report;
# every header api.md names is installed, and every ```cpp block compiles
# against the library as installed (its headers and libraries only) and,
# when it has a main, links with it.
source "$(dirname "$0")/lib.sh"

# extract FILE: writes the blocks to $tmp/ex/N.cdf.txt and N.cpp, and N.menus
# with the menu modules of a cdf block.
extract() {
  awk -v dir="$tmp/ex" -v doc="$(basename "$1")" '
    /^```cdf( |$)/ && !inblock { n++; inblock = 1; kind = "cdf"; out = dir "/" doc "." n ".cdf.txt"
      printf "" > out
      menus = ""
      for (i = 2; i <= NF; i++) if ($i ~ /^menu=/) menus = menus " " substr($i, 6)
      gsub(/,/, " ", menus)
      if (menus != "") print menus > (dir "/" doc "." n ".menus")
      next }
    /^```cpp$/ && !inblock { n++; inblock = 1; kind = "cpp"; out = dir "/" doc "." n ".cpp"; printf "" > out; next }
    /^```/ && inblock { inblock = 0; close(out); next }
    inblock { print >> out }
  ' "$1"
}

mkdir -p "$tmp/ex"
docs=("$src/docs/cdf-language.md" "$src/docs/api.md" "$src/docs/shell.md" "$src/docs/designer.md")
for doc in "${docs[@]}"; do
  [[ -f $doc ]] || fail "$(basename "$doc") is missing"
  [[ -f $doc ]] && extract "$doc"
done

ncdf=0
for txt in "$tmp"/ex/*.cdf.txt; do
  [[ -e $txt ]] || continue
  ncdf=$((ncdf + 1))
  name=$(basename "$txt" .cdf.txt)
  file="$tmp/ex/$name.CDF"
  if ! err=$("$cdf" import "$txt" "$file" 2>&1); then
    fail "$name: import" "$err"
    continue
  fi
  run check "$file"
  [[ $rc == 0 && -z $out$err ]] || fail "$name: cdf check" "$out$err"
  # Dialog modules: those with a command line (ESC and a word).
  mapfile -t dialogs < <(awk '
    /^ *←←/ { sub(/^ *←←/, ""); split($0, w, " "); name = w[1]; next }
    name != "" && /^ *←[^←]/ { print name; name = "" }' "$txt" | sort -u)
  for m in "${dialogs[@]}"; do
    run compile --placed "$file" "$m"
    [[ $rc == 0 && -z $err ]] || fail "$name: cdf compile --placed $m" "$err"
  done
  if [[ -f $tmp/ex/$name.menus ]]; then
    for m in $(<"$tmp/ex/$name.menus"); do
      run check --menu "$file" "$m"
      [[ $rc == 0 && -z $out$err ]] || fail "$name: cdf check --menu $m" "$out$err"
    done
  fi
done
((ncdf > 0)) || fail "no cdf examples found"

# The C++ snippets, with the compiler of this build, against this build
# installed into a scratch prefix: a snippet that needs a header the install
# leaves out fails here.
cxx=$(sed -n 's/^CMAKE_CXX_COMPILER:[A-Z]*=//p' "$build/CMakeCache.txt")
prefix=$tmp/prefix
err=$(cmake --install "$build" --prefix "$prefix" 2>&1) || fail "cmake --install" "$err"
# Every header the API manual names is installed.
for h in $(grep -o '[a-z]*/[a-z_0-9]*\.h' "$src/docs/api.md" | sort -u); do
  [[ -f $prefix/include/cdfkit/$h ]] || fail "$h: named in api.md, not installed (cmake/headers.txt)"
done
pc=$(find "$prefix" -name cdfkit.pc | head -1)
# shellcheck disable=SC2207
flags=(-std=c++20 -Wall -Wextra -Werror $(PKG_CONFIG_PATH=$(dirname "$pc") pkg-config --cflags cdfkit))
# A sanitized build's libraries need the sanitizers' runtime to link.
grep -q '^CDFKIT_SANITIZE:BOOL=ON' "$build/CMakeCache.txt" && flags+=(-fsanitize=address,undefined)
# shellcheck disable=SC2207
libs=($(PKG_CONFIG_PATH=$(dirname "$pc") pkg-config --libs cdfkit))
ncpp=0
for cpp in "$tmp"/ex/*.cpp; do
  [[ -e $cpp ]] || continue
  ncpp=$((ncpp + 1))
  name=$(basename "$cpp" .cpp)
  if grep -q '^int main' "$cpp"; then
    err=$("${cxx:-c++}" "${flags[@]}" "$cpp" "${libs[@]}" -o "$tmp/ex/$name" 2>&1) ||
      fail "$name: compile and link" "$err"
  else
    err=$("${cxx:-c++}" "${flags[@]}" -c "$cpp" -o "$tmp/ex/$name.o" 2>&1) ||
      fail "$name: compile" "$err"
  fi
done
((ncpp > 0)) || fail "no C++ examples found"

finish "ok: $ncdf CDF and $ncpp C++ examples of the manuals"
