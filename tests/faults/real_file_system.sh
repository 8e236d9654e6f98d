#!/usr/bin/env bash
# Both programs against real file-system limits, through the real system
# calls: a file-size limit (ulimit -f, SIGXFSZ) and a full small file system.
#
#   real_file_system.sh size-limit <planeframe> <planeframe-report> <source root>
#   real_file_system.sh full-disk  <planeframe> <planeframe-report> <source root>
#   real_file_system.sh rename-refused <planeframe> <planeframe-report> <source root>
#
# size-limit runs wherever a shell can lower its file-size limit. full-disk
# mounts a small tmpfs, which takes root (or an existing small file system:
# PLANEFRAME_SMALL_FS names a writable, empty folder on one); elsewhere it is
# skipped with its reason (status 77). rename-refused pins results.json with
# a bind mount, so that it passes every check but cannot be renamed over:
# report.html, already replaced by then, must be put back (root too). Each check wants planeframe's
# "severe (38): error during write" with the unit and file, after the
# system's reason, and its status; planeframe-report's own message naming
# the file with the system's reason, status 2, report.html and results.json
# of an earlier run byte for byte as they were, and no file left behind.
set -u
mode=$1
planeframe=$2
report=$3
root=$4
model=$root/tests/golden/full-store/input.dat  # the largest results and report
case $planeframe in /*) ;; *) planeframe=$PWD/$planeframe ;; esac
case $report in /*) ;; *) report=$PWD/$report ;; esac

work=$(mktemp -d)
mounted=
cleanup() {
  [ -n "$mounted" ] && umount "$mounted" 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT
work=$(cd "$work" && pwd -P)

failed=0
fail() {
  echo "FAIL: $*"
  failed=1
}

# expect <what> <expected status> <status> <expected stderr file> <stderr file>
expect() {
  [ "$3" = "$2" ] || fail "$1: exit status $3, expected $2"
  cmp -s "$4" "$5" || {
    fail "$1: standard error differs (expected, then actual):"
    diff "$4" "$5" | head -n 10
  }
}

# A folder with the model and the files of an earlier report.
prepare() {  # <folder>
  mkdir -p "$1"
  cp "$model" "$1/input.dat"
  printf '<p>the report of an earlier run</p>\n' > "$1/report.html"
  printf '{"earlier": true}\n' > "$1/results.json"
}

# The earlier report's files untouched, input.dat as it was, nothing else
# left but what the run may write.
expect_folder_kept() {  # <what> <folder> [other allowed names...]
  local what=$1 folder=$2 entry
  shift 2
  [ "$(cat "$folder/report.html")" = '<p>the report of an earlier run</p>' ] ||
    fail "$what: report.html of the earlier run was changed"
  [ "$(cat "$folder/results.json")" = '{"earlier": true}' ] ||
    fail "$what: results.json of the earlier run was changed"
  cmp -s "$model" "$folder/input.dat" || fail "$what: input.dat was changed"
  for entry in "$folder"/* "$folder"/.[!.]*; do
    [ -e "$entry" ] || continue
    case " input.dat report.html results.json $* " in
      *" ${entry##*/} "*) ;;
      *) fail "$what: ${entry##*/} was left in the folder" ;;
    esac
  done
}

# run_planeframe <folder> <limit in KB or unlimited> <console: pipe or file>
run_planeframe() {
  if [ "$3" = file ]; then
    (cd "$1" && ulimit -f "$2" && exec "$planeframe") < <(printf '\n') \
      > "$work/console" 2> "$work/stderr"
  else
    (cd "$1" && ulimit -f "$2" && exec "$planeframe") < <(printf '\n') \
      2> "$work/stderr" | cat > "$work/console"
    return "${PIPESTATUS[0]}"
  fi
}

run_report() {  # <folder> <limit in KB or unlimited>
  (ulimit -f "$2" && exec "$report" "$1") > "$work/stdout" 2> "$work/stderr"
}

