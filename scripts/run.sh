#!/usr/bin/env bash
# Builds the game in release mode and starts it; installs only what building and playing need.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
cmake -S . -B build-release -G Ninja -DCMAKE_BUILD_TYPE=Release -DMORVO_TESTS=OFF >/dev/null
cmake --build build-release -j"$(nproc)"
exec build-release/app/morvo "$@"
