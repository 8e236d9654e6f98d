#!/usr/bin/env bash
# The Debian packages that building and testing planeframe need. Installs
# the missing ones when it may (as root, or with password-less sudo);
# otherwise shows the one apt-get line to run and fails. Off Debian it
# does nothing and leaves the word to CMake.
set -euo pipefail
cd "$(dirname "$0")/.."

# groff-base renders the man pages in their test; nlohmann-json3-dev lets
# the report program build; python3-jsonschema checks the model files
# against their schema. The Python module builds against Debian's python3
# with pybind11, and its tests (pytest) use numpy, dask.distributed and
# pandas (which the module itself does not need).
packages=(cmake g++ make libgtest-dev nlohmann-json3-dev libeigen3-dev groff-base python3-jsonschema
          python3-dev pybind11-dev python3-numpy python3-pytest python3-setuptools python3-pip
          python3-venv python3-distributed python3-pandas)
# Named on the command line: those packages instead (`make web`, `make test-web`).
[ $# -eq 0 ] || packages=("$@")

command -v dpkg-query >/dev/null 2>&1 || exit 0
missing=()
for package in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "ok installed" || missing+=("$package")
done
[ ${#missing[@]} -eq 0 ] && exit 0

if [ "$(id -u)" -eq 0 ] || sudo -n true 2>/dev/null; then
  echo "Installing the missing build and test packages: ${missing[*]}"
  . .ci/install.sh
  install_missing "${missing[@]}"
else
  echo "Building and testing planeframe needs Debian packages that are missing. Install them with:"
  echo "  sudo apt-get install ${missing[*]}"
  exit 1
fi
