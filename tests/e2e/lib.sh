# Helpers of the end-to-end tests: a private Xvfb, the real program, windows, keys, screenshots, cleanup.
# Source it from a scenario script; every helper fails loudly (exits non-zero with a message on stderr).
# A scenario: e2e_require_tools; e2e_start_xvfb; e2e_start_app EXE; wid=$(e2e_wait_window CAPTION); then
# e2e_open_file "$wid" PATH, e2e_dismiss_box "$wid", e2e_focus "$wid"; e2e_keys Right Return ...,
# e2e_caption "$wid", e2e_screenshot FILE; end with e2e_keys alt+f x; e2e_wait_app_exit. Cleanup is automatic.

E2E_XVFB_PID=""
E2E_APP_PID=""
E2E_TMP=""
# A command that the program under test is started through (e.g. setpriv, to run it as another user).
E2E_APP_PREFIX=()

e2e_log() { printf '[e2e] %s\n' "$*" >&2; }
e2e_fail() { e2e_log "FAIL: $*"; exit 1; }

# ImageMagick by its own Debian path: another "convert" or "import" may come first on PATH.
e2e_im() {
  local tool=$1
  shift
  local bin
  for bin in "/usr/bin/${tool}-im6.q16" "/usr/bin/${tool}"; do
    if [ -x "$bin" ]; then "$bin" "$@"; return; fi
  done
  e2e_fail "ImageMagick's $tool is not installed"
}

# Exits with 77 (skipped) when a tool the test needs is missing.
e2e_require_tools() {
  local t
  for t in Xvfb xdotool xprop xwininfo; do
    command -v "$t" >/dev/null 2>&1 || { e2e_log "SKIP: $t not installed"; exit 77; }
  done
  [ -x /usr/bin/import ] || [ -x /usr/bin/import-im6.q16 ] || { e2e_log "SKIP: ImageMagick not installed"; exit 77; }
}

e2e_cleanup() {
  if [ -n "$E2E_APP_PID" ] && kill -0 "$E2E_APP_PID" 2>/dev/null; then
    kill "$E2E_APP_PID" 2>/dev/null || true
    sleep 0.3
    kill -9 "$E2E_APP_PID" 2>/dev/null || true
  fi
  if [ -n "$E2E_XVFB_PID" ] && kill -0 "$E2E_XVFB_PID" 2>/dev/null; then
    kill "$E2E_XVFB_PID" 2>/dev/null || true
    wait "$E2E_XVFB_PID" 2>/dev/null || true
  fi
  [ -n "$E2E_TMP" ] && rm -rf "$E2E_TMP"
  return 0
}

# Starts a private Xvfb on a free display (no window manager) and exports DISPLAY.
e2e_start_xvfb() {
  E2E_TMP=$(mktemp -d /tmp/morvo-e2e.XXXXXX)
  trap e2e_cleanup EXIT
  trap 'exit 130' INT TERM
  local fdfile="$E2E_TMP/display"
  Xvfb -displayfd 9 -screen 0 1024x768x24 -nolisten tcp -noreset 9>"$fdfile" 2>"$E2E_TMP/xvfb.log" &
  E2E_XVFB_PID=$!
  local i
  for i in $(seq 1 100); do
    if [ -s "$fdfile" ] && grep -q '[0-9]' "$fdfile"; then break; fi
    kill -0 "$E2E_XVFB_PID" 2>/dev/null || { cat "$E2E_TMP/xvfb.log" >&2; e2e_fail "Xvfb did not start"; }
    sleep 0.1
  done
  local n
  n=$(tr -dc '0-9' <"$fdfile")
  [ -n "$n" ] || e2e_fail "Xvfb gave no display number"
  export DISPLAY=":$n"
  export XDG_RUNTIME_DIR="$E2E_TMP/runtime"
  mkdir -p "$XDG_RUNTIME_DIR" && chmod 700 "$XDG_RUNTIME_DIR"
  # There is no session bus here. Without an address libdbus (asked by the sound library) forks to start one,
  # and under the address sanitizer that child can hang for ever on a lock another thread held, and the sound
  # with it. An address that refuses at once leaves the program without a bus, as on a machine with none.
  export DBUS_SESSION_BUS_ADDRESS="unix:path=$E2E_TMP/no-session-bus"
  e2e_log "Xvfb on $DISPLAY"
}

# Starts the program under test in the background on the X server; output goes to $E2E_TMP/app.log.
e2e_start_app() {
  local exe=$1
  shift
  QT_QPA_PLATFORM=xcb "${E2E_APP_PREFIX[@]}" "$exe" "$@" >>"$E2E_TMP/app.log" 2>&1 &
  E2E_APP_PID=$!
  e2e_log "started $exe (pid $E2E_APP_PID)"
}

