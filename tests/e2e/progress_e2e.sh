#!/usr/bin/env bash
# End-to-end test of progress kept wherever the stage file lives: a normal user opens a stage file in a folder they
# cannot write, clears stage 1 by real key presses, quits, starts the game again, opens the same file, and the stage
# list shows stage 1 as CLEAR; the record is in the player's data folder, nothing was written beside the file.
# Usage: progress_e2e.sh PATH/TO/morvo OUTPUT_DIR
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
# shellcheck source=lib.sh
. "$here/lib.sh"
# shellcheck source=play_steps.sh
. "$here/play_steps.sh"

exe=${1:?path of the morvo executable}
out=${2:?folder for screenshots}
mkdir -p "$out"
title="モルヴォのお仕事"

e2e_require_tools
command -v python3 >/dev/null 2>&1 || { e2e_log "SKIP: python3 not installed"; exit 77; }
e2e_start_xvfb

# The stage file in a folder the player cannot write to: owned by root when we are root (the player is then
# nobody), or made read-only when we are an ordinary user already.
chmod 755 "$E2E_TMP"
shared="$E2E_TMP/shared stages"
mkdir -p "$shared"
cp "$here/play_fixture.dat" "$shared/stages.dat"
chmod 644 "$shared/stages.dat"
home="$E2E_TMP/player"
mkdir -p "$home/runtime"
if [ "$(id -u)" -eq 0 ]; then
  command -v setpriv >/dev/null 2>&1 || { e2e_log "SKIP: setpriv not installed"; exit 77; }
  chown -R 65534:65534 "$home"
  E2E_APP_PREFIX=(setpriv --reuid=65534 --regid=65534 --clear-groups)
else
  chmod 555 "$shared"
  E2E_APP_PREFIX=()
fi
chmod 700 "$home/runtime"
export HOME="$home" XDG_DATA_HOME="$home/data" XDG_RUNTIME_DIR="$home/runtime"
# The app's own log stays writable for the player.
touch "$E2E_TMP/app.log" && chmod 666 "$E2E_TMP/app.log"

# First run: open, clear stage 1, quit.
e2e_start_app "$exe"
wid=$(e2e_wait_window "$title")
e2e_play_open "$wid" "$shared/stages.dat"
e2e_play_keys "$wid" Right Right Right
e2e_play_wait_caption "$wid" "$title - STAGE : 1"
sleep 0.5
if xdotool search --onlyvisible --name '^morvo$' >/dev/null 2>&1; then
  e2e_screenshot "$out/e2e-progress-error.png"
  e2e_fail "a message box came up at the clear"
fi
e2e_focus "$wid"
e2e_keys alt+f x
e2e_wait_app_exit 10
[ ! -e "$shared/stages.stg" ] || e2e_fail "a record was written into the read-only folder"
record=$(find "$home/data" -name stages.stg -type f | head -1)
[ -n "$record" ] || e2e_fail "no record in the player's data folder"
e2e_play_check_record "$record" 0
e2e_log "record kept at $record"

# Second run: the record is found (no notice), and the stage list shows stage 1 cleared and stage 2 not.
e2e_start_app "$exe"
wid=$(e2e_wait_window "$title")
e2e_open_file "$wid" "$shared/stages.dat"
e2e_play_wait_caption "$wid" "$title - STAGE : 1"
sleep 0.5
if [ "$(xdotool search --onlyvisible --name '.' 2>/dev/null | grep -vcx "$wid")" -gt 0 ]; then
  e2e_fail "a box came up on opening the file again: its record was not found"
fi
e2e_focus "$wid"
e2e_keys alt+g
e2e_keys s
dlg=$(e2e_wait_window "ステージの選択" 10)
sleep 0.5
shot="$out/e2e-progress-list.png"
e2e_screenshot "$shot"
read -r dx dy dw dh < <(xwininfo -id "$dlg" | awk '/Absolute upper-left X/ {x=$4} /Absolute upper-left Y/ {y=$4}
  /^ *Width:/ {w=$2} /^ *Height:/ {h=$2} END {print x, y, w, h}')
e2e_im convert "$shot" -crop "${dw}x${dh}+${dx}+${dy}" +repage -colorspace Gray -depth 8 "$E2E_TMP/list.pgm"
# The dialog is laid out in dialog units: 172 x 213 of them; the list starts at (8, 44), its STATUS column after
# the 50-pixel STAGE column. Each text line in that column is a band of ink: the heading, then one per row.
# "CLEAR" stands as tall as letters do; "---" is a thin stroke.
python3 - "$E2E_TMP/list.pgm" "$dw" "$dh" <<'PY' || e2e_fail "the stage list does not show stage 1 as CLEAR and stage 2 as ---"
import sys
from collections import Counter
path, width, height = sys.argv[1], int(sys.argv[2]), int(sys.argv[3])
data = open(path, 'rb').read()
parts = data.split(maxsplit=4)
assert parts[0] == b'P5'
w, h = int(parts[1]), int(parts[2])
pixels = parts[4]
left = round(8 * width / 172) + 50 + 2
right = min(left + 76, w)
top = round(44 * height / 213)
column = [[pixels[y * w + x] for x in range(left, right)] for y in range(top, h)]
background = Counter(p for row in column for p in row).most_common(1)[0][0]
ink = [sum(1 for p in row if abs(p - background) > 80) for row in column]
bands, start = [], None
for y, n in enumerate(ink + [0]):
    if n and start is None:
        start = y
    elif not n and start is not None:
        bands.append((start, y - start, max(ink[start:y])))
        start = None
# A rule across the whole column is the heading's edge, not text.
bands = [b for b in bands if b[2] < 0.8 * (right - left)]
print('bands (top, height, widest ink):', bands[:4], file=sys.stderr)
if len(bands) < 3:
    sys.exit(1)
heading, first, second = bands[0], bands[1], bands[2]
sys.exit(0 if first[1] >= 5 and second[1] <= 3 else 1)
PY
e2e_log "stage list: stage 1 CLEAR, stage 2 ---"
e2e_focus "$dlg"
e2e_keys Escape
e2e_wait_window_gone "$dlg"
e2e_focus "$wid"
e2e_keys alt+f x
e2e_wait_app_exit 10
e2e_log "PASS"