case $mode in
size-limit)
  # planeframe: output.dat grows past 4 KB; then the console, written to a
  # file, past 1 KB before the results are reached.
  dir=$work/planeframe
  mkdir "$dir"
  cp "$model" "$dir/input.dat"
  run_planeframe "$dir" 4 pipe
  status=$?
  printf 'velnor: File too large\nvelnor: severe (38): error during write, unit 2, file %s\n' \
    "$dir/output.dat" > "$work/expected"
  expect "planeframe, output.dat past the limit" 38 "$status" "$work/expected" "$work/stderr"
  [ "$(stat -c %s "$dir/output.dat")" -le 4096 ] || fail "output.dat grew past the limit"

  rm -f "$dir/output.dat"
  run_planeframe "$dir" 1 file
  status=$?
  printf 'velnor: File too large\nvelnor: severe (38): error during write, unit 6, file CONOUT$\n' \
    > "$work/expected"
  expect "planeframe, console file past the limit" 38 "$status" "$work/expected" "$work/stderr"

  # planeframe-report: the larger of its two files past the limit, the
  # smaller within it (so one new file was complete and must go again), and
  # both past it.
  dir=$work/report
  prepare "$dir"
  run_report "$dir" unlimited || { fail "planeframe-report without a limit"; exit 1; }
  html=$(stat -c %s "$dir/report.html")
  json=$(stat -c %s "$dir/results.json")
  rm -rf "$dir"
  larger=report.html smaller=$json bigger=$html
  if [ "$json" -gt "$html" ]; then larger=results.json smaller=$html bigger=$json; fi
  for limit in $(((smaller + 1023) / 1024)) 1; do
    [ $((limit * 1024)) -lt "$bigger" ] || continue
    name=$larger
    [ "$limit" = 1 ] && name=report.html  # written first
    prepare "$dir"
    run_report "$dir" "$limit"
    status=$?
    printf 'planeframe-report: cannot write %s: File too large\n' "$dir/$name" > "$work/expected"
    expect "planeframe-report, limit $limit KB" 2 "$status" "$work/expected" "$work/stderr"
    expect_folder_kept "planeframe-report, limit $limit KB" "$dir"
    rm -rf "$dir"
  done
  ;;

full-disk)
  small=${PLANEFRAME_SMALL_FS:-}
  if [ -z "$small" ]; then
    if [ "$(id -u)" != 0 ]; then
      echo "SKIP: filling a file system needs root (to mount a small tmpfs) or PLANEFRAME_SMALL_FS"
      exit 77
    fi
    small=$work/small
    mkdir "$small"
    if ! mount -t tmpfs -o size=512k,mode=0755 planeframe-faults "$small" 2> "$work/mount"; then
      echo "SKIP: cannot mount a small tmpfs here: $(cat "$work/mount")"
      exit 77
    fi
    mounted=$small
  fi
  # fill <folder> <bytes to leave free, at most>
  fill() {
    local free
    free=$(df -B1 --output=avail "$1" | tail -n 1)
    if [ "$free" -gt "$2" ]; then
      head -c $((free - $2)) /dev/zero > "$1/.filler" 2>/dev/null
    fi
    sync -f "$1" 2>/dev/null
  }

  # planeframe: nothing left for output.dat.
  dir=$small/planeframe
  mkdir "$dir"
  cp "$model" "$dir/input.dat"
  fill "$dir" 0
  run_planeframe "$dir" unlimited pipe
  status=$?
  printf 'velnor: No space left on device\nvelnor: severe (38): error during write, unit 2, file %s\n' \
    "$dir/output.dat" > "$work/expected"
  expect "planeframe on a full disk" 38 "$status" "$work/expected" "$work/stderr"
  rm -rf "$dir"

  # planeframe-report: a disk already full, and one that fills up in the
  # middle of the page (16 KB left of about 100).
  for left in 0 16384; do
    dir=$small/report
    prepare "$dir"
    fill "$dir" "$left"
    run_report "$dir" unlimited
    status=$?
    printf 'planeframe-report: cannot write %s: No space left on device\n' "$dir/report.html" \
      > "$work/expected"
    expect "planeframe-report, $left bytes left" 2 "$status" "$work/expected" "$work/stderr"
    expect_folder_kept "planeframe-report, $left bytes left" "$dir" .filler
    rm -rf "$dir"
  done
  ;;
rename-refused)
  if [ "$(id -u)" != 0 ]; then
    echo "SKIP: pinning results.json with a bind mount needs root"
    exit 77
  fi
  dir=$work/report
  prepare "$dir"
  cp "$dir/results.json" "$work/pinned"
  if ! mount --bind "$work/pinned" "$dir/results.json" 2> "$work/mount"; then
    echo "SKIP: cannot bind-mount a file here: $(cat "$work/mount")"
    exit 77
  fi
  mounted=$dir/results.json
  run_report "$dir" unlimited
  status=$?
  printf 'planeframe-report: cannot write %s: Device or resource busy\n' "$dir/results.json" \
    > "$work/expected"
  expect "planeframe-report, results.json pinned" 2 "$status" "$work/expected" "$work/stderr"
  expect_folder_kept "planeframe-report, results.json pinned" "$dir"
  ;;
*)
  echo "unknown mode $mode"
  exit 2
  ;;
esac
exit $failed
