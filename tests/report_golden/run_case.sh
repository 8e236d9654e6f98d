#!/usr/bin/env bash
# Runs planeframe-report on one case in a fresh directory and checks what it
# prints, its exit status and the files it writes or leaves alone.
#
#   run_case.sh <planeframe-report executable> <case folder>
#   run_case.sh --as-planeframe <planeframe-report executable> <tests/golden case>
#
# Nothing else may be left in the run folder (no temporary file).
#
# A case folder holds:
#   input.dat              the model (absent: the folder has none)
#   model.json             a model file, copied beside it (only read)
#   prior-output.dat       an "output.dat" beside it, which must stay as it is
#   prior-report.html      a "report.html" and a "results.json" of an earlier
#   prior-results.json     run: each must keep every byte when the run is not
#                          to write it (replaced when it is, and results.json
#                          removed after an unstable structure, 110)
#   folders                names, one a line, made as empty folders in the
#                          run folder before the run (input.dat among them:
#                          a folder in place of the model); each must still
#                          be a folder after it
#   args                   the arguments, one a line (absent: the run folder);
#                          @RUNDIR@ stands for the run folder's full path
#   expected-stdout        the exact bytes of standard output (absent: empty)
#   expected-stderr        the exact bytes of standard error (absent: empty);
#                          expected-stderr.windows in its place on Windows
#   expected-status        the exit status (absent: 0)
#   expected-results.json  the exact bytes of "results.json" (absent: the
#                          file must not be written, unless results-written)
#   results-written        present: "results.json" must be written, its bytes
#                          not compared (a model's results, whose last bits
#                          are the analysis's, are checked by the units)
#   results-includes       lines of text that "results.json" must hold
#   report-written         present: "report.html" must be written; absent:
#                          it must not be
#   report-includes        lines of text that "report.html" must hold
#   report-excludes        lines of text that "report.html" must not hold
#
# With --as-planeframe the case is one of planeframe's own golden cases: the
# report program must give its standard error and exit status, write both
# files after status 0, only "report.html" after 110 (an unstable
# structure), nothing otherwise, and leave "output.dat" as it was.
#
# PLANEFRAME_LAUNCHER and PLANEFRAME_WINDOWS work as for tests/golden/run_case.sh
# (a command before the executable such as "wine"; Windows paths in
# @RUNDIR@, in the arguments too, CR LF line ends on both output streams,
# and a planeframe case's expected-stderr.windows in place of its
# expected-stderr).
set -u
as_planeframe=
if [ "$1" = --as-planeframe ]; then
  as_planeframe=1
  shift
fi
exe=$1
case_dir=$2
case $exe in /*) ;; */*) exe=$PWD/$exe ;; esac
name=$(basename "$case_dir")

run_dir=$(mktemp -d)
trap 'rm -rf "$run_dir"' EXIT
run_dir=$(cd "$run_dir" && pwd -P)
work=$run_dir/case
mkdir "$work"

rundir_text=$work
if [ -n "${PLANEFRAME_WINDOWS:-}" ]; then
  rundir_text=$(winepath -w "$work" 2>/dev/null) || rundir_text=
  [ -n "$rundir_text" ] || rundir_text="Z:${work//\//\\}"
fi

# Puts the run folder into an expected text, with CR LF line ends on Windows.
expand() {  # <file> <output>
  if [ -z "${PLANEFRAME_WINDOWS:-}" ]; then
    RUNDIR=$rundir_text perl -pe 's{\@RUNDIR\@}{$ENV{RUNDIR}}g' "$1" > "$2"
  else
    RUNDIR=$rundir_text perl -pe '
      s{\@RUNDIR\@(\S*)}{ my $rest = $1; $rest =~ tr|/|\\|; "$ENV{RUNDIR}$rest" }ge;
      s{(?<!\r)\n}{\r\n}g;' "$1" > "$2"
  fi
}

[ -f "$case_dir/input.dat" ] && cp "$case_dir/input.dat" "$work/input.dat"
[ -f "$case_dir/model.json" ] && cp "$case_dir/model.json" "$work/model.json"
[ -f "$case_dir/prior-output.dat" ] && cp "$case_dir/prior-output.dat" "$work/output.dat"
[ -f "$case_dir/prior-report.html" ] && cp "$case_dir/prior-report.html" "$work/report.html"
[ -f "$case_dir/prior-results.json" ] && cp "$case_dir/prior-results.json" "$work/results.json"
folders=()
if [ -f "$case_dir/folders" ]; then
  while IFS= read -r line; do
    [ -n "$line" ] || continue
    folders+=("$line")
    mkdir -p "$work/$line"
  done < "$case_dir/folders"
fi
is_folder() {  # <name>: one of the case's folders
  local f
  for f in "${folders[@]}"; do [ "$f" = "$1" ] && return 0; done
  return 1
}

