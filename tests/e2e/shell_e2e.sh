#!/usr/bin/env bash
# End-to-end test of the shell under a private Xvfb: start-up caption, window size, Japanese menu bar, File > Exit.
# Usage: shell_e2e.sh PATH/TO/morvo OUTPUT_DIR
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
# shellcheck source=lib.sh
. "$here/lib.sh"

exe=${1:?path of the morvo executable}
out=${2:?folder for screenshots}
mkdir -p "$out"
title="モルヴォのお仕事"

e2e_require_tools
e2e_start_xvfb
e2e_start_app "$exe"

wid=$(e2e_wait_window "$title")
[ "$(e2e_caption "$wid")" = "$title" ] || e2e_fail "caption is '$(e2e_caption "$wid")'"
prop=$(xprop -id "$wid" _NET_WM_NAME)
case "$prop" in *"\"$title\""*) ;; *) e2e_fail "_NET_WM_NAME is $prop" ;; esac

# The view's client area is 320 x 320 inside its 2-pixel edge; the menu bar sits above it.
read -r width height < <(e2e_window_size "$wid")
[ "$width" -eq 324 ] || e2e_fail "window width $width, expected 324"
[ "$height" -gt 324 ] || e2e_fail "window height $height leaves no room for the menu bar"
e2e_focus "$wid"
sleep 0.5
shot="$out/e2e-start.png"
e2e_screenshot "$shot"
read -r wx wy < <(xwininfo -id "$wid" | awk '/Absolute upper-left X/ {x=$4} /Absolute upper-left Y/ {y=$4} END {print x, y}')
menu_height=$((height - 324))
# The menu bar carries text: more than the two or three colours of an empty bar.
colours=$(e2e_colours "$shot" 200 "$menu_height" "$wx" "$wy")
[ "$colours" -gt 8 ] || e2e_fail "menu bar looks empty ($colours colours)"
e2e_log "menu bar: $colours colours in ${menu_height}px"

# File > Exit with real key presses: Alt+F opens the File menu, X is Exit's mnemonic.
e2e_keys alt+f
e2e_screenshot "$out/e2e-file-menu.png"
e2e_keys x
e2e_wait_app_exit 10
e2e_log "PASS"
