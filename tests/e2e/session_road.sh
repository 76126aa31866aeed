# The roads "cameramoves", "patron" and "saveload" of play_roads.sh (sourced by it, with its
# helpers): a player's session, in three runs that start alike: a new sandbox and a trash can
# placed, found on the screen by what changed where the pointer stood.
#   cameramoves  the can's panel opened by a click and closed by its OK; the camera moved by a
#                right drag, a middle drag, a right click, the wheel and the keys, the HUD's
#                buttons drawn whole after each move (against the first HUD's pixels); the panel's
#                View, its OK, and a click on the can opens its panel again.
#   patron       the gates opened and a click on a walking patron opens the patron panel; the
#                first Escape closes it, the next opens the pause menu.
#   saveload     the gates opened and patrons seen walking; the layout saved from the pause menu,
#                the game left to the main menu and the save loaded; there a right click and a
#                click on the can open its panel.

# The HUD's four buttons (menu units, inside their edges), whose pixels no camera move may change.
hud_buttons=("614 13 699 54" "727 10 812 61" "847 8 909 68" "946 10 1001 54")
# The last shot shows every button as the first HUD's shot $hud_first did, at least 90% of their
# pixels within 24 levels; what was seen in $buttons.
hud_whole() {
  local rect total=0 same=0 t s
  for rect in "${hud_buttons[@]}"; do
    # shellcheck disable=SC2086
    set -- $rect
    read -r s t < <(paste -d' ' \
      <("$xwd_pixel" "$hud_first" --rect "$(wx "$1")" "$(wy "$2")" "$(wx "$3")" "$(wy "$4")") \
      <("$xwd_pixel" "$last_shot" --rect "$(wx "$1")" "$(wy "$2")" "$(wx "$3")" "$(wy "$4")") |
      awk 'function abs(v) { return v < 0 ? -v : v }
        { n++; if (abs($3 - $8) <= 24 && abs($4 - $9) <= 24 && abs($5 - $10) <= 24) k++ }
        END { print k + 0, n + 0 }')
    same=$((same + s)) total=$((total + t))
  done
  buttons="$same of $total button pixels as in the first HUD"
  [ "$total" -gt 0 ] && [ $((same * 100)) -ge $((total * 90)) ]
}
# After a camera move: the pointer off the HUD, a second for the view to settle, the buttons whole.
hud_after() {
  xdotool mousemove "$(wx 512)" "$(wy 600)"
  sleep 1
  buttons=none
  hud_shot_whole() { shot "hud-after-$1" && hud_whole; }
  wait_for 10 hud_shot_whole "$1" || fail "the HUD's buttons after $1: $buttons ($last_shot)"
  sample "HUD after $1: $buttons"
}
# A drag with the button $1 from the menu point $2 $3 by $4 $5 pixels in a few steps.
drag() {
  xdotool mousemove "$(wx "$2")" "$(wy "$3")"
  sleep 0.5
  xdotool mousedown "$1"
  local i
  for i in 1 2 3 4; do
    xdotool sleep 0.1 mousemove_relative -- "$(($4 / 4))" "$(($5 / 4))"
  done
  xdotool sleep 0.3 mouseup "$1"
}
# The attraction panel over the bottom right: its red fills the corner (as a person's does).
attr_panel_shown() { person_panel_shown; }
# A left click at the window pixel $1 $2 opens the attraction panel within 10 s.
click_opens_panel() {
  xdotool mousemove "$1" "$2"
  sleep 0.5
  xdotool mousedown 1 sleep 0.1 mouseup 1
  reddish=none
  wait_for 10 attr_panel_shown || fail "no panel after a click at ($1, $2), $3: $reddish red"
  sample "panel after a click at ($1, $2), $3: $reddish red"
}
# The panel's OK closes it.
close_panel() {
  click 728 700 nofocus
  panel_gone() { shot panel-closed && ! person_panel_shown; }
  wait_for 10 panel_gone || fail "the panel's OK did not close it"
}

# The start both roads share: the first HUD's shot in $hud_first, the placed can at
# ($first_x, $first_y).
session_start() {
  to_main_menu
  new_sandbox
  xdotool mousemove "$(wx 512)" "$(wy 600)"
  sleep 1
  shot hud-first || fail "no shot of the first HUD"
  hud_first=$last_shot
  # The can, placed where the pointer stands; found by what changed there (the pointer is below
  # that part of the screen in both shots).
  shot before-can || fail "no shot before the placement"
  local before=$last_shot
  place_can
  xdotool mousemove "$(wx 512)" "$(wy 600)"
  can_found() {
    shot can || return 1
    read -r can_x can_y < <("$xwd_pixel" "$before" --changed "$last_shot" 30 "$(wx 400)" \
      "$(wy 350)" "$(wx 624)" "$(wy 550)" | awk '{ n++; x += $1; y += $2 }
        END { if (n >= 100) print int(x / n), int(y / n); else print -1, -1 }')
    [ "$can_x" -ge 0 ]
  }
  wait_for 30 can_found || fail "the placed can is not seen"
  sample "the can at ($can_x, $can_y)"
  first_x=$can_x first_y=$can_y
}

cameramoves_road() {
  session_start
  click_opens_panel "$can_x" "$can_y" "in a fresh game"
  close_panel
  # The panel open again for its View after the moves.
  click_opens_panel "$can_x" "$can_y" "after its OK"

  drag 3 300 600 120 40
  hud_after right-drag
  drag 2 300 600 80 0
  hud_after middle-drag
  xdotool mousemove "$(wx 300)" "$(wy 620)" sleep 0.5 mousedown 3 sleep 0.1 mouseup 3
  hud_after right-click
  xdotool mousemove "$(wx 512)" "$(wy 500)" click 4 sleep 0.2 click 4 sleep 0.5 click 5
  hud_after wheel
  local k
  for k in w a q r; do
    xdotool keydown $k sleep 0.4 keyup $k
  done
  hud_after keys
  # View aims the camera at the can, in the middle of the screen; OK, then a click on it.
  click 824 700 nofocus
  sleep 2
  close_panel
  click_opens_panel "$(wx 512)" "$(wy 380)" "after the camera moved"
  close_panel
  close_request
}

# From the start both roads share: the panel's View aims the camera at the can, as it stood
# before the gates opened on the session's first road; the camera held back (S) and zoomed out (F)
# looks over the way in; what moves there with nobody about is masked; the gates open and patrons
# are seen walking.
gates_opened() {
  click_opens_panel "$can_x" "$can_y" "in a fresh game"
  click 824 700 nofocus
  sleep 2
  close_panel
  xdotool mousemove "$(wx 80)" "$(wy 400)" keydown f sleep 4 keyup f keydown s sleep 3 keyup s
  sleep 2
  mask=$work/still-moving.txt
  : >"$mask"
  local i a
  for i in 1 2 3; do
    shot gates-shut || fail "no shot of the HUD"
    a=$last_shot
    sleep 0.5
    shot gates-shut || fail "no shot of the HUD"
    ground_changes "$a" "$last_shot" | cut -d' ' -f1,2 >>"$mask"
  done
  click 67 313
  click 27 187
  xdotool mousemove "$(wx 80)" "$(wy 400)"
  wait_for 300 walkers_seen || fail "no patron seen walking: $walking"
}

patron_road() {
  session_start
  gates_opened
  # A walking patron clicked opens the patron panel; the first Escape closes it, the next opens
  # the pause menu.
  wait_for 120 panel_opened || fail "the patron panel: $panel"
  sample "patron panel: $panel"
  key Escape
  sleep 1
  key Escape
  await_menu "InGameMenu (MenuInGame)"
  close_request
}

saveload_road() {
  session_start
  gates_opened
  # Saved from the pause menu while the day runs, left to the main menu, loaded.
  key Escape
  open_save_layout
  xdotool type --delay 80 "SESSION"
  sleep 1
  # Enter at the end of the typed name presses OK.
  key Return
  # The pause menu takes the input again, its focus on Save Layout.
  saved() { [ -f "$saves/SESSION.sbx" ]; }
  wait_for 30 saved || fail "no SESSION.sbx after the save"
  sleep 2
  xdotool mousemove "$(wx 900)" "$(wy 700)"
  key Down Down Return
  await_menu "InGameConfirmExit (MenuInGameConfirm)"
  key Right Return
  await_menu "MainMenu (MenuMain)"
  key Return
  await_menu "MenuSandbox (MenuSandbox)"
  key Down Return
  await_menu "MenuLoadSandbox (MenuLoadSandbox)"
  key Return
  await_menu "MenuGameRunning (MenuGameRunning)" 120
  intro_to_hud "the loaded HUD"
  # The loaded game's camera starts where a new one did, zoomed in as then: the can where it
  # was placed.
  xdotool mousemove "$(wx 300)" "$(wy 620)" sleep 0.5 mousedown 3 sleep 0.1 mouseup 3
  sleep 1
  click_opens_panel "$first_x" "$first_y" "after the load and a right click"
  close_request
}
