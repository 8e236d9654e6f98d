#!/bin/sh
# Runs planeframe on one bundled example in a scratch directory and shows
# what a user sees: the console, then output.dat (its Shift_JIS headings
# converted to UTF-8 for display only).
#
#   demo.sh <planeframe executable> <example folder>
set -eu
exe=$(cd "$(dirname "$1")" && pwd)/$(basename "$1")
example=$2
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
cp "$example/input.dat" "$scratch/"

echo "== planeframe in $scratch, on $example/input.dat"
echo "== console"
status=0
(cd "$scratch" && printf '\n' | "$exe") || status=$?
echo
echo "== output.dat"
if command -v iconv >/dev/null 2>&1; then
  iconv -f SHIFT_JIS -t UTF-8 "$scratch/output.dat" | tr -d '\r'
else
  tr -d '\r' < "$scratch/output.dat"
fi
echo "== exit status $status"
