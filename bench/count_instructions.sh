#!/usr/bin/env bash
# Instruction counts under callgrind (exact from run to run, unlike times),
# of the program as it is against "today's": the program of commit 8cb1c53,
# before guarded frames were solved again by factoring K_ff, built from
# `git archive` beside the working tree's build. For each 100-node model of
# the benchmark (beam line, tree frame, portal grid, and the three that the
# accuracy guard solves again in double precision: a slender tower, a
# portal with a nearly rigid member and a portal in light steel) a whole run of the program, an empty
# line on standard input, and the instructions inside its inversions
# (InvertInPlace, single and, today, double precision); then the elimination
# of a dense block of the tree's order.
# Builds into build-icount/. Needs git, valgrind and the build tools.
# Usage: bash bench/count_instructions.sh   (or make count-instructions)
set -euo pipefail
cd "$(dirname "$0")/.."
today_commit=8cb1c53
out=build-icount
jobs=${JOBS:-2}
command -v valgrind >/dev/null || { echo "count_instructions.sh needs valgrind" >&2; exit 1; }

# The program as it is, with the model writer and single eliminations.
cmake -S . -B "$out/now" -DPLANEFRAME_TESTS=OFF -DPLANEFRAME_BENCH=ON >/dev/null
cmake --build "$out/now" -j "$jobs" --target planeframe bench_models >/dev/null
# Today's program, and the same single eliminations linked against it.
rm -rf "$out/today-src"
mkdir -p "$out/today-src"
git archive "$today_commit" | tar -x -C "$out/today-src"
cmake -S "$out/today-src" -B "$out/today" -DPLANEFRAME_TESTS=OFF >/dev/null
cmake --build "$out/today" -j "$jobs" --target planeframe >/dev/null
# (with today's test helpers, which the models' builders use)
${CXX:-g++} -std=c++20 -O2 -ffp-contract=off -fno-fast-math -DNDEBUG \
  -I "$out/today-src/src" -I "$out/today-src/tests/support" -I bench bench/bench_models_tool.cpp \
  "$out/today/libplaneframe_core.a" -o "$out/today/bench_models"
"$out/now/bench/bench_models" write "$out/models"

# Instructions executed by a command with its standard input from stdin,
# all of them or (with a pattern) those inside the matching functions and
# their callees.
count() {
  local pattern=$1
  shift
  valgrind --tool=callgrind --callgrind-out-file=/dev/null ${pattern:+--toggle-collect="$pattern"} \
    "$@" 2>&1 >/dev/null | sed -n 's/.*Collected : *\([0-9]*\).*/\1/p'
}

row() { awk -v m="$1" -v w="$2" -v a="$3" -v b="$4" 'BEGIN { printf "%-14s %-12s %12d %12d %7.3f\n", m, w, a, b, b / a }'; }

printf '%-14s %-12s %12s %12s %7s\n' model measured today now ratio
for model in beam-line tree-frame portal-grid guarded-tower rigid-member slender-portal; do
  dir="$out/models/$model"
  for what in "whole run" elimination; do
    pattern=""
    [ "$what" = elimination ] && pattern='*InvertInPlace*'
    before=$(cd "$dir" && echo | count "$pattern" "$OLDPWD/$out/today/planeframe")
    after=$(cd "$dir" && echo | count "$pattern" "$OLDPWD/$out/now/planeframe")
    row "$model" "$what" "$before" "$after"
  done
done
before=$(count '*InvertInPlace*' "$out/today/bench_models" eliminate dense-block </dev/null)
after=$(count '*InvertInPlace*' "$out/now/bench/bench_models" eliminate dense-block </dev/null)
row dense-block elimination "$before" "$after"
