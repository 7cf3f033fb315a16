#!/usr/bin/env bash
# End-to-end test of play under a private Xvfb: open a stage file through the real Open dialog, solve stage 1
# by real arrow presses, check the caption, the clear record file and the open chest on screen, Enter to stage 2.
# Usage: play_e2e.sh PATH/TO/morvo OUTPUT_DIR SOURCE_DIR
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
# shellcheck source=lib.sh
. "$here/lib.sh"
# shellcheck source=play_steps.sh
. "$here/play_steps.sh"
# shellcheck source=select_steps.sh
. "$here/select_steps.sh"

exe=${1:?path of the morvo executable}
out=${2:?folder for screenshots}
src=${3:?source folder}
mkdir -p "$out"
title="モルヴォのお仕事"
sheet="$src/res/sprites.bmp"
# Stage 1 of both candidates is one corridor: player, floor, box, floor, goal. Three steps right solve it.
stage1=$'#######\r\n#P + .#\r\n#######\r\n'
goal_col=5
goal_row=1
# The chest tiles of the sprite sheet: lit (on a goal, in play) and open (on a goal, cleared).
lit_chest="96 64"
open_chest="0 96"

e2e_require_tools
command -v python3 >/dev/null 2>&1 || { e2e_log "SKIP: python3 not installed"; exit 77; }
e2e_start_xvfb

# A copy in a folder of its own, so that its clear record is made there, never beside the shipped file.
mkdir -p "$E2E_TMP/play dir.v1"
dat="$E2E_TMP/play dir.v1/stages.dat"
stg="$E2E_TMP/play dir.v1/stages.stg"
sample="$src/stages/morvo.dat"
if [ -f "$sample" ] && python3 - "$sample" "$stage1" <<'PY'
import sys
data = open(sys.argv[1], 'rb').read()
start = data.index(b'E') + 3
rows = data[data.index(b'\n', start) + 1:]
sys.exit(0 if rows.startswith(sys.argv[2].encode()) and data.count(b'E') >= 3 else 1)
PY
then
  cp "$sample" "$dat"
  e2e_log "playing a copy of stages/morvo.dat"
else
  cp "$here/play_fixture.dat" "$dat"
  e2e_log "stages/morvo.dat missing or its stage 1 changed: playing the test's own fixture"
fi

e2e_start_app "$exe"
wid=$(e2e_wait_window "$title")
e2e_play_open "$wid" "$dat"
[ ! -e "$stg" ] || e2e_fail "a clear record was written before any clear"

# Two steps: the box is one square from its goal, nothing is cleared yet.
e2e_play_keys "$wid" Right Right
[ ! -e "$stg" ] || e2e_fail "a clear record was written before the clear"
# The last push.
e2e_play_keys "$wid" Right
e2e_play_check_record "$stg" 0
e2e_play_wait_caption "$wid" "$title - STAGE : 1"

# The cleared board: the chest on the goal is drawn open.
sleep 0.3
shot="$out/e2e-play-cleared.png"
e2e_screenshot "$shot"
read -r cx cy < <(e2e_play_client_origin "$wid" 320)
tx=$((cx + 32 + 32 * goal_col))
ty=$((cy + 32 + 32 * goal_row))
# shellcheck disable=SC2086
e2e_play_check_tile "$shot" "$tx" "$ty" "$sheet" $open_chest || e2e_fail "no open chest at the goal ($tx, $ty)"
# shellcheck disable=SC2086
if e2e_play_check_tile "$shot" "$tx" "$ty" "$sheet" $lit_chest; then e2e_fail "the chest on the goal is not open"; fi
e2e_log "open chest on the goal"

# The arrows do nothing now; Enter goes on to stage 2 and the record stays as written.
e2e_play_keys "$wid" Left
e2e_play_keys "$wid" Return
e2e_play_wait_caption "$wid" "$title - STAGE : 2"
e2e_play_check_record "$stg" 0
e2e_screenshot "$out/e2e-play-stage2.png"

# Game > Select stage back to stage 1 by keys; entering it changes nothing in the record.
e2e_select_stage "$wid" 1 "$out"
e2e_play_check_record "$stg" 0

e2e_focus "$wid"
e2e_keys alt+f x
e2e_wait_app_exit 10
e2e_log "PASS"
