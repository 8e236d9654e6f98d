#!/usr/bin/env bash
# Packs the Windows download from the executables of `make windows`:
#
#   planeframe-<version>-windows.zip
#     planeframe.exe, ...     every <name>-i686.exe of bin/, as <name>.exe:
#                             32-bit, runs on every Windows
#     x64\planeframe.exe, ... every <name>-x86_64.exe, as <name>.exe
#     examples\<example>\     input.dat and output.dat of each example
#     README.txt, LICENSE.txt CR LF text
#     planeframe-workbench.html the workbench page, when `make web` built it
#
#   windows_zip.sh <windows build folder>   (zip written into that folder)
set -euo pipefail
cd "$(dirname "$0")/.."
build=$1

header=$build/i686/generated/planeframe_version.h
version=$(sed -n 's/^#define PLANEFRAME_VERSION "\(.*\)"$/\1/p' "$header")
[ -n "$version" ] || { echo "windows_zip: no version in $header"; exit 1; }

stage=$build/zip
zip=$PWD/$build/planeframe-$version-windows.zip
rm -rf "$stage" "$zip"
mkdir -p "$stage/x64"

programs=0
for exe in "$build"/bin/*-i686.exe; do
  [ -e "$exe" ] || continue
  cp "$exe" "$stage/$(basename "$exe" -i686.exe).exe"
  programs=$((programs + 1))
done
for exe in "$build"/bin/*-x86_64.exe; do
  [ -e "$exe" ] || continue
  cp "$exe" "$stage/x64/$(basename "$exe" -x86_64.exe).exe"
done
[ -f "$stage/planeframe.exe" ] && [ -f "$stage/x64/planeframe.exe" ] \
  || { echo "windows_zip: $build/bin lacks planeframe-i686.exe or planeframe-x86_64.exe"; exit 1; }

cp -R examples "$stage/examples"
workbench=${PLANEFRAME_WORKBENCH_PAGE:-build-web/planeframe-workbench.html}
if [ -f "$workbench" ]; then
  cp "$workbench" "$stage/planeframe-workbench.html"
else
  echo "windows_zip: no $workbench (make web): the zip carries no workbench page"
fi
to_crlf() { sed -e 's/\r$//' -e 's/$/\r/' "$1" > "$2"; }
to_crlf README.md "$stage/README.txt"
to_crlf LICENSE "$stage/LICENSE.txt"

# The files in a fixed order, without separate folder entries.
(cd "$stage" && find . -type f | LC_ALL=C sort | sed 's|^\./||' > ../zip-files \
  && cmake -E tar cf "$zip" --format=zip --files-from=../zip-files)
echo "windows_zip: $zip ($programs program(s), version $version)"
