# Sourced by the CI scripts: install_missing PACKAGE... installs the Debian
# packages that are not installed yet, with one apt-get update at most,
# waiting up to five minutes for another apt or dpkg run to finish.
install_missing() {
  local need=() sudo_cmd=""
  for package in "$@"; do
    dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "ok installed" || need+=("$package")
  done
  [ ${#need[@]} -eq 0 ] && return 0
  [ "$(id -u)" -eq 0 ] || sudo_cmd="sudo"
  if [ -z "${PLANEFRAME_APT_UPDATED:-}" ]; then
    $sudo_cmd apt-get -o DPkg::Lock::Timeout=300 update -qq
    PLANEFRAME_APT_UPDATED=1
  fi
  DEBIAN_FRONTEND=noninteractive $sudo_cmd apt-get -o DPkg::Lock::Timeout=300 install -y -qq "${need[@]}"
}

# install_npm_packages FOLDER: the npm packages of FOLDER's package-lock.json
# (exact versions), without scripts' network look-ups beyond the registry.
install_npm_packages() {
  (cd "$1" && npm ci --no-audit --no-fund --loglevel=error)
}
