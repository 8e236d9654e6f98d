#!/usr/bin/env bash
# Coverage-guided fuzzing of the whole planeframe run with AFL++.
#
#   fuzz/run.sh
#
# Builds the real program with AFL++ instrumentation, AddressSanitizer and
# UndefinedBehaviorSanitizer, then lets afl-fuzz write each test case to
# ./input.dat in a scratch directory, where the program reads it. Standard
# input is empty, so a run that gets through the analysis ends at the closing
# prompt with an end-of-file failure: any exit status is a pass, only deaths
# by signal (sanitizer reports, assertion failures, faults) and hangs count.
#
# Settings (environment):
#   FUZZ_SECONDS  how long afl-fuzz runs (default 120)
#   FUZZ_JOBS     afl-fuzz instances side by side, 1 or more (default 1)
#   FUZZ_BUILD    build directory (default build-fuzz)
#   FUZZ_OUT      findings directory, emptied first (default $FUZZ_BUILD/findings)
#   FUZZ_TIMEOUT  milliseconds one execution may take before it is a hang
#                 (default 2000)
#
# Ends with status 0 when nothing was found, 1 when a seed or a fuzzed input
# crashed or hung (each one is shown as a hex dump with the program's
# standard error), 2 when the rig itself failed.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$(pwd -P)

seconds=${FUZZ_SECONDS:-120}
jobs=${FUZZ_JOBS:-1}
build=${FUZZ_BUILD:-build-fuzz}
out=${FUZZ_OUT:-$build/findings}
timeout_ms=${FUZZ_TIMEOUT:-2000}
case $build in /*) ;; *) build=$root/$build ;; esac
case $out in /*) ;; *) out=$root/$out ;; esac

export AFL_SKIP_CPUFREQ=1 AFL_I_DONT_CARE_ABOUT_MISSING_CRASHES=1 AFL_NO_UI=1 AFL_NO_AFFINITY=1
export AFL_QUIET=1

# --- Build --------------------------------------------------------------
# Assertions stay on (no NDEBUG): the model store's index checks catch an
# index that is out of range yet still inside the store, which the address
# sanitizer cannot see. PLANEFRAME_AFL_FAULT_SHIM links in the shim that leaves
# processor faults to the sanitizers instead of the program's own guard.
echo "== building the instrumented program in $build"
mkdir -p "$build"
CXX=afl-clang-fast++ cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O2 -g" -DPLANEFRAME_SANITIZE=ON -DPLANEFRAME_TESTS=OFF \
  -DPLANEFRAME_AFL_FAULT_SHIM=ON > "$build/fuzz-cmake.log" 2>&1 \
  || { cat "$build/fuzz-cmake.log"; exit 2; }
cmake --build "$build" --target planeframe -j "$(nproc 2>/dev/null || echo 2)" > "$build/fuzz-build.log" 2>&1 \
  || { tail -n 60 "$build/fuzz-build.log"; exit 2; }
program=$build/planeframe

# Runs the program on one input in a fresh directory, as afl-fuzz does, with
# the sanitizers' reports symbolized. Prints the exit status, or the signal.
symbolizer=$(command -v llvm-symbolizer || true)
replay() {  # <input file> <file for standard error>
  local dir status
  dir=$(mktemp -d)
  cp "$1" "$dir/input.dat"
  # handle_abort gives a failed assertion a stack trace as well; the outer
  # redirection keeps the shell's own "Aborted" notice out of the report.
  set +e
  { (cd "$dir" && ASAN_OPTIONS=detect_leaks=0:symbolize=1:handle_abort=1:abort_on_error=1 \
       ASAN_SYMBOLIZER_PATH=$symbolizer UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1:abort_on_error=1 \
       timeout -s KILL 20 "$program" < /dev/null > /dev/null 2> "$2"); } 2> /dev/null
  status=$?
  set -e
  rm -rf "$dir"
  echo "$status"
}

show() {  # <what> <input file>
  local err status
  err=$(mktemp)
  status=$(replay "$2" "$err")
  echo "---- $1: $2"
  echo "input ($(wc -c < "$2") bytes):"
  xxd "$2" | head -n 64
  if [ "$status" -gt 128 ]; then
    echo "replayed: killed by signal $((status - 128))"
  else
    echo "replayed: exit status $status"
  fi
  echo "standard error:"
  head -n 80 "$err"
  rm -f "$err"
}

# --- Seeds --------------------------------------------------------------
# Every model of the golden cases and the examples; each must run cleanly
# before fuzzing starts (afl-fuzz would refuse a crashing seed anyway).
rm -rf "$out"
mkdir -p "$out/seeds"
for f in "$root"/tests/golden/*/input.dat "$root"/examples/*/input.dat; do
  [ -f "$f" ] || continue
  name=$(basename "$(dirname "$f")")
  cp "$f" "$out/seeds/$(basename "$(dirname "$(dirname "$f")")")-$name"
done
echo "== checking $(ls "$out/seeds" | wc -l) seeds"
seed_failures=0
for f in "$out"/seeds/*; do
  err=$(mktemp)
  status=$(replay "$f" "$err")
  rm -f "$err"
  if [ "$status" -gt 128 ] || [ "$status" -eq 124 ]; then
    show "seed that crashes" "$f"
    seed_failures=1
  fi
done
[ "$seed_failures" -eq 0 ] || { echo "== FAIL: a seed crashes"; exit 1; }

# --- Fuzzing ------------------------------------------------------------
# Each instance works in a directory of its own, since the input file name
# is fixed. Standard input is /dev/null for the target.
echo "== fuzzing for $seconds s with $jobs instance(s), timeout $timeout_ms ms"
pids=()
for ((i = 0; i < jobs; i++)); do
  work=$out/work$i
  mkdir -p "$work"
  if [ "$jobs" -eq 1 ]; then role=(-M main); elif [ "$i" -eq 0 ]; then role=(-M main); else role=(-S "second$i"); fi
  (cd "$work" && ASAN_OPTIONS=abort_on_error=1:symbolize=0:detect_leaks=0 \
     UBSAN_OPTIONS=halt_on_error=1:abort_on_error=1:symbolize=0 \
     afl-fuzz -i "$out/seeds" -o "$out/afl" "${role[@]}" -x "$root/fuzz/input.dict" \
       -f input.dat -t "$timeout_ms" -m none -V "$seconds" -- "$program" \
       > "$out/afl-fuzz$i.log" 2>&1 < /dev/null) &
  pids+=($!)
done
rig_failed=0
for pid in "${pids[@]}"; do wait "$pid" || rig_failed=1; done
if [ "$rig_failed" -ne 0 ]; then
  echo "== afl-fuzz failed:"
  for log in "$out"/afl-fuzz*.log; do tail -n 30 "$log"; done
  exit 2
fi

# --- Figures and findings -----------------------------------------------
echo "== figures"
for stats in "$out"/afl/*/fuzzer_stats; do
  echo "$(basename "$(dirname "$stats")"):" \
    "$(grep -E '^(run_time|execs_done|execs_per_sec|corpus_count|bitmap_cvg|saved_crashes|saved_hangs) ' "$stats" \
       | sed 's/ *: */=/' | tr '\n' ' ')"
done

found=0
for kind in crashes hangs; do
  for f in "$out"/afl/*/"$kind"/*; do
    [ -f "$f" ] || continue
    [ "$(basename "$f")" = README.txt ] && continue
    show "$kind" "$f"
    found=1
  done
done
if [ "$found" -ne 0 ]; then
  echo "== FAIL: the fuzzer found crashes or hangs (kept in $out/afl)"
  exit 1
fi
echo "== no crashes, no hangs"
