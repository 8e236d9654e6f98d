#!/usr/bin/env bash
# The report in a real browser: planeframe-report writes report.html for
# every example and for the cases beside this script, headless chromium
# renders each page to a PNG and dumps the document it built, and the test
# checks what a reader would see:
# - the page is not blank: its screenshot holds far more than an empty
#   page's of the same size;
# - each diagram (M, V, N) draws one member group per member, every member
#   once, and the deformed shape one curve per member;
# - no title became markup: the document holds no <script> or <b> element;
# - the results tables show, row for row, the data lines of the example's
#   output.dat (a folded row of zero reactions for each of its nodes);
# - an unstable structure shows its mark and no results;
# - the report of every example model file (examples/models) is not blank,
#   holds no markup from the file, and each of its drawings of a case, a
#   combination or an envelope draws every member once.
# Usage: run_browser_test.sh PLANEFRAME_REPORT SOURCE_DIR
# Exit status 77 (skipped) when chromium is not installed.
set -uo pipefail
shopt -s nullglob
report_exe=$1
source_dir=$2

chromium_exe=$(command -v chromium || command -v chromium-browser || true)
if [ -z "$chromium_exe" ]; then
  echo "SKIPPED: chromium is not installed (apt-get install chromium); the report was not checked in a browser"
  exit 77
fi

work=$(mktemp -d "${TMPDIR:-/tmp}/planeframe-browser.XXXXXX")
trap 'rm -rf "$work"' EXIT
failures=0
fail() {
  echo "FAIL ($1): $2"
  failures=$((failures + 1))
}

# chromium MODE OUTPUT PAGE: MODE screenshot or dom, with a profile of its
# own each time and nothing that reaches the network.
browse() {
  local mode=$1 output=$2 page=$3 profile
  profile=$(mktemp -d "$work/profile.XXXXXX")
  local flags=(--headless --no-sandbox --disable-gpu --disable-quic --no-first-run
               --disable-background-networking --disable-component-update --disable-sync
               --user-data-dir="$profile" --hide-scrollbars --window-size=1000,2400)
  if [ "$mode" = screenshot ]; then
    timeout 120 "$chromium_exe" "${flags[@]}" --screenshot="$output" "file://$page" >/dev/null 2>&1
  else
    timeout 120 "$chromium_exe" "${flags[@]}" --dump-dom "file://$page" >"$output" 2>/dev/null
  fi
  local status=$?
  rm -rf "$profile"
  return $status
}

printf '<!DOCTYPE html>\n<html><head><meta charset="utf-8"></head><body></body></html>\n' >"$work/empty.html"
browse screenshot "$work/empty.png" "$work/empty.html" || { echo "FAIL: chromium renders no page at all"; exit 1; }
empty_size=$(stat -c %s "$work/empty.png")

# One line per member group of each drawing, as "drawing member".
member_groups() {
  grep -oE 'class="diagram diagram-[MVN][^"]*"|class="member-deflection"|class="member-diagram" data-member="[0-9]+"|data-member="[0-9]+"' "$1" |
    awk '/diagram-[MVN]/ { match($0, /diagram-[MVN]/); drawing = substr($0, RSTART + 8, 1); next }
         /member-deflection/ { drawing = "D"; next }
         { match($0, /[0-9]+/); print drawing, substr($0, RSTART, RLENGTH) }'
}

# A model's drawings are written by layers: for each drawing (D, M, V or
# N), the number of members its axes (or, for D, its undeformed members) draw,
# one subpath each.
member_axes() {
  grep -oE 'class="diagram diagram-[MVN][^"]*"|class="deformed-shape[^"]*"|<path d="[^"]*" fill="none" class="(axis|undeformed)"' "$1" |
    awk '/^class="diagram diagram-[MVN]/ { match($0, /diagram-[MVN]/); drawing = substr($0, RSTART + 8, 1); next }
         /^class="deformed-shape/ { drawing = "D"; next }
         { print drawing, gsub(/M/, "M") }'
}

