#!/usr/bin/env bash
# Runs one pytest file against the package as built.
#
#   run_pytest.sh <python> <folder holding the built package> <test file>
#
# Exit status 77 (skipped) when that Python lacks pytest or numpy.
set -u
python=$1
package_dir=$2
test_file=$3
if ! "$python" -c "import pytest, numpy" 2>/dev/null; then
  echo "skipped: $python has no pytest or numpy (Debian: python3-pytest python3-numpy)"
  exit 77
fi
PYTHONPATH="$package_dir${PYTHONPATH:+:$PYTHONPATH}" PYTHONDONTWRITEBYTECODE=1 \
  exec "$python" -m pytest -q -p no:cacheprovider "$test_file"
