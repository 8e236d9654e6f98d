#!/usr/bin/env bash
# The workbench page in a real browser (headless chromium through
# playwright-core), as a user would use it: web/test/workbench.test.mjs, or
# the test file of web/test named.
# Usage: run_workbench_tests.sh PAGE SOURCE_DIR [TEST_FILE]
# Exit status 77 (skipped), with the reason, when the page, chromium or
# playwright-core (npm ci in web/) is missing.
set -uo pipefail
page=$1
source_dir=$2
test_file=${3:-workbench.test.mjs}
if [ ! -f "$page" ]; then
  echo "SKIPPED: $page is not built (make web)"
  exit 77
fi
chromium_exe=${PLANEFRAME_CHROMIUM:-/usr/bin/chromium}
if [ ! -x "$chromium_exe" ]; then
  echo "SKIPPED: chromium is not installed (apt-get install chromium fonts-vlgothic)"
  exit 77
fi
if [ ! -d "$source_dir/web/node_modules/playwright-core" ]; then
  echo "SKIPPED: playwright-core is not installed (cd web && npm ci)"
  exit 77
fi
cd "$source_dir/web" || exit 1
PLANEFRAME_WORKBENCH_PAGE=$page PLANEFRAME_SOURCE_DIR=$source_dir \
  exec node --test --test-concurrency=1 "test/$test_file"
