#!/usr/bin/env bash
# End-to-end test of morvo's command line through the real binary: help, version and a refusal without any display,
# then a relative stage-file path opened at start under a private Xvfb, stage 1 cleared and its record beside the file.
# Usage: cmdline_e2e.sh PATH/TO/morvo VERSION
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
# shellcheck source=lib.sh
. "$here/lib.sh"
# shellcheck source=play_steps.sh
. "$here/play_steps.sh"

exe=$(cd "$(dirname "${1:?path of the morvo executable}")" && pwd)/$(basename "$1")
version=${2:?the project version}
title="モルヴォのお仕事"

# Runs morvo with no display at all; leaves its status, standard output and standard error in rc, out, err.
run_headless() {
  local o e
  o=$(mktemp) e=$(mktemp)
  rc=0
  env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM "$exe" "$@" >"$o" 2>"$e" </dev/null || rc=$?
  out=$(cat "$o") err=$(cat "$e")
  rm -f "$o" "$e"
}

run_headless --help
[ "$rc" -eq 0 ] || e2e_fail "--help ended with $rc: $err"
case "$out" in "Usage: morvo [OPTION]... [FILE]"*) ;; *) e2e_fail "--help printed: $out" ;; esac
[ -z "$err" ] || e2e_fail "--help wrote to stderr: $err"

run_headless --version
[ "$rc" -eq 0 ] || e2e_fail "--version ended with $rc"
[ "$out" = "morvo $version" ] || e2e_fail "--version printed '$out', expected 'morvo $version'"

run_headless --no-such-option stages.dat
[ "$rc" -eq 2 ] || e2e_fail "an unknown option ended with $rc, expected 2"
[ -z "$out" ] || e2e_fail "an unknown option wrote to stdout: $out"
[ "$(printf '%s\n' "$err" | wc -l)" -eq 1 ] || e2e_fail "an unknown option wrote more than one line: $err"
case "$err" in "morvo: unknown option '--no-such-option'"*) ;; *) e2e_fail "refusal reads: $err" ;; esac
e2e_log "help, version and refusal: PASS"

e2e_require_tools
command -v python3 >/dev/null 2>&1 || { e2e_log "SKIP: python3 not installed"; exit 77; }
e2e_start_xvfb
mkdir -p "$E2E_TMP/cwd"
cp "$here/play_fixture.dat" "$E2E_TMP/cwd/fixture.dat"
# Started inside the folder with a relative name: the record must land beside the file all the same.
cd "$E2E_TMP/cwd"
e2e_start_app "$exe" fixture.dat
wid=$(e2e_wait_window "$title")
caption=$(e2e_dismiss_box "$wid")
[ "$caption" = "morvo" ] || e2e_fail "the box at start is '$caption', expected the record notice"
e2e_play_wait_caption "$wid" "$title - STAGE : 1"
[ ! -e fixture.stg ] || e2e_fail "a clear record was written before any clear"
e2e_play_keys "$wid" Right Right Right
e2e_play_check_record "$E2E_TMP/cwd/fixture.stg" 0
e2e_focus "$wid"
e2e_keys alt+f x
e2e_wait_app_exit 10
e2e_log "PASS"
