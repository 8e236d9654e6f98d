#!/usr/bin/env bash
# Instruction counts under callgrind (exact from run to run, unlike times):
# for each 100-node model of the benchmark, a whole run of the program and
# its elimination alone, with every update of the elimination done (the
# kernel before zeros were skipped, built with
# PLANEFRAME_ELIMINATE_EVERY_ENTRY) against the program as it is, and the
# elimination of a dense block of the same order. Builds into build-icount/.
# Usage: bash bench/count_instructions.sh   (or make count-instructions)
set -euo pipefail
cd "$(dirname "$0")/.."
out=build-icount
jobs=${JOBS:-2}
command -v valgrind >/dev/null || { echo "count_instructions.sh needs valgrind" >&2; exit 1; }

cmake -S . -B "$out/skipping" -DPLANEFRAME_TESTS=OFF -DPLANEFRAME_BENCH=ON >/dev/null
cmake -S . -B "$out/every-update" -DPLANEFRAME_TESTS=OFF -DPLANEFRAME_BENCH=ON \
  -DCMAKE_CXX_FLAGS=-DPLANEFRAME_ELIMINATE_EVERY_ENTRY >/dev/null
cmake --build "$out/skipping" -j "$jobs" --target planeframe bench_models >/dev/null
cmake --build "$out/every-update" -j "$jobs" --target planeframe >/dev/null
"$out/skipping/bench/bench_models" write "$out/models"

# Instructions executed by a command, all of them or (with a pattern) those
# inside the functions that match it and their callees.
count() {
  local pattern=$1
  shift
  local toggle=()
  [ -n "$pattern" ] && toggle=(--toggle-collect="$pattern")
  valgrind --tool=callgrind --callgrind-out-file=/dev/null "${toggle[@]}" "$@" 2>&1 >/dev/null </dev/null \
    | sed -n 's/.*Collected : *\([0-9]*\).*/\1/p'
}

# A whole run in the model's folder, an empty line on standard input.
run_count() {
  local build=$1 model=$2 pattern=$3
  (cd "$out/models/$model" && echo | valgrind --tool=callgrind --callgrind-out-file=/dev/null \
      ${pattern:+--toggle-collect="$pattern"} "$PWD/../../$build/planeframe" 2>&1 >/dev/null \
      | sed -n 's/.*Collected : *\([0-9]*\).*/\1/p')
}

ratio() { awk -v a="$1" -v b="$2" 'BEGIN { printf "%.3f", b / a }'; }

printf '%-12s %-12s %14s %14s %8s\n' model measured "every update" "zeros skipped" ratio
for model in beam-line tree-frame portal-grid; do
  for what in "whole run" elimination; do
    pattern=""
    [ "$what" = elimination ] && pattern='*InvertInPlace*'
    before=$(run_count every-update "$model" "$pattern")
    after=$(run_count skipping "$model" "$pattern")
    printf '%-12s %-12s %14s %14s %8s\n' "$model" "$what" "$before" "$after" "$(ratio "$before" "$after")"
  done
done
before=$(count '*InvertInPlace*' "$out/skipping/bench/bench_models" eliminate dense-block 0)
after=$(count '*InvertInPlace*' "$out/skipping/bench/bench_models" eliminate dense-block 1)
printf '%-12s %-12s %14s %14s %8s\n' dense-block elimination "$before" "$after" "$(ratio "$before" "$after")"