# Prints the id of the first visible window whose name is exactly $1, waiting up to $2 seconds (default 20).
e2e_wait_window() {
  local name=$1 timeout=${2:-20}
  local deadline=$((SECONDS + timeout)) wid
  while [ $SECONDS -lt $deadline ]; do
    if [ -n "$E2E_APP_PID" ] && ! kill -0 "$E2E_APP_PID" 2>/dev/null; then
      cat "$E2E_TMP/app.log" >&2
      e2e_fail "the program ended while waiting for window '$name'"
    fi
    for wid in $(xdotool search --onlyvisible --name "$name" 2>/dev/null); do
      if [ "$(xdotool getwindowname "$wid" 2>/dev/null)" = "$name" ]; then
        echo "$wid"
        return 0
      fi
    done
    sleep 0.2
  done
  e2e_fail "no window named '$name' within ${timeout}s"
}

# Window caption as the X server holds it.
e2e_caption() { xdotool getwindowname "$1"; }

# Width and height of a window (without decorations: there is no window manager), as "W H".
e2e_window_size() {
  xwininfo -id "$1" | awk '/^ *Width:/ {w=$2} /^ *Height:/ {h=$2} END {print w, h}'
}

# Gives the keyboard focus to a window (no window manager, so no activation request).
e2e_focus() {
  xdotool windowfocus --sync "$1" || e2e_fail "could not focus window $1"
  sleep 0.3
}

# Real key presses to the focused window, e.g. e2e_keys alt+f x.
e2e_keys() {
  xdotool key --delay 150 "$@"
  sleep 0.3
}

# Types text into the focused window.
e2e_type() {
  xdotool type --delay 40 "$1"
  sleep 0.3
}

# Screenshot of the whole screen into $1 (PNG).
e2e_screenshot() {
  e2e_im import -window root "$1" || e2e_fail "screenshot failed"
  e2e_log "screenshot $1"
}

# Number of distinct colours inside a rectangle of an image: e2e_colours file W H X Y.
e2e_colours() {
  e2e_im convert "$1" -crop "${2}x${3}+${4}+${5}" +repage -format '%k' info:
}

# Waits up to $1 seconds (default 10) for the program to end; checks its exit status is 0.
e2e_wait_app_exit() {
  local timeout=${1:-10} deadline
  deadline=$((SECONDS + timeout))
  while kill -0 "$E2E_APP_PID" 2>/dev/null; do
    [ $SECONDS -lt $deadline ] || e2e_fail "the program did not end within ${timeout}s"
    sleep 0.1
  done
  local rc=0
  wait "$E2E_APP_PID" || rc=$?
  E2E_APP_PID=""
  if [ "$rc" -ne 0 ]; then
    cat "$E2E_TMP/app.log" >&2
    e2e_fail "the program ended with status $rc"
  fi
}

# Prints the id of a visible window other than $1 (a dialog over the main window), waiting up to $2 seconds.
e2e_wait_other_window() {
  local main=$1 timeout=${2:-20}
  local deadline=$((SECONDS + timeout)) wid
  while [ $SECONDS -lt $deadline ]; do
    for wid in $(xdotool search --onlyvisible --name '.' 2>/dev/null); do
      if [ "$wid" != "$main" ]; then
        echo "$wid"
        return 0
      fi
    done
    sleep 0.2
  done
  e2e_fail "no dialog appeared within ${timeout}s"
}

# Waits up to $2 seconds for window $1 to be gone or hidden.
e2e_wait_window_gone() {
  local wid=$1 timeout=${2:-30}
  local deadline=$((SECONDS + timeout))
  while xdotool search --onlyvisible --name '.' 2>/dev/null | grep -qx "$wid"; do
    [ $SECONDS -lt $deadline ] || e2e_fail "window $wid did not close within ${timeout}s"
    sleep 0.2
  done
}

# File > Open through the real dialog: the main window $1 must exist; types the full path $2 and confirms.
e2e_open_file() {
  local main=$1 path=$2 dialog
  e2e_focus "$main"
  e2e_keys alt+f o
  dialog=$(e2e_wait_other_window "$main")
  e2e_focus "$dialog"
  # Qt's own file dialog starts with the focus in its file name box.
  e2e_keys ctrl+a
  e2e_type "$path"
  e2e_keys Return
  e2e_wait_window_gone "$dialog"
}

# Closes the message box (or any dialog) over main window $1 with Enter; prints its caption first.
e2e_dismiss_box() {
  local main=$1 box
  box=$(e2e_wait_other_window "$main")
  xdotool getwindowname "$box"
  e2e_focus "$box"
  e2e_keys Return
  e2e_wait_window_gone "$box"
}
