#!/usr/bin/env bash
# Builds everything with AddressSanitizer and UndefinedBehaviorSanitizer and runs every test, then builds the
# Debian package once in Release and checks it.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh --test
cmake -S . -B build-test -G Ninja -DCMAKE_BUILD_TYPE=Debug -DMORVO_SANITIZE=ON -DMORVO_TESTS=ON -DMORVO_BENCH=ON >/dev/null
cmake --build build-test -j"$(nproc)"
export ASAN_OPTIONS="${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=1}"
export UBSAN_OPTIONS="${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}"
ctest --test-dir build-test --output-on-failure -j"$(nproc)" "$@"
# The package: without the sanitizers' options, which are for the test build only.
deb=$(env -u ASAN_OPTIONS -u UBSAN_OPTIONS scripts/package.sh | tail -n 1)
env -u ASAN_OPTIONS -u UBSAN_OPTIONS scripts/check-package.sh "$deb"
