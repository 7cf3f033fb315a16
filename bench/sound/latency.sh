#!/usr/bin/env bash
# Sound latency: time from a real key press to the sound's onset, through a private PulseAudio with a null sink,
# for the game and for each sound path of sound_probe, with paplay's own pace beside them as the reference.
# Usage: bench/sound/latency.sh BUILD_DIR [ROUNDS] [INTERVAL_S] [SUBJECTS...]
#   BUILD_DIR holds app/morvo and bench/sound/sound_probe (a Release build with -DMORVO_BENCH=ON).
#   Subjects run in turn, round after round, so a busy moment touches them all alike. Default subjects:
#   paplay game sdl2 qaudiosink openal qsoundeffect: "game" is the game itself, the others are sound_probe's paths
#   ("sdl2" is the game's player alone; openal only when the probe was built with it).
# Needs Xvfb, xdotool, pulseaudio, pulseaudio-utils and python3. Prints one line per press, then min and median.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
src=$(cd "$here/../.." && pwd)
e2e="$src/tests/e2e"
# shellcheck source=../../tests/e2e/lib.sh
. "$e2e/lib.sh"
# shellcheck source=../../tests/e2e/play_steps.sh
. "$e2e/play_steps.sh"
# shellcheck source=../../tests/e2e/sound_lib.sh
. "$e2e/sound_lib.sh"

build=$(cd "${1:?build folder}" && pwd)
rounds=${2:-3}
interval=${3:-2.5}
shift $(($# < 3 ? $# : 3))
subjects=("$@")
if [ ${#subjects[@]} -eq 0 ]; then
  subjects=(paplay game sdl2 qaudiosink)
  if "$build/bench/sound/sound_probe" --list | grep -qw openal; then subjects+=(openal); fi
  subjects+=(qsoundeffect)
fi

e2e_require_tools
e2e_sound_require_tools
e2e_start_xvfb
e2e_sound_start_pulse
results="$E2E_TMP/results"
: >"$results"

run_subject() {
  local subject=$1 name=$2 wid
  e2e_sound_record_start "$name"
  case "$subject" in
    paplay)
      e2e_sound_drive "$name" 6 "$interval" --paplay "$src/res/step.wav" "$src/res/clear.wav"
      ;;
    game)
      cp "$e2e/sound_fixture.dat" "$E2E_TMP/$name.dat"
      e2e_start_app "$build/app/morvo"
      wid=$(e2e_wait_window "モルヴォのお仕事")
      e2e_play_open "$wid" "$E2E_TMP/$name.dat"
      e2e_focus "$wid"
      e2e_sound_drive "$name" 6 "$interval"
      ;;
    *)
      e2e_start_app "$build/bench/sound/sound_probe" "$subject"
      wid=$(e2e_wait_window "sound probe")
      e2e_focus "$wid"
      e2e_sound_drive "$name" 6 "$interval"
      ;;
  esac
  e2e_sound_record_stop
  if [ "$subject" != paplay ]; then
    kill "$E2E_APP_PID" 2>/dev/null || true
    sleep 0.5
    kill -9 "$E2E_APP_PID" 2>/dev/null || true
    wait "$E2E_APP_PID" 2>/dev/null || true
    E2E_APP_PID=""
  fi
  echo "== $subject, round $3"
  # A run whose reference clicks disagree (a busy moment) is shown and left out of the figures.
  e2e_sound_analyse "$name" | tee "$E2E_TMP/$name.txt" || true
  sed -n 's/^press [0-9]*: *\([-+0-9.]*\) ms.*/\1/p' "$E2E_TMP/$name.txt" | sed "s/^/$subject /" >>"$results"
  grep -c 'not heard' "$E2E_TMP/$name.txt" | sed "s/^/$subject missed /" >>"$results" || true
}

for round in $(seq 1 "$rounds"); do
  for subject in "${subjects[@]}"; do
    run_subject "$subject" "$subject-$round" "$round"
  done
done

echo
echo "press to onset, $rounds rounds of 6 presses $interval s apart (goal: every press within 30 ms)"
python3 - "$results" "${subjects[@]}" <<'PY'
import statistics, sys
rows = [line.split() for line in open(sys.argv[1])]
print('%-14s %6s %9s %9s %9s %7s' % ('path', 'heard', 'min ms', 'median', 'max ms', 'missed'))
for s in sys.argv[2:]:
    v = [float(r[1]) for r in rows if r[0] == s and r[1] != 'missed']
    missed = sum(int(r[2]) for r in rows if r[0] == s and r[1] == 'missed')
    if v:
        print('%-14s %6d %9.1f %9.1f %9.1f %7d' % (s, len(v), min(v), statistics.median(v), max(v), missed))
    else:
        print('%-14s %6d %9s %9s %9s %7d' % (s, 0, '-', '-', '-', missed))
PY
