#!/usr/bin/env bash
# planeframe-report --convert when it cannot: each refusal's message on
# standard error, its exit status, and DST left as it was.
#
#   convert_refusals.sh <planeframe-report> <repository root>
set -u
report=$1
root=$2

scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
scratch=$(cd "$scratch" && pwd -P)
cd "$scratch" || exit 1

failed=0
# expect <name> <status> <expected standard error> <arguments...>: runs the
# program in the scratch folder; DST (the last argument) must keep its bytes.
expect() {
  local name=$1 status=$2 stderr=$3
  shift 3
  local dst=${*: -1}
  local before=absent
  [ -f "$dst" ] && before=$(cksum < "$dst")
  "$report" "$@" > .stdout 2> .stderr
  local actual=$?
  if [ "$actual" != "$status" ]; then
    echo "$name: status $actual, expected $status"
    failed=1
  fi
  if [ "$(cat .stderr)" != "$stderr" ]; then
    echo "$name: standard error differs (expected, then actual):"
    printf '%s\n' "$stderr"
    cat .stderr
    failed=1
  fi
  local after=absent
  [ -f "$dst" ] && after=$(cksum < "$dst")
  if [ "$before" != "$after" ]; then
    echo "$name: $dst was changed"
    failed=1
  fi
}

printf 'earlier bytes\n' > kept.json
printf 'earlier bytes\n' > kept.dat
cp "$root/examples/fixed-fixed-beam/input.dat" input.dat
cp "$root/tests/model_file/fixtures/invalid/unknown-key.json" typo.json
cp "$root/examples/models/three-hinged-portal/model.json" hinged.json
cp "$root/tests/golden/node-count-letter/input.dat" letter.dat

expect arguments 2 "planeframe-report: --convert takes SRC and DST: planeframe-report --convert SRC DST" \
  --convert input.dat
expect no-source 2 "planeframe-report: no file missing.dat" --convert missing.dat kept.json
expect source-is-a-folder 2 "planeframe-report: . is a folder, not a file" --convert . kept.json
expect target-is-the-source 2 \
  "planeframe-report: ./input.dat is input.dat itself: the converted file would replace its source" \
  --convert input.dat ./input.dat
expect target-folder-missing 2 "planeframe-report: cannot write no/such/model.json: No such file or directory" \
  --convert input.dat no/such/model.json
expect model-refused 3 'planeframe-report: typo.json: members[2]: unknown key "sectoin"' \
  --convert typo.json kept.dat
expect cannot-say 4 "planeframe-report: cannot write input.dat: the model says what input.dat cannot:
  title: not two load titles of at most 30 bytes of Shift_JIS
  units.force: kN (input.dat is in tf)
  members[1].releases.j: a hinge" \
  --convert hinged.json kept.dat
expect input-refused 64 "velnor: severe (64): input conversion error, unit 1, file $scratch/letter.dat" \
  --convert letter.dat kept.json

# A source of any name converts, from any folder, and DST may be anywhere.
mkdir -p sub/out
cp input.dat sub/beam.dat
if ! "$report" --convert sub/beam.dat sub/out/beam.json > .stdout 2> .stderr ||
   [ "$(cat .stdout)" != "planeframe-report: wrote sub/out/beam.json (model file of 3 nodes, 2 members)" ] ||
   ! "$report" --convert sub/out/beam.json sub/out/beam.dat > .stdout 2>> .stderr ||
   [ "$(cat .stdout)" != "planeframe-report: wrote sub/out/beam.dat (input.dat of 3 nodes, 2 members)" ]; then
  echo "conversions in other folders failed:"
  cat .stdout .stderr
  failed=1
fi
leftover=$(find . -name '.*.json.*' -o -name '.*.dat.*' -o -name '*.tmp')
[ -z "$leftover" ] || { echo "temporary files left: $leftover"; failed=1; }
exit $failed
