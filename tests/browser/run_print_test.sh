#!/usr/bin/env bash
# report.html printed on A4 by Debian's chromium (headless), measured in mm
# as a checker would hold the sheets:
# - no text of a drawing smaller than 2.5 mm, no drawing wider than the
#   sheet's 186 mm of content or taller than a sheet holds (a tall frame
#   comes in bands), nothing wider than the sheet (which would make the
#   browser shrink the whole page);
# - every sheet names itself: the model's titles, the load case and units,
#   the input file with its folder, the date and version, page n of N;
# - drawings that fit two to a sheet share one (the two-bay frame's five
#   result drawings on three sheets).
# The layout is measured by print_check.mjs over chromium's DevTools pipe,
# the sheets' texts read from the PDF with pdftotext (poppler-utils).
# Usage: run_print_test.sh PLANEFRAME_REPORT SOURCE_DIR
# Exit status 77 (skipped) without chromium, node or pdftotext.
set -uo pipefail
report_exe=$1
source_dir=$2

chromium_exe=$(command -v chromium || command -v chromium-browser || true)
for tool in "$chromium_exe" node pdftotext pdfinfo; do
  if [ -z "$tool" ] || ! command -v "$tool" >/dev/null; then
    echo "SKIPPED: the print test needs chromium, node and poppler-utils (pdftotext); missing: ${tool:-chromium}"
    exit 77
  fi
done

work=$(mktemp -d "${TMPDIR:-/tmp}/planeframe-print.XXXXXX")
trap 'rm -rf "$work"' EXIT
failures=0
fail() {
  echo "FAIL ($1): $2"
  failures=$((failures + 1))
}

# check_case NAME INPUT [OPTIONS...]
check_case() {
  local name=$1 input=$2
  local failed_before=$failures
  shift 2
  local dir="$work/$name"
  mkdir -p "$dir"
  cp "$input" "$dir/input.dat"
  "$report_exe" "$@" "$dir" >/dev/null 2>"$dir/stderr" || { fail "$name" "planeframe-report: $(cat "$dir/stderr")"; return; }
  mkdir "$dir/profile"
  if ! timeout 180 node "$source_dir/tests/browser/print_check.mjs" "$chromium_exe" "$dir/report.html" \
      "$dir/report.pdf" "$dir/profile" >"$dir/measures.json" 2>"$dir/node-stderr"; then
    fail "$name" "chromium did not print the page: $(cat "$dir/node-stderr")"
    return
  fi
  local pages
  pages=$(pdfinfo "$dir/report.pdf" | awk '/^Pages:/ { print $2 }')
  # The layout, in mm.
  local verdict
  verdict=$(node -e '
    const m = JSON.parse(require("fs").readFileSync(process.argv[1], "utf8"));
    const out = [];
    const sheetWidth = 186, sheetHeight = 265 - 20;  // content less a heading
    if (m.scrollWidth > Math.ceil(m.contentWidth)) out.push(`content ${m.scrollWidth} px wide, the sheet holds ${m.contentWidth.toFixed(0)}`);
    for (const f of m.figures) {
      if (f.smallestText < 2.5) out.push(`"${f.text}" in ${f.label} prints ${f.smallestText.toFixed(2)} mm high`);
      if (f.left < -0.01 || f.right > sheetWidth + 0.01) out.push(`${f.label} spans ${f.left.toFixed(1)} to ${f.right.toFixed(1)} mm`);
      if (f.height > sheetHeight) out.push(`${f.label} is ${f.height.toFixed(0)} mm high`);
    }
    console.log(out.length ? "BAD " + out.join("; ") :
      `${m.figures.length} drawings, smallest text ${m.smallestText.toFixed(2)} mm, largest ` +
      m.figures.map((f) => `${f.width.toFixed(0)}x${f.height.toFixed(0)}`).sort((a, b) => eval(b.replace("x", "*")) - eval(a.replace("x", "*")))[0] + " mm");
  ' "$dir/measures.json")
  case $verdict in BAD*) fail "$name" "${verdict#BAD }" ;; esac

  # Every sheet names itself.
  local title folder version page text
  # The first title's first word, as the sheet shows it (UTF-8).
  title=$(grep -m1 -aE "^'" "$dir/input.dat" | sed "s/^'//; s/'.*//" | iconv -f CP932 -t UTF-8 | awk '{ print $1 }')
  folder=$(cd "$dir" && pwd -P)
  version=$("$report_exe" --version | awk '{ print $2 }')
  for page in $(seq 1 "$pages"); do
    # Without blanks and line ends: a margin box may wrap a long folder.
    text=$(pdftotext -f "$page" -l "$page" "$dir/report.pdf" - | tr -d ' \n')
    for want in "$title" "$folder/input.dat" "planeframe-report $version" "$page / $pages" "$EXPECT_LOAD_CASE"; do
      [[ $text == *"${want// /}"* ]] || fail "$name" "sheet $page of $pages does not say \"$want\""
    done
  done
  [ "$failures" -eq "$failed_before" ] && echo "ok $name: $pages sheets; $verdict"
}

EXPECT_LOAD_CASE="load case" check_case two-bay-frame "$source_dir/tests/report_golden/two-bay-frame/input.dat"
# The five result drawings of the two-bay frame, two to a sheet.
sheets_with_drawings=0
for page in $(seq 1 "$(pdfinfo "$work/two-bay-frame/report.pdf" 2>/dev/null | awk '/^Pages:/ { print $2 }')"); do
  if pdftotext -f "$page" -l "$page" "$work/two-bay-frame/report.pdf" - |
      grep -qE '^(Deformed shape|Bending moment|Shear force|Axial force)'; then
    sheets_with_drawings=$((sheets_with_drawings + 1))
  fi
done
[ "$sheets_with_drawings" -le 2 ] ||
  fail two-bay-frame "the deformed shape and the M, V and N diagrams take $sheets_with_drawings sheets, not 2"
EXPECT_LOAD_CASE="load case" check_case twelve-storey "$source_dir/tests/report_golden/twelve-storey/input.dat"
EXPECT_LOAD_CASE="load case" check_case tied-arch "$source_dir/tests/report_golden/tied-arch-every-value/input.dat"
EXPECT_LOAD_CASE="荷重ケース" check_case japanese-in-kilonewtons \
  "$source_dir/tests/report_golden/japanese-in-kilonewtons/input.dat" --lang ja --units kN

if [ "$failures" -ne 0 ]; then
  echo "$failures failure(s)"
  exit 1
fi
echo "every sheet prints readably and names itself"
