#!/usr/bin/env bash
# Builds the game in Release in build-package/ and its Debian package with CPack; prints the package's path last.
# Install it with: sudo apt install ./<that path>
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh --package >&2
build=build-package
# Debian's hardening and reproducibility flags, as a Debian build would use them.
export DEB_BUILD_MAINT_OPTIONS=hardening=+all
cxxflags="$(dpkg-buildflags --get CPPFLAGS) $(dpkg-buildflags --get CXXFLAGS)"
ldflags=$(dpkg-buildflags --get LDFLAGS)
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX=/usr \
  -DMORVO_TESTS=OFF -DMORVO_BENCH=OFF -DMORVO_SANITIZE=OFF -DMORVO_SOURCE_STAGES=OFF \
  -DCMAKE_CXX_FLAGS="$cxxflags" -DCMAKE_EXE_LINKER_FLAGS="$ldflags" >&2
cmake --build "$build" -j"$(nproc)" >&2
rm -f "$build"/morvo_*.deb
(cd "$build" && cpack -G DEB) >&2
debs=("$build"/morvo_*.deb)
[ ${#debs[@]} -eq 1 ] && [ -f "${debs[0]}" ] || { echo "package.sh: CPack made no single package" >&2; exit 1; }
realpath "${debs[0]}"
