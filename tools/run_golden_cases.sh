#!/usr/bin/env bash
# Runs every golden case under tests/golden against one planeframe
# executable and prints one line per failed case and a closing count.
# PLANEFRAME_LAUNCHER and PLANEFRAME_WINDOWS pass through to run_case.sh.
# For an installed program; the builds run the cases under ctest.
#
#   run_golden_cases.sh <planeframe executable>
set -u
cd "$(dirname "$0")/.."
exe=$(cd "$(dirname "$1")" && pwd)/$(basename "$1")
[ -x "$exe" ] || { echo "run_golden_cases: $1 is not an executable"; exit 1; }

passed=0
failed=()
for case_dir in tests/golden/*/; do
  case_dir=${case_dir%/}
  if bash tests/golden/run_case.sh "$exe" "$PWD/$case_dir"; then
    passed=$((passed + 1))
  else
    failed+=("$(basename "$case_dir")")
  fi
done

[ ${#failed[@]} -eq 0 ] || printf 'golden: failed: %s\n' "${failed[@]}"
echo "golden: $passed passed, ${#failed[@]} failed"
[ ${#failed[@]} -eq 0 ]
