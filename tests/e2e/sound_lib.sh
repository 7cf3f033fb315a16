# Helpers for sound checks: a private PulseAudio with a null sink, a recording of what it plays, press timing.
# Source it after lib.sh and call e2e_start_xvfb first (its temporary folder holds the server and the recordings).
# e2e_sound_require_tools; e2e_sound_start_pulse; e2e_sound_record_start NAME; ... e2e_sound_drive NAME N INTERVAL;
# e2e_sound_record_stop; e2e_sound_analyse NAME [LIMIT_MS]. Cleanup is automatic.

E2E_SOUND_HERE=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
E2E_PULSE_PID=""
E2E_KEEPALIVE_PID=""
E2E_PAREC_PID=""

# Exits with 77 (skipped) when a tool the sound checks need is missing.
e2e_sound_require_tools() {
  local t
  for t in pulseaudio pactl parec paplay python3; do
    command -v "$t" >/dev/null 2>&1 || { e2e_log "SKIP: $t not installed"; exit 77; }
  done
}

e2e_sound_cleanup() {
  local pid
  for pid in "$E2E_PAREC_PID" "$E2E_KEEPALIVE_PID" "$E2E_PULSE_PID"; do
    if [ -n "$pid" ] && kill -0 "$pid" 2>/dev/null; then
      kill "$pid" 2>/dev/null || true
      wait "$pid" 2>/dev/null || true
    fi
  done
  E2E_PAREC_PID=""
  E2E_KEEPALIVE_PID=""
  E2E_PULSE_PID=""
  e2e_cleanup
}

# A PulseAudio of our own: no configuration files, one null sink, the native protocol on a socket in the test's
# folder; PULSE_SERVER sends every client there. Root may run it as a per-user server: it only warns.
e2e_sound_start_pulse() {
  trap e2e_sound_cleanup EXIT
  local dir="$E2E_TMP/pulse"
  mkdir -p "$dir/home" "$dir/runtime" "$dir/state"
  chmod 700 "$dir/runtime"
  HOME="$dir/home" PULSE_RUNTIME_PATH="$dir/runtime" PULSE_STATE_PATH="$dir/state" \
    pulseaudio -n --daemonize=no --exit-idle-time=-1 --use-pid-file=no --log-target=stderr \
      -L "module-null-sink sink_name=morvo_null rate=44100 channels=2" \
      -L "module-native-protocol-unix auth-anonymous=1 socket=$dir/native" \
      >"$dir/log" 2>&1 &
  E2E_PULSE_PID=$!
  export PULSE_SERVER="unix:$dir/native"
  export PULSE_SINK=morvo_null
  local i
  for i in $(seq 1 100); do
    if pactl info >/dev/null 2>&1; then
      # An idle null sink does not keep time: its recording skips and the first sound after a pause can be
      # lost. A stream of silence keeps it running, so the recording is one clock with the wall.
      pacat --raw --format=s16le --rate=44100 --channels=2 --latency-msec=10 </dev/zero \
        >"$dir/keepalive.log" 2>&1 &
      E2E_KEEPALIVE_PID=$!
      e2e_log "PulseAudio with a null sink at $PULSE_SERVER"
      return 0
    fi
    kill -0 "$E2E_PULSE_PID" 2>/dev/null || break
    sleep 0.1
  done
  cat "$dir/log" >&2
  e2e_fail "PulseAudio did not start"
}

# Records the null sink's monitor into $E2E_TMP/NAME.raw (16-bit stereo 44.1 kHz).
e2e_sound_record_start() {
  local name=$1
  parec --device=morvo_null.monitor --raw --format=s16le --rate=44100 --channels=2 --latency-msec=10 \
    >"$E2E_TMP/$name.raw" 2>"$E2E_TMP/$name.parec.log" &
  E2E_PAREC_PID=$!
  # The first recording after the server starts can take a second to deliver anything; sounds before that are
  # lost, so wait for 100 ms of data.
  local i
  for i in $(seq 1 100); do
    kill -0 "$E2E_PAREC_PID" 2>/dev/null || { cat "$E2E_TMP/$name.parec.log" >&2; e2e_fail "parec ended"; }
    [ "$(stat -c %s "$E2E_TMP/$name.raw" 2>/dev/null || echo 0)" -lt 17640 ] || return 0
    sleep 0.1
  done
  e2e_fail "parec recorded nothing within 10 s"
}

e2e_sound_record_stop() {
  [ -n "$E2E_PAREC_PID" ] || return 0
  kill "$E2E_PAREC_PID" 2>/dev/null || true
  wait "$E2E_PAREC_PID" 2>/dev/null || true
  E2E_PAREC_PID=""
}

# e2e_sound_drive NAME COUNT INTERVAL [--paplay STEP.wav CLEAR.wav]: the reference click, then COUNT Right presses
# to the focused window (or paplay runs instead), INTERVAL seconds apart; the times go to $E2E_TMP/NAME.json.
e2e_sound_drive() {
  local name=$1 count=$2 interval=$3
  shift 3
  [ -f "$E2E_TMP/click.wav" ] || python3 "$E2E_SOUND_HERE/sound_check.py" click "$E2E_TMP/click.wav"
  python3 "$E2E_SOUND_HERE/sound_check.py" drive "$E2E_TMP/$name.json" "$E2E_TMP/click.wav" "$count" "$interval" "$@" \
    || e2e_fail "driving the presses failed"
}

# e2e_sound_analyse NAME [LIMIT_MS]: one line per press; with a limit, fails unless all are heard in time and
# the last press brings the clear sound.
e2e_sound_analyse() {
  local name=$1
  shift
  if [ $# -gt 0 ]; then
    python3 "$E2E_SOUND_HERE/sound_check.py" analyse "$E2E_TMP/$name.raw" "$E2E_TMP/$name.json" --limit-ms "$1"
  else
    python3 "$E2E_SOUND_HERE/sound_check.py" analyse "$E2E_TMP/$name.raw" "$E2E_TMP/$name.json"
  fi
}
