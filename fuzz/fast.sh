#!/usr/bin/env bash
# In-process fuzzing with libFuzzer: the whole run, and the elimination
# against its row-by-row reference.
#
#   fuzz/fast.sh
#
# Builds, with clang, the address sanitizer and the undefined-behaviour
# sanitizer:
#   whole_run_target           each input is the bytes of input.dat; the run
#                              goes through memory files inside the process
#   elimination_oracle_target  each input becomes a matrix block; the
#                              production InvertInPlace must give the bits
#                              of InvertInPlaceRowWise
#   in_process_golden_check    the in-process run against every golden case
# runs the golden check, then each target in turn for FUZZ_SECONDS on every
# core (one libFuzzer process per core, sharing a corpus), and prints the
# executions per second of each.
#
# Settings (environment):
#   FUZZ_SECONDS   seconds for each target (default 60)
#   FUZZ_JOBS      libFuzzer processes per target (default: the core count)
#   FUZZ_BUILD     build directory (default build-fuzz-fast)
#   FUZZ_TIMEOUT   seconds one input may take before it is a hang (default 10)
#
# Crashing, hanging and leaking inputs are kept in $FUZZ_BUILD/findings/<target>/
# (emptied at the start); replay one with
#   $FUZZ_BUILD/<target> $FUZZ_BUILD/findings/<target>/crash-...
# Ends with status 0 when nothing was found, 1 when a target found something
# or the golden check failed, 2 when the rig itself failed.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$(pwd -P)

seconds=${FUZZ_SECONDS:-60}
jobs=${FUZZ_JOBS:-$(nproc 2>/dev/null || echo 1)}
build=${FUZZ_BUILD:-build-fuzz-fast}
timeout_s=${FUZZ_TIMEOUT:-10}
case $build in /*) ;; *) build=$root/$build ;; esac
[ "$jobs" -ge 1 ] || jobs=1

# --- Build --------------------------------------------------------------
echo "== building the libFuzzer targets in $build"
mkdir -p "$build"
cmake --preset fuzz -B "$build" > "$build/fuzz-cmake.log" 2>&1 \
  || { cat "$build/fuzz-cmake.log"; exit 2; }
cmake --build "$build" --target whole_run_target elimination_oracle_target in_process_golden_check \
  -j "$(nproc 2>/dev/null || echo 2)" > "$build/fuzz-build.log" 2>&1 \
  || { tail -n 60 "$build/fuzz-build.log"; exit 2; }

symbolizer=$(command -v llvm-symbolizer || true)
export ASAN_SYMBOLIZER_PATH=$symbolizer
export ASAN_OPTIONS=${ASAN_OPTIONS:-}${ASAN_OPTIONS:+:}symbolize=1:detect_leaks=1
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-}${UBSAN_OPTIONS:+:}print_stacktrace=1:halt_on_error=1

# --- The in-process run is the program -----------------------------------
echo "== the in-process run against the golden cases"
"$build/in_process_golden_check" "$root/tests/golden" || { echo "== FAIL: golden check"; exit 1; }

# --- Fuzzing ------------------------------------------------------------
out=$build/findings
rm -rf "$out" "$build/corpus"
mkdir -p "$out" "$build/corpus/whole-run" "$build/corpus/elimination-oracle" "$build/seeds/whole-run"
for f in "$root"/tests/golden/*/input.dat "$root"/examples/*/input.dat; do
  [ -f "$f" ] || continue
  cp "$f" "$build/seeds/whole-run/$(basename "$(dirname "$(dirname "$f")")")-$(basename "$(dirname "$f")")"
done
# Inputs that mutations of those seldom reach, such as a record longer than
# the first read buffer.
cp "$root"/fuzz/whole_run_seeds/* "$build/seeds/whole-run/"

# fuzz <name> <target> <seed folder> <libFuzzer options...>
# Prints one figures line; leaves findings in $out/<name>/.
found=0
summary=()
fuzz() {
  local name=$1 target=$2 seeds=$3
  shift 3
  local findings=$out/$name corpus=$build/corpus/$name pids=() statuses=() i
  mkdir -p "$findings"
  echo "== fuzzing $name for $seconds s with $jobs process(es)"
  for ((i = 0; i < jobs; i++)); do
    timeout -s KILL $((seconds + 300)) "$build/$target" "$corpus" "$seeds" \
      -max_total_time="$seconds" -timeout="$timeout_s" -print_final_stats=1 \
      -artifact_prefix="$findings/" -seed=$((i + 1)) "$@" > "$findings/fuzz$i.log" 2>&1 &
    pids+=($!)
  done
  for pid in "${pids[@]}"; do
    if wait "$pid"; then statuses+=(0); else statuses+=($?); fi
  done

  local executed=0 n
  for ((i = 0; i < jobs; i++)); do
    n=$(sed -n 's/^stat::number_of_executed_units: *//p' "$findings/fuzz$i.log" | tail -n 1)
    executed=$((executed + ${n:-0}))
  done
  local coverage
  coverage=$(grep -hoE 'cov: [0-9]+ ft: [0-9]+' "$findings"/fuzz*.log | sort -t' ' -k2,2n | tail -n 1 || true)
  local line
  line="$name: $executed executions in $seconds s on $jobs process(es), $((executed / seconds)) per second"
  line="$line ($((executed / seconds / jobs)) per process), ${coverage:-no coverage line}, corpus $(ls "$corpus" | wc -l)"
  summary+=("$line")

  local failed=0
  for ((i = 0; i < jobs; i++)); do
    if [ "${statuses[$i]}" -ne 0 ]; then
      echo "---- $name process $i ended with status ${statuses[$i]}:"
      grep -vE '^#[0-9]+|^INFO:|^\s*$' "$findings/fuzz$i.log" | head -n 80
      failed=1
    fi
  done
  for f in "$findings"/crash-* "$findings"/timeout-* "$findings"/leak-* "$findings"/oom-* \
           "$findings"/slow-unit-*; do
    [ -f "$f" ] || continue
    case $f in */slow-unit-*) continue ;; esac
    echo "---- $name finding: $f ($(wc -c < "$f") bytes)"
    xxd "$f" | head -n 24
    echo "replay: $build/$target $f"
    failed=1
  done
  [ "$failed" -eq 0 ] || found=1
}

fuzz whole-run whole_run_target "$build/seeds/whole-run" \
  -dict="$root/fuzz/input.dict" -max_len=12000
# Slow inputs (large orders) are scheduled less often, so that the small
# blocks, where the kernels have most of their branches, get the time.
fuzz elimination-oracle elimination_oracle_target "$root/fuzz/elimination_seeds" \
  -max_len=512 -entropic_scale_per_exec_time=1

echo "== figures"
for line in "${summary[@]}"; do echo "$line"; done
if [ "$found" -ne 0 ]; then
  echo "== FAIL: the fuzzers found crashes, sanitizer reports, oracle traps or hangs (kept in $out)"
  exit 1
fi
echo "== no findings"
