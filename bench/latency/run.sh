#!/usr/bin/env bash
# Key press to changed pixels, end to end: the game on boards of four sizes and a bare Qt window of each size,
# side by side on one private Xvfb screen, measured in turn by morvo_key_latency (XTest + XShm).
# Usage: bench/latency/run.sh BUILD_DIR [ROUNDS]     (a Release build with -DMORVO_BENCH=ON)
# LATENCY_VERBOSE=1 prints every press; LATENCY_SETTLE_MS waits that long after each focus change instead of 40 ms;
# LATENCY_SHOT=FILE.png saves the screen as it is before the measurement.
set -euo pipefail

build=${1:?usage: $0 BUILD_DIR [ROUNDS]}
rounds=${2:-40}
game="$build/app/morvo"
probe="$build/bench/latency/morvo_key_latency"
bare="$build/bench/latency/bench_bare_window"
for exe in "$game" "$probe" "$bare"; do
  [ -x "$exe" ] || { echo "missing $exe: build with -DMORVO_BENCH=ON" >&2; exit 2; }
done
for tool in Xvfb xdotool python3; do
  command -v "$tool" >/dev/null || { echo "needs $tool" >&2; exit 2; }
done

tmp=$(mktemp -d /tmp/morvo-latency.XXXXXX)
# Every process started here, by id (the helpers below run in subshells, so a file keeps the list).
started() { echo "$1" >>"$tmp/pids"; }
cleanup() {
  local pid
  if [ -f "$tmp/pids" ]; then
    for pid in $(tac "$tmp/pids"); do kill "$pid" 2>/dev/null || true; done
    sleep 0.3
  fi
  rm -rf "$tmp"
}
trap cleanup EXIT
trap 'exit 130' INT TERM

log() { printf '[latency] %s\n' "$*" >&2; }

# One screen holds every window at 1:1, none overlapping: the 100 x 100 board's window is some 3270 pixels a side.
Xvfb -displayfd 9 -screen 0 6600x4800x24 -nolisten tcp -noreset 9>"$tmp/display" 2>"$tmp/xvfb.log" &
started $!
for _ in $(seq 1 100); do grep -q '[0-9]' "$tmp/display" 2>/dev/null && break; sleep 0.1; done
display=$(tr -dc '0-9' <"$tmp/display")
[ -n "$display" ] || { cat "$tmp/xvfb.log" >&2; echo "Xvfb did not start" >&2; exit 2; }
export DISPLAY=":$display"
export XDG_RUNTIME_DIR="$tmp/runtime"
mkdir -p "$XDG_RUNTIME_DIR" && chmod 700 "$XDG_RUNTIME_DIR"
log "Xvfb on $DISPLAY"

# A room of W x H cells per file, the heroine at (1, 1) with free squares to her right.
python3 - "$tmp" <<'EOF'
import sys
for w, h in ((7, 3), (20, 15), (60, 40), (100, 100)):
    rows = []
    for r in range(h):
        if r in (0, h - 1):
            rows.append('#' * w)
        else:
            inner = ''.join('.' if (r * 7 + c * 3) % 13 == 0 and r > 1 else ' ' for c in range(1, w - 1))
            row = '#' + inner + '#'
            if r == 1:
                row = '#P' + row[2:]
            if r == h - 2:
                row = row[:-2] + '+#'  # one loose chest, far off, so the first step does not clear the stage
            rows.append(row)
    text = 'Latency stages\r\nE\r\n/latency\r\n' + ''.join(row + '\r\n' for row in rows) + 'E\r\n'
    open(f'{sys.argv[1]}/room{w}x{h}.dat', 'wb').write(text.encode('ascii'))
EOF

# The first visible window of process $1 other than $2 (may be empty) whose name matches $3; waits up to 20 s.
window_of() {
  local pid=$1 other=$2 name=$3 wid
  for _ in $(seq 1 100); do
    for wid in $(xdotool search --all --onlyvisible --pid "$pid" --name "$name" 2>/dev/null); do
      if [ "$wid" != "$other" ]; then echo "$wid"; return 0; fi
    done
    sleep 0.2
  done
  echo "no window '$name' of process $pid" >&2
  return 1
}

gone() {
  local wid=$1
  for _ in $(seq 1 100); do
    xdotool search --onlyvisible --name '.' 2>/dev/null | grep -qx "$wid" || return 0
    sleep 0.1
  done
  return 1
}

# Starts the game, opens $1 through its Open dialog, closes the no-record notice; prints the main window's id.
start_game() {
  local file=$1 pid wid dialog box
  QT_QPA_PLATFORM=xcb "$game" >"$tmp/game-$(basename "$file").log" 2>&1 &
  pid=$!
  started "$pid"
  wid=$(window_of "$pid" "" "モルヴォ")
  xdotool windowfocus --sync "$wid"
  sleep 0.3
  xdotool key --delay 100 alt+f o
  dialog=$(window_of "$pid" "$wid" "^(Open|開く)$")
  xdotool windowfocus --sync "$dialog"
  sleep 0.3
  xdotool key ctrl+a
  xdotool type --delay 20 "$file"
  xdotool key Return
  gone "$dialog"
  box=$(window_of "$pid" "$wid" "^morvo$")
  xdotool windowfocus --sync "$box"
  sleep 0.2
  xdotool key Return
  gone "$box"
  echo "$wid"
}

start_bare() {
  local w=$1 h=$2 pid
  QT_QPA_PLATFORM=xcb "$bare" "$w" "$h" >"$tmp/bare-$w.log" 2>&1 &
  pid=$!
  started "$pid"
  window_of "$pid" "" "bare ${w}x${h}"
}

targets=()
# label, cells, client side in pixels, where the game and the bare window go
place() {
  local label=$1 cells=$2 cw=$3 ch=$4 gx=$5 gy=$6 bx=$7 by=$8 wid
  wid=$(start_game "$tmp/room$cells.dat")
  xdotool windowmove --sync "$wid" "$gx" "$gy" || true
  targets+=("game-$label:$wid:0,0,170,150")
  wid=$(start_bare "$cw" "$ch")
  xdotool windowmove --sync "$wid" "$bx" "$by" || true
  targets+=("bare-$label:$wid:0,0,170,150")
  log "$label ready"
}
place 7x3 7x3 320 320 4000 4000 4400 4000
place 20x15 20x15 704 544 4000 3350 4750 3350
place 60x40 60x40 1984 1344 0 3350 2000 3350
place 100x100 100x100 3264 3264 0 0 3300 0
sleep 1
if [ -n "${LATENCY_SHOT:-}" ]; then
  for im in /usr/bin/import-im6.q16 /usr/bin/import; do
    if [ -x "$im" ]; then "$im" -window root "$LATENCY_SHOT"; break; fi
  done
fi

log "measuring: $rounds rounds, every window in turn"
"$probe" ${LATENCY_VERBOSE:+--verbose} ${LATENCY_SETTLE_MS:+--settle "$LATENCY_SETTLE_MS"} --rounds "$rounds" --reference game-20x15 "${targets[@]}"
echo
echo "goals: game-100x100 within 1.3x of game-20x15, and under 3 ms median"
