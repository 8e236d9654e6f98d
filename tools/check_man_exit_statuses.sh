#!/bin/sh
# Every failure number that planeframe can report (the constants of
# run_time_failure.h and model_checks.h) has its place in the EXIT STATUS
# section of the man page, so that a new failure cannot go undocumented.
#
#   check_man_exit_statuses.sh <man page> <source folder>
set -u
page=$1
src=$2
section=$(sed -n '/^\.SH "EXIT STATUS"/,/^\.SH /p' "$page" | sed 's/\\-/-/g')
[ -n "$section" ] || { echo "$page: no EXIT STATUS section"; exit 1; }

numbers=$(sed -n 's/^inline constexpr int [A-Za-z]* = \([0-9][0-9]*\);.*/\1/p' \
  "$src/textio/run_time_failure.h" "$src/input/model_checks.h")
[ -n "$numbers" ] || { echo "no failure numbers found under $src"; exit 1; }
missing=""
for number in $numbers; do
  [ "$number" -eq 0 ] && continue  # NoUnit: not a failure
  printf '%s\n' "$section" | grep -Eq "(^|[^0-9])$number([^0-9]|$)" || missing="$missing $number"
done
if [ -n "$missing" ]; then
  echo "$page: EXIT STATUS does not mention failure(s)$missing"
  exit 1
fi
echo "$page: EXIT STATUS mentions every failure number:" $numbers
