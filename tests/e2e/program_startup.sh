#!/usr/bin/env bash
# What cdf and dwxdemo bring into every start: not the C++ streams, whose
# start-up (the standard streams and the locale's facets built before main)
# would run for every command, a message box too. One stream used anywhere
# brings it; the programs read and write through stdio. Needs nm (binutils).
source "$(dirname "$0")/lib.sh"
command -v nm >/dev/null || { echo "program start-up: nm not installed, skipped"; exit 0; }

for program in "$cdf" "$build/dwxdemo"; do
  [[ -x $program ]] || continue
  syms=$(nm -C "$program" 2>/dev/null) || { fail "$(basename "$program"): nm cannot read it"; continue; }
  # A stripped program has no symbols to tell.
  [[ -n $syms ]] || continue
  grep -q 'std::ios_base::Init::Init' <<<"$syms" &&
    fail "$(basename "$program") starts the C++ streams" "$(grep -m3 'ios_base::Init' <<<"$syms")"
done
finish "program start-up: ok"
