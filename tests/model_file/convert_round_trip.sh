#!/usr/bin/env bash
# input.dat -> model file -> input.dat through planeframe-report --convert,
# for every golden case that planeframe runs to its results and every
# example: planeframe must print the same console and the same output.dat,
# byte for byte, for the converted input.dat as for the original, and the
# converted model converts to the same input.dat again. Each legacy
# example's model.json must be what --convert makes of its input.dat.
#
#   convert_round_trip.sh <planeframe> <planeframe-report> <repository root>
set -u
planeframe=$1
report=$2
root=$3

scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT

failed=0
fail() {
  echo "$1"
  failed=1
}

# Runs planeframe in the folder: its console in .console, output.dat beside.
run_planeframe() {
  (cd "$1" && printf '\n' | "$planeframe" > .console 2> .stderr)
}

checked=0
for input in "$root"/tests/golden/*/input.dat "$root"/examples/*/input.dat; do
  folder=$(dirname "$input")
  name=$(basename "$folder")
  # Only the models that planeframe runs to its results.
  if [ -f "$folder/expected-status" ] && [ "$(cat "$folder/expected-status")" != 0 ]; then continue; fi
  if [ -f "$folder/stdin" ]; then continue; fi
  work=$scratch/$name
  mkdir -p "$work/original" "$work/converted" "$work/again"
  cp "$input" "$work/original/input.dat"
  run_planeframe "$work/original"
  grep -q "Press any key" "$work/original/.console" || continue
  checked=$((checked + 1))

  "$report" --convert "$work/original/input.dat" "$work/converted/model.json" > /dev/null \
    || { fail "$name: input.dat -> model.json failed"; continue; }
  "$report" --convert "$work/converted/model.json" "$work/converted/input.dat" > /dev/null \
    || { fail "$name: model.json -> input.dat failed"; continue; }
  run_planeframe "$work/converted"
  for file in .console .stderr output.dat; do
    cmp -s "$work/original/$file" "$work/converted/$file" \
      || { fail "$name: $file differs after the round trip:"; diff "$work/original/$file" "$work/converted/$file" | head -n 20; }
  done

  "$report" --convert "$work/converted/input.dat" "$work/again/model.json" > /dev/null \
    && "$report" --convert "$work/again/model.json" "$work/again/input.dat" > /dev/null \
    || { fail "$name: the second round trip failed"; continue; }
  cmp -s "$work/converted/model.json" "$work/again/model.json" || fail "$name: model.json differs on the second round trip"
  cmp -s "$work/converted/input.dat" "$work/again/input.dat" || fail "$name: input.dat differs on the second round trip"

  if [ "$folder" != "${folder#"$root"/examples/}" ]; then
    cmp -s "$folder/model.json" "$work/converted/model.json" \
      || fail "$name: examples/$name/model.json is not what --convert makes of its input.dat"
  fi
done

[ "$checked" -ge 10 ] || fail "only $checked models were checked"
echo "$checked models converted there and back"
exit $failed
