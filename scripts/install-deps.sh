#!/usr/bin/env bash
# Installs the Debian 12 packages a task needs; does nothing when all are present.
# Usage: install-deps.sh [--package | --test]
#   (none)     building and playing the game
#   --package  also building the Debian package
#   --test     also the test tools, and checking the package
set -euo pipefail

packages=(
  g++ cmake ninja-build pkg-config
  qt6-base-dev qt6-translations-l10n libsdl2-dev
  fonts-ipafont-gothic fonts-dejavu-core fonts-dejavu-extra
)
package_tools=(dpkg-dev file)
test_tools=(
  libgtest-dev libgmock-dev libbenchmark-dev qt6-multimedia-dev
  xvfb xauth xdotool x11-utils imagemagick pulseaudio pulseaudio-utils
  libx11-dev libxext-dev libxtst-dev
  python3
  lintian desktop-file-utils appstream man-db
)

case "${1:-}" in
  "") ;;
  --package) packages+=("${package_tools[@]}") ;;
  --test) packages+=("${package_tools[@]}" "${test_tools[@]}") ;;
  *) echo "usage: $0 [--package | --test]" >&2; exit 2 ;;
esac

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -gt 0 ]; then
  SUDO=""
  if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi
  echo "Installing: ${missing[*]}"
  $SUDO apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y --no-install-recommends "${missing[@]}"
fi
