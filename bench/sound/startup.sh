#!/usr/bin/env bash
# Start-up: time from process start to the first finished paint, and memory, of the game against a bare Qt window
# with the same menus, under a private Xvfb. Runs alternate (bare, then each game build in turn) so a busy moment
# touches them all alike; prints min and median.
# Usage: bench/sound/startup.sh ROUNDS BUILD_DIR [OTHER_BUILD_DIR...]
#   Each BUILD_DIR holds bench/sound/startup_game (a Release build with -DMORVO_BENCH=ON); the bare window comes
#   from the first. Give the build of another commit as a second folder to compare before and after.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
# shellcheck source=../../tests/e2e/lib.sh
. "$here/../../tests/e2e/lib.sh"

rounds=${1:?rounds}
shift
[ $# -ge 1 ] || { echo "usage: $0 ROUNDS BUILD_DIR [OTHER_BUILD_DIR...]" >&2; exit 2; }
labels=(bare)
exes=("$(cd "$1" && pwd)/bench/sound/startup_bare")
for b in "$@"; do
  labels+=("game:$b")
  exes+=("$(cd "$b" && pwd)/bench/sound/startup_game")
done

command -v Xvfb >/dev/null 2>&1 || { echo "Xvfb is needed" >&2; exit 1; }
e2e_start_xvfb
# No sound server: every run sees the same (absent) audio system.
unset PULSE_SERVER
results="$E2E_TMP/startup"
: >"$results"
for round in $(seq 1 "$rounds"); do
  for i in "${!exes[@]}"; do
    line=$(cd "$E2E_TMP" && QT_QPA_PLATFORM=xcb SETTLE_MS=1500 timeout 30 "${exes[$i]}" 2>/dev/null | tr '\n' ' ')
    echo "${labels[$i]} $line" >>"$results"
  done
  # Let the screen settle between rounds.
  sleep 0.2
done

python3 - "$results" "${labels[@]}" <<'PY'
import re, statistics, sys
rows = {}
for line in open(sys.argv[1]):
    label, _, rest = line.partition(' ')
    rows.setdefault(label, []).append(dict((k, float(v)) for k, v in re.findall(r'(\w+)=([-0-9.]+)', rest)))
keys = [('first_paint_ms', 'first paint ms'), ('first_paint_rss_kb', 'RSS at paint KB'),
        ('settled_rss_kb', 'RSS +1.5 s KB'), ('first_paint_libs', 'objects at paint'), ('settled_libs', 'objects +1.5 s')]
print('%-34s' % 'program (min / median)' + ''.join('%20s' % title for _, title in keys))
for label in sys.argv[2:]:
    runs = [r for r in rows.get(label, []) if 'first_paint_ms' in r]
    cells = []
    for key, _ in keys:
        v = [r[key] for r in runs if key in r]
        cells.append('%9.1f /%9.1f' % (min(v), statistics.median(v)) if v else '-')
    print('%-34s' % ('%s (%d runs)' % (label, len(runs))) + ''.join('%20s' % c for c in cells))
PY
