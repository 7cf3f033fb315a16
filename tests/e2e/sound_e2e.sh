#!/usr/bin/env bash
# End-to-end test of the sounds: the real program plays into a private PulseAudio's null sink while six real
# arrow presses clear a stage; every press must be heard within 150 ms, the last one as the clear sound.
# Usage: sound_e2e.sh PATH/TO/morvo OUTPUT_DIR
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
# shellcheck source=lib.sh
. "$here/lib.sh"
# shellcheck source=play_steps.sh
. "$here/play_steps.sh"
# shellcheck source=sound_lib.sh
. "$here/sound_lib.sh"

exe=${1:?path of the morvo executable}
out=${2:?folder for the recording and its analysis}
mkdir -p "$out"
# Generous against the 30 ms the benchmark holds the game to: a sanitizer build on a loaded machine still passes,
# a sound seconds late or missing does not.
limit_ms=150
# Far enough apart for the key latch and auto-repeat filter, and for each step sound to end before the next.
interval=0.8

e2e_require_tools
e2e_sound_require_tools
e2e_start_xvfb
e2e_sound_start_pulse

# Stages 1 to 3 of the fixture are alike: five steps right, then a push onto the goal that clears the stage.
dat="$E2E_TMP/sound dir/stages.dat"
mkdir -p "$(dirname "$dat")"
cp "$here/sound_fixture.dat" "$dat"

e2e_start_app "$exe"
wid=$(e2e_wait_window "モルヴォのお仕事")
e2e_play_open "$wid" "$dat"

# A machine too busy to keep the reference clicks in step, or a sound late on it, gets another try on the next
# stage; a sound missing or the wrong sound fails at once, and so does one late three times running.
attempts=3
cleared=()
for stage in $(seq 1 "$attempts"); do
  e2e_focus "$wid"
  e2e_sound_record_start "stage$stage"
  e2e_sound_drive "stage$stage" 6 "$interval"
  e2e_sound_record_stop
  e2e_play_wait_caption "$wid" "モルヴォのお仕事 - STAGE : $stage"
  cleared+=($((stage - 1)))
  e2e_play_check_record "${dat%.dat}.stg" "${cleared[@]}"
  rc=0
  e2e_sound_analyse "stage$stage" "$limit_ms" | tee "$out/e2e-sound.txt" || rc=${PIPESTATUS[0]}
  { [ "$rc" -eq 3 ] || [ "$rc" -eq 4 ]; } && [ "$stage" -lt "$attempts" ] || break
  e2e_log "no clean measurement (status $rc): measuring again on stage $((stage + 1))"
  e2e_play_keys "$wid" Return
  e2e_play_wait_caption "$wid" "モルヴォのお仕事 - STAGE : $((stage + 1))"
done
if [ "$rc" -ne 0 ]; then
  cp "$E2E_TMP/stage$stage.raw" "$out/e2e-sound.raw" 2>/dev/null || true
  cat "$E2E_TMP/app.log" >&2
  e2e_fail "the sounds did not follow the presses (recording kept in $out/e2e-sound.raw, 16-bit stereo 44.1 kHz)"
fi

e2e_focus "$wid"
e2e_keys alt+f x
e2e_wait_app_exit 10
e2e_log "PASS"
