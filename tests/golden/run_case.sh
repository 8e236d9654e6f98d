#!/usr/bin/env bash
# Runs planeframe on one golden case in a fresh directory and compares every
# byte it produces with the expected files of the case.
#
#   run_case.sh <planeframe executable> <case folder>
#
# A case folder holds:
#   input.dat            the model (absent: the program must create it empty)
#   stdin                standard input (absent: one empty line, the Enter key)
#   prior-output.dat     an "output.dat" left by an earlier run (optional)
#   expected-console     the exact bytes of standard output
#   expected-output.dat  the exact bytes of "output.dat" (absent: the file is
#                        untouched, i.e. equal to prior-output.dat, or empty)
#   expected-stderr      the exact bytes of standard error (absent: empty);
#                        @RUNDIR@ stands for the run directory's full path
#   expected-status      the exit status (absent: 0)
#
# The same cases check the Windows build under Wine. Two settings of the
# environment select that:
#   PLANEFRAME_LAUNCHER  a command put before the executable, e.g. "wine"
#   PLANEFRAME_WINDOWS   non-empty: the run follows Windows conventions, so
#                        @RUNDIR@ and the path after it are written with a
#                        drive letter and backslashes (as winepath gives
#                        them), each standard error line ends with CR LF, and
#                        a case's expected-stderr.windows, when present,
#                        takes the place of expected-stderr (for the system's
#                        own error texts, which differ between the two)
set -u
exe=$1
case_dir=$2
name=$(basename "$case_dir")

run_dir=$(mktemp -d)
trap 'rm -rf "$run_dir"' EXIT
run_dir=$(cd "$run_dir" && pwd -P)

[ -f "$case_dir/input.dat" ] && cp "$case_dir/input.dat" "$run_dir/input.dat"
[ -f "$case_dir/prior-output.dat" ] && cp "$case_dir/prior-output.dat" "$run_dir/output.dat"
if [ -f "$case_dir/stdin" ]; then
  stdin_file=$case_dir/stdin
else
  stdin_file=$run_dir/.stdin
  printf '\n' > "$stdin_file"
fi

# shellcheck disable=SC2086 # the launcher may be a command with arguments
(cd "$run_dir" && ${PLANEFRAME_LAUNCHER:-} "$exe" < "$stdin_file" > "$run_dir/.console" 2> "$run_dir/.stderr")
status=$?

failed=0
expect_same() {  # <what> <expected file> <actual file>
  if ! cmp -s "$2" "$3"; then
    echo "$name: $1 differs (expected, then actual):"
    diff <(od -c "$2") <(od -c "$3") | head -n 40
    failed=1
  fi
}

expect_same "console" "$case_dir/expected-console" "$run_dir/.console"

if [ -z "${PLANEFRAME_WINDOWS:-}" ]; then
  sed "s|@RUNDIR@|$run_dir|g" "${case_dir}/expected-stderr" > "$run_dir/.expected-stderr" 2>/dev/null \
    || : > "$run_dir/.expected-stderr"
else
  expected_stderr=$case_dir/expected-stderr
  [ -f "$case_dir/expected-stderr.windows" ] && expected_stderr=$case_dir/expected-stderr.windows
  windows_dir=$(winepath -w "$run_dir" 2>/dev/null) || windows_dir=
  [ -n "$windows_dir" ] || windows_dir="Z:${run_dir//\//\\}"
  if [ -f "$expected_stderr" ]; then
    WINDOWS_DIR=$windows_dir perl -pe '
      s{\@RUNDIR\@(\S*)}{ my $rest = $1; $rest =~ tr|/|\\|; "$ENV{WINDOWS_DIR}$rest" }ge;
      s{(?<!\r)\n}{\r\n}g;
    ' "$expected_stderr" > "$run_dir/.expected-stderr"
  else
    : > "$run_dir/.expected-stderr"
  fi
fi
expect_same "standard error" "$run_dir/.expected-stderr" "$run_dir/.stderr"

if [ -f "$case_dir/expected-output.dat" ]; then
  expected_output=$case_dir/expected-output.dat
elif [ -f "$case_dir/prior-output.dat" ]; then
  expected_output=$case_dir/prior-output.dat
else
  expected_output=/dev/null
fi
expect_same "output.dat" "$expected_output" "$run_dir/output.dat"

# input.dat is only ever read; a missing one is created empty.
if [ -f "$case_dir/input.dat" ]; then
  expect_same "input.dat" "$case_dir/input.dat" "$run_dir/input.dat"
elif [ ! -f "$run_dir/input.dat" ] || [ -s "$run_dir/input.dat" ]; then
  echo "$name: input.dat was not created empty"
  failed=1
fi

expected_status=0
[ -f "$case_dir/expected-status" ] && expected_status=$(cat "$case_dir/expected-status")
if [ "$status" != "$expected_status" ]; then
  echo "$name: exit status $status, expected $expected_status"
  failed=1
fi

exit $failed