args=("$rundir_text")
if [ -z "$as_planeframe" ] && [ -f "$case_dir/args" ]; then
  args=()
  while IFS= read -r line; do
    if [ -n "${PLANEFRAME_WINDOWS:-}" ] && [[ $line == *@RUNDIR@* ]]; then
      line=${line//\//\\}
    fi
    args+=("${line//@RUNDIR@/$rundir_text}")
  done < "$case_dir/args"
fi

# shellcheck disable=SC2086 # the launcher may be a command with arguments
(cd "$work" && ${PLANEFRAME_LAUNCHER:-} "$exe" "${args[@]}" < /dev/null \
  > "$run_dir/stdout" 2> "$run_dir/stderr")
status=$?

failed=0
expect_same() {  # <what> <expected file> <actual file>
  if ! cmp -s "$2" "$3"; then
    echo "$name: $1 differs (expected, then actual):"
    diff "$2" "$3" | head -n 40
    failed=1
  fi
}
expect_file() {  # <file> <wanted: 1 or empty> [<removed: 1 or empty>]
  local prior=$case_dir/prior-$1
  if is_folder "$1"; then
    [ -d "$work/$1" ] || { echo "$name: the folder $1 is gone"; failed=1; }
  elif [ -n "$2" ] && [ ! -s "$work/$1" ]; then
    echo "$name: $1 was not written"
    failed=1
  elif [ -n "$2" ] && [ -f "$prior" ] && cmp -s "$prior" "$work/$1"; then
    echo "$name: $1 was not replaced"
    failed=1
  elif [ -z "$2" ] && [ -f "$prior" ] && [ -z "${3:-}" ]; then
    expect_same "$1 of the earlier run" "$prior" "$work/$1"
  elif [ -z "$2" ] && [ -e "$work/$1" ]; then
    echo "$name: $1 was written"
    failed=1
  fi
}

if [ -n "$as_planeframe" ]; then
  expected_status=0
  [ -f "$case_dir/expected-status" ] && expected_status=$(cat "$case_dir/expected-status")
  expected_stderr=$case_dir/expected-stderr
  [ -n "${PLANEFRAME_WINDOWS:-}" ] && [ -f "$case_dir/expected-stderr.windows" ] &&
    expected_stderr=$case_dir/expected-stderr.windows
  if [ -f "$expected_stderr" ]; then
    expand "$expected_stderr" "$run_dir/expected-stderr"
  else
    : > "$run_dir/expected-stderr"
  fi
  want_report=
  want_results=
  [ "$expected_status" = 0 ] || [ "$expected_status" = 110 ] && want_report=1
  [ "$expected_status" = 0 ] && want_results=1
  expect_file report.html "$want_report"
  expect_file results.json "$want_results"
  if [ "$expected_status" != 0 ] && [ -s "$run_dir/stdout" ]; then
    echo "$name: standard output is not empty"
    failed=1
  fi
else
  expected_status=0
  [ -f "$case_dir/expected-status" ] && expected_status=$(cat "$case_dir/expected-status")
  for stream in stdout stderr; do
    expected=$case_dir/expected-$stream
    [ -n "${PLANEFRAME_WINDOWS:-}" ] && [ -f "$expected.windows" ] && expected=$expected.windows
    if [ -f "$expected" ]; then
      expand "$expected" "$run_dir/expected-$stream"
    else
      : > "$run_dir/expected-$stream"
    fi
  done
  expect_same "standard output" "$run_dir/expected-stdout" "$run_dir/stdout"
  if [ -f "$case_dir/expected-results.json" ]; then
    expect_file results.json 1
    [ -f "$work/results.json" ] && expect_same "results.json" "$case_dir/expected-results.json" "$work/results.json"
  elif [ -f "$case_dir/results-written" ]; then
    expect_file results.json 1
  else
    removed=
    [ "$expected_status" = 110 ] && removed=1
    expect_file results.json "" "$removed"
  fi
  want_report=
  [ -f "$case_dir/report-written" ] && want_report=1
  expect_file report.html "$want_report"
  if [ -f "$case_dir/report-includes" ] && [ -f "$work/report.html" ]; then
    while IFS= read -r text; do
      [ -n "$text" ] || continue
      if ! grep -qF -- "$text" "$work/report.html"; then
        echo "$name: report.html lacks: $text"
        failed=1
      fi
    done < "$case_dir/report-includes"
  fi
  if [ -f "$case_dir/results-includes" ] && [ -f "$work/results.json" ]; then
    while IFS= read -r text; do
      [ -n "$text" ] || continue
      if ! grep -qF -- "$text" "$work/results.json"; then
        echo "$name: results.json lacks: $text"
        failed=1
      fi
    done < "$case_dir/results-includes"
  fi
  if [ -f "$case_dir/report-excludes" ] && [ -f "$work/report.html" ]; then
    while IFS= read -r text; do
      [ -n "$text" ] || continue
      if grep -qF -- "$text" "$work/report.html"; then
        echo "$name: report.html holds: $text"
        failed=1
      fi
    done < "$case_dir/report-excludes"
  fi
fi
expect_same "standard error" "$run_dir/expected-stderr" "$run_dir/stderr"

# input.dat is only read and never created; output.dat is never touched.
if [ -f "$case_dir/input.dat" ]; then
  expect_same "input.dat" "$case_dir/input.dat" "$work/input.dat"
elif is_folder input.dat; then
  [ -d "$work/input.dat" ] || { echo "$name: the folder input.dat is gone"; failed=1; }
elif [ -e "$work/input.dat" ]; then
  echo "$name: input.dat was created"
  failed=1
fi
if [ -f "$case_dir/model.json" ]; then
  expect_same "model.json" "$case_dir/model.json" "$work/model.json"
fi
if [ -f "$case_dir/prior-output.dat" ]; then
  expect_same "output.dat" "$case_dir/prior-output.dat" "$work/output.dat"
elif [ -e "$work/output.dat" ]; then
  echo "$name: output.dat was created"
  failed=1
fi

# Whatever the ending, no temporary file is left behind.
shopt -s nullglob dotglob
for entry in "$work"/*; do
  entry=${entry##*/}
  case $entry in
    input.dat | output.dat | report.html | results.json | model.json) ;;
    *) is_folder "$entry" || { echo "$name: $entry was left in the folder"; failed=1; } ;;
  esac
done

if [ "$status" != "$expected_status" ]; then
  echo "$name: exit status $status, expected $expected_status"
  failed=1
fi
exit $failed
