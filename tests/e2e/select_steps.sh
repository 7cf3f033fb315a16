# End-to-end steps for the stage list: Game > Select stage by real key presses, a typed number, Enter.
# Source it after lib.sh; the scenario calls e2e_select_stage once a stage file is open.

# e2e_select_stage MAIN_WINDOW STAGE_NUMBER [SCREENSHOT_DIR]
# Alt+G opens the Game menu and S chooses Select stage; the dialog opens with the focus in its number box,
# so the typed number lands there and Enter works the OK button. The caption then shows that stage.
e2e_select_stage() {
  local wid=$1 n=$2 out=${3:-}
  local dialog_title="ステージの選択"
  local want="モルヴォのお仕事 - STAGE : $n"
  e2e_focus "$wid"
  e2e_keys alt+g
  e2e_keys s
  local dlg
  dlg=$(e2e_wait_window "$dialog_title" 10)
  e2e_log "stage list open (window $dlg)"
  # No window manager: the dialog gets the keyboard explicitly; Qt puts it into the number box.
  e2e_focus "$dlg"
  e2e_type "$n"
  if [ -n "$out" ]; then e2e_screenshot "$out/e2e-select-stage.png"; fi
  e2e_keys Return
  e2e_wait_window_gone "$dlg"
  local deadline=$((SECONDS + 10))
  while [ "$(e2e_caption "$wid")" != "$want" ]; do
    [ $SECONDS -lt $deadline ] || e2e_fail "caption is '$(e2e_caption "$wid")' after selecting stage $n, expected '$want'"
    sleep 0.2
  done
  e2e_log "selected stage $n: caption '$want'"
}
