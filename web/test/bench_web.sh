#!/usr/bin/env bash
# `make bench-web`: the workbench's times in headless chromium and its size.
# The largest frames are the benchmark's models (bench/bench_models_tool.cpp:
# 100 nodes and about 100 members of three shapes), written by a native
# build of their writer.
#
#   bench_web.sh <page> <source folder>
set -euo pipefail
page=$1
source_dir=$2
out=$(dirname "$page")/bench
mkdir -p "$out"
core_sources=$(sed -n '/^set(PLANEFRAME_CORE_SOURCES/,/)/p' "$source_dir/CMakeLists.txt" \
  | grep -o 'src/[a-z_/]*\.cpp' | sed "s|^|$source_dir/|")
if [ ! -x "$out/bench_models" ] || [ "$source_dir/bench/bench_models_tool.cpp" -nt "$out/bench_models" ]; then
  # shellcheck disable=SC2086 # one word per source
  ${CXX:-g++} -std=c++20 -O2 -ffp-contract=off -fno-fast-math -DNDEBUG \
    -I "$source_dir/src" -I "$source_dir/tests/support" -I "$source_dir/bench" \
    "$source_dir/bench/bench_models_tool.cpp" $core_sources "$source_dir/src/textio/platform_posix.cpp" \
    -o "$out/bench_models"
fi
"$out/bench_models" write "$out/models" >/dev/null
cd "$source_dir/web"
node test/bench.mjs "$page" "$out/models" "$source_dir/examples"
