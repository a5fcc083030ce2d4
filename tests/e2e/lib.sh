# Sourced by the end-to-end scripts, which CTest runs as `bash SCRIPT BUILD_DIR`:
# the programs' paths, a scratch directory removed at the end, and helpers
# that count failures in `fails`. A script that needs more done at the end
# (a private tmux server to stop) defines on_exit.
set -uo pipefail
build=$(cd "${1:?usage: $(basename "$0") BUILD_DIR}" && pwd)
src=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
cdf="$build/cdf"
tmp=$(mktemp -d)
fails=0
on_exit() { :; }
trap 'on_exit; rm -rf "$tmp"' EXIT

fail() {  # fail NAME [DETAILS]
  echo "FAIL $1"
  [[ $# -gt 1 ]] && printf '%s\n' "$2" | sed 's/^/  | /'
  fails=$((fails + 1))
}

check() {  # check NAME EXPECTED ACTUAL
  if [[ "$2" != "$3" ]]; then
    echo "FAIL $1"
    echo "  expected: $(printf '%q' "$2")"
    echo "  actual:   $(printf '%q' "$3")"
    fails=$((fails + 1))
  fi
}

run() {  # run ARGS... : runs cdf, sets out, err, rc
  out=$("$cdf" "$@" 2>"$tmp/err"; echo "rc=$?")
  rc=${out##*rc=}
  out=${out%rc=*}
  err=$(<"$tmp/err")
}

# Programs in a real terminal: a private tmux server on the socket `sock`
# (set by the script), its pane the target t. The waits give up after
# `wait_seconds`: long, as a loaded machine (a parallel suite, sanitizers,
# two cores) can be slow to draw; a wait that succeeds costs no more.
wait_seconds=30
tm() { tmux -L "$sock" "$@"; }
pane() { tm capture-pane -p -t t; }
wait_for() {  # wait_for REGEX: until the pane shows it
  for _ in $(seq $((wait_seconds * 20))); do
    grep -Eq "$1" <<<"$(pane)" && return 0
    sleep 0.05
  done
  return 1
}
wait_file() {  # wait_file FILE: until FILE is there and not empty
  for _ in $(seq $((wait_seconds * 20))); do
    [[ -s $1 ]] && return 0
    sleep 0.05
  done
  return 1
}

finish() {  # finish MESSAGE: the exit status of the script
  if ((fails)); then
    echo "$fails checks failed"
    exit 1
  fi
  echo "$1"
  exit 0
}