check_case() {
  local name=$1 input=$2 expected_status=$3
  local dir="$work/$name"
  mkdir -p "$dir"
  cp "$input" "$dir/input.dat"
  local line status
  line=$("$report_exe" "$dir" 2>"$dir/stderr")
  status=$?
  if [ "$status" -ne "$expected_status" ]; then
    fail "$name" "planeframe-report ended with status $status, expected $expected_status: $(cat "$dir/stderr")"
    return
  fi
  [ -f "$dir/report.html" ] || { fail "$name" "no report.html"; return; }
  browse screenshot "$dir/report.png" "$dir/report.html" || { fail "$name" "chromium could not render the page"; return; }
  browse dom "$dir/dom.html" "$dir/report.html" || { fail "$name" "chromium could not dump the document"; return; }

  local size
  size=$(stat -c %s "$dir/report.png")
  if [ "$size" -lt $((3 * empty_size)) ]; then
    fail "$name" "the rendered page looks blank (PNG of $size bytes, an empty page gives $empty_size)"
  fi
  if grep -qiE '<(script|b)[ >]' "$dir/dom.html"; then
    fail "$name" "text from the input became markup: $(grep -oiE '<(script|b)[ >][^<]*' "$dir/dom.html" | head -1)"
  fi
  if ! grep -q '<svg' "$dir/dom.html"; then
    fail "$name" "the document holds no drawing"
  fi

  if [ "$expected_status" -eq 110 ]; then
    grep -q 'class="label unstable-text"' "$dir/dom.html" || fail "$name" "the unstable freedom is not marked"
    grep -qE 'member-diagram|id="results-tables"' "$dir/dom.html" && fail "$name" "an unstable structure shows results"
    echo "ok $name: unstable freedom marked, no results, page PNG $size bytes"
    return
  fi

  # The member count as the command reports it: "(4 nodes, 3 members)".
  local members
  members=$(printf '%s\n' "$line" | grep -oE '[0-9]+ members?\)' | grep -oE '^[0-9]+')
  if [ -z "$members" ]; then
    fail "$name" "no member count in: $line"
    return
  fi
  member_groups "$dir/dom.html" | sort >"$dir/groups"
  local drawing expected
  for drawing in D M V N; do
    expected=$(seq 1 "$members" | sed "s/^/$drawing /" | sort)
    if [ "$(grep "^$drawing " "$dir/groups")" != "$expected" ]; then
      fail "$name" "drawing $drawing does not draw each of the $members members once: $(grep "^$drawing " "$dir/groups" | awk '{print $2}' | tr '\n' ' ')"
    fi
  done
  # The results tables as the browser shows them, row for row the data
  # lines of the output.dat that planeframe writes beside the example.
  local expected_output
  expected_output="$(dirname "$input")/output.dat"
  if [ -f "$expected_output" ]; then
    grep -aE '^ +[0-9*]+ ' "$expected_output" | tr -d '\r' | tr -s ' ' | sed 's/^ //; s/ $//' >"$dir/expected-rows"
    # A row of zero reactions folded over nodes a to b ("a–b") stands for
    # each of them.
    sed -n '/class="displacements"/,/class="member-extremes"/p' "$dir/dom.html" | grep -o '<tr[^>]*><td>.*</td></tr>' |
      sed 's#</td><td># #g; s#<tr[^>]*><td>##; s#</td></tr>##' |
      awk '{ if (split($1, r, "–") == 2) { for (n = r[1]; n <= r[2]; n++) { $1 = n; print } } else print }' |
      head -n "$(wc -l <"$dir/expected-rows")" >"$dir/shown-rows"
    if ! cmp -s "$dir/expected-rows" "$dir/shown-rows"; then
      fail "$name" "the results tables differ from output.dat: $(diff "$dir/expected-rows" "$dir/shown-rows" | head -4 | tr '\n' ' ')"
    fi
  fi
  echo "ok $name: $members members in each drawing, page PNG $size bytes"
}

# A model file's report: a deformed shape and M, V and N drawings for each
# case and combination, and M, V and N for each envelope, each drawing the
# axis of every member.
check_model() {
  local name=$1 model=$2
  local dir="$work/$name"
  mkdir -p "$dir"
  cp "$model" "$dir/model.json"
  local line status
  line=$("$report_exe" "$dir/model.json" 2>"$dir/stderr")
  status=$?
  if [ "$status" -ne 0 ]; then
    fail "$name" "planeframe-report ended with status $status: $(cat "$dir/stderr")"
    return
  fi
  browse screenshot "$dir/report.png" "$dir/report.html" || { fail "$name" "chromium could not render the page"; return; }
  browse dom "$dir/dom.html" "$dir/report.html" || { fail "$name" "chromium could not dump the document"; return; }
  local size
  size=$(stat -c %s "$dir/report.png")
  if [ "$size" -lt $((3 * empty_size)) ]; then
    fail "$name" "the rendered page looks blank (PNG of $size bytes, an empty page gives $empty_size)"
  fi
  if grep -qiE '<(script|b)[ >]' "$dir/dom.html"; then
    fail "$name" "text from the model file became markup"
  fi
  # "(N nodes, M members, K cases, C combinations)"
  local members cases combinations envelopes
  members=$(printf '%s\n' "$line" | grep -oE '[0-9]+ members' | grep -oE '^[0-9]+')
  cases=$(printf '%s\n' "$line" | grep -oE '[0-9]+ cases' | grep -oE '^[0-9]+')
  combinations=$(printf '%s\n' "$line" | grep -oE '[0-9]+ combinations' | grep -oE '^[0-9]+')
  envelopes=$(grep -c '<section id="envelope-' "$dir/dom.html")
  if [ -z "$members" ] || [ -z "$cases" ] || [ -z "$combinations" ]; then
    fail "$name" "no counts in: $line"
    return
  fi
  member_axes "$dir/dom.html" | sort | uniq -c | awk '{print $2, $3, $1}' >"$dir/axes"
  local drawing times expected
  for drawing in D M V N; do
    times=$((cases + combinations))
    [ "$drawing" = D ] || times=$((times + envelopes))
    expected="$drawing $members $times"
    if [ "$(grep "^$drawing " "$dir/axes")" != "$expected" ]; then
      fail "$name" "drawing $drawing does not draw each of the $members members $times times: $(grep "^$drawing " "$dir/axes" | tr '\n' ' ')"
    fi
  done
  echo "ok $name: $members members in each of $((cases + combinations)) results and $envelopes envelopes, page PNG $size bytes"
}

for model in "$source_dir"/examples/models/*/model.json; do
  check_model "model-$(basename "$(dirname "$model")")" "$model"
done

for example in "$source_dir"/examples/*/; do
  [ -f "$example/input.dat" ] || continue  # examples/models holds model files
  check_case "$(basename "$example")" "$example/input.dat" 0
done
for case_dir in "$source_dir"/tests/browser/cases/*/; do
  check_case "$(basename "$case_dir")" "$case_dir/input.dat" 0
done
check_case portal-on-rollers "$source_dir/tests/golden/portal-on-rollers/input.dat" 110

if [ "$failures" -ne 0 ]; then
  echo "$failures failure(s)"
  exit 1
fi
echo "all pages render"
