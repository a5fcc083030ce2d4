#!/usr/bin/env bash
# The README's pictures of screens show what the programs draw today.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
"$here/../../scripts/pictures" --check "$1"
