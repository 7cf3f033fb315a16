# End-to-end steps for play: open a stage file, solve a stage by arrow presses, check the caption,
# the clear record file and the open chests on screen, go on with Enter.
# Source it after lib.sh.

# e2e_play_wait_caption MAIN_WINDOW CAPTION [TIMEOUT]
e2e_play_wait_caption() {
  local wid=$1 want=$2 timeout=${3:-30}
  local deadline=$((SECONDS + timeout))
  while [ "$(e2e_caption "$wid")" != "$want" ]; do
    [ $SECONDS -lt $deadline ] || e2e_fail "caption is '$(e2e_caption "$wid")', expected '$want'"
    sleep 0.2
  done
  e2e_log "caption '$want'"
}

# e2e_play_open MAIN_WINDOW DAT_PATH: File > Open with the path typed into Qt's dialog, then the notice that
# no clear record exists yet (there is none beside a fresh copy), then stage 1.
e2e_play_open() {
  local wid=$1 path=$2
  e2e_open_file "$wid" "$path"
  local caption
  caption=$(e2e_dismiss_box "$wid")
  [ "$caption" = "morvo" ] || e2e_fail "the box after opening is '$caption', expected the record notice"
  e2e_play_wait_caption "$wid" "モルヴォのお仕事 - STAGE : 1"
}

# e2e_play_keys MAIN_WINDOW KEY...: each key is its own press and release, far enough apart for the key latch
# and for the layer's auto-repeat filter (a release is held back 30 ms to see whether a press follows).
e2e_play_keys() {
  local wid=$1
  shift
  e2e_focus "$wid"
  local k
  for k in "$@"; do
    xdotool key --delay 250 "$k"
    sleep 0.25
  done
  sleep 0.3
}

# e2e_play_check_record STG_PATH CLEARED_INDEX...: exactly 500 bytes, 1 at the given indices, 0 elsewhere.
e2e_play_check_record() {
  local stg=$1
  shift
  [ -f "$stg" ] || e2e_fail "no clear record at $stg"
  local size
  size=$(stat -c %s "$stg")
  [ "$size" -eq 500 ] || e2e_fail "clear record is $size bytes, expected 500"
  local expected
  expected=$(python3 - "$@" <<'PY'
import sys
rec = bytearray(500)
for i in sys.argv[1:]:
    rec[int(i)] = 1
print(rec.hex())
PY
)
  local actual
  actual=$(od -An -v -tx1 "$stg" | tr -d ' \n')
  [ "$actual" = "$expected" ] || e2e_fail "clear record bytes differ: $(od -An -tx1 "$stg" | head -2)"
  e2e_log "clear record: 500 bytes, cleared: $*"
}

# Screen position of the view's client area of window $1, as "X Y": inside its 2-pixel edge, below the menu bar.
e2e_play_client_origin() {
  local wid=$1 client_h=$2
  local x y h
  read -r x y h < <(xwininfo -id "$wid" | awk '/Absolute upper-left X/ {x=$4} /Absolute upper-left Y/ {y=$4}
    /^ *Height:/ {h=$2} END {print x, y, h}')
  echo "$((x + 2)) $((y + h - 2 - client_h))"
}

# e2e_play_check_tile SHOT X Y SHEET SX SY: the 32 x 32 square at (X, Y) of the screenshot is, pixel for pixel,
# the sprite sheet's tile at (SX, SY).
e2e_play_check_tile() {
  local shot=$1 x=$2 y=$3 sheet=$4 sx=$5 sy=$6
  local dir
  dir=$(mktemp -d "$E2E_TMP/tile.XXXXXX")
  e2e_im convert "$shot" -crop "32x32+${x}+${y}" +repage -type TrueColor "$dir/screen.ppm"
  e2e_im convert "$sheet" -crop "32x32+${sx}+${sy}" +repage -type TrueColor "$dir/sheet.ppm"
  cmp -s "$dir/screen.ppm" "$dir/sheet.ppm"
}
