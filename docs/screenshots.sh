#!/usr/bin/env bash
# Takes the README's screenshots from the real game under a private Xvfb: the title screen and a board.
# Usage: docs/screenshots.sh BUILD_DIR   (for example build-release, after scripts/run.sh built it)
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
build=$(cd "${1:?build folder}" && pwd)
source "$top/tests/e2e/lib.sh"

e2e_require_tools
e2e_start_xvfb
e2e_start_app "$build/app/morvo"
wid=$(e2e_wait_window "モルヴォのお仕事")
sleep 0.5
e2e_im import -window "$wid" "$top/docs/title.png"

# A copy of the sample file, so no clear record is left beside the shipped one.
work=$(mktemp -d)
cp "$top/stages/morvo.dat" "$work/morvo.dat"
e2e_open_file "$wid" "$work/morvo.dat"
e2e_dismiss_box "$wid" >/dev/null
e2e_focus "$wid"
# Stage 37 is one of the larger rooms; Insert steps forward one stage per press.
for _ in $(seq 36); do e2e_keys Insert; done
sleep 0.5
e2e_keys Left Up
sleep 0.5
e2e_im import -window "$wid" "$top/docs/board.png"
e2e_keys alt+f x
e2e_wait_app_exit
rm -rf "$work"
