# The road "difficulty" of play_roads.sh (sourced by it, with its helpers): three new careers in
# one process, each reached by a click on "New Career", so that the pointer rests over the name
# field as the screen opens. The name is typed over "New Player" and one click on a difficulty
# follows: Hard then Start, Easy then Start, and Hard, Up back to the name, one letter more and
# Enter. Each career file holds the difficulty clicked and its starting cash from Data.ini; the
# New Career panel and the box of a name not allowed are kept as screenshots.

# The menu points of the new-career screen (the middle of each control).
nc_easy=(366 480)
nc_hard=(664 480)
nc_start=(619 550)

# From the career menu, by a click on "New Career": its screen, the name typed over the default.
career_named() {
  click 512 363
  await_menu "NewCareer (NewCareer)"
  # The hand resting on the mouse stirs it over the name, which now lies under the pointer.
  sleep 1
  xdotool mousemove_relative 1 0 sleep 0.2 mousemove_relative -- -1 0
  sleep 1
  # Typing into the highlighted name edits it at its end: a letter starts it, and Backspace
  # takes it and "New Player" back.
  xdotool type x
  xdotool key --delay 50 $(printf 'BackSpace %.0s' {1..11})
  xdotool type --delay 80 "$1"
  sleep 1
}
# The career file of $1 holds the difficulty $2 and the starting cash of Data.ini's key $3.
career_file_holds() {
  local car="$saves/$1/$1.car" cash
  [ -f "$car" ] || fail "no career file \"$1/$1.car\""
  cash=$(ini_value "$game/Data/Data.ini" GameVals "$3")
  for kv in "name=$1" "difficulty=$2" "cash=$cash"; do
    grep -qx "$kv" "$car" || fail "$1.car lacks $kv: $(grep -E '^(difficulty|cash)=' "$car" | paste -sd' ')"
  done
  echo "difficulty: $1.car holds difficulty=$2 cash=$cash ($3)"
}
# From the career summary, Back to the career menu.
summary_back() {
  click 239 668
  await_menu "MenuCareer (MenuCareer)"
}

difficulty_road() {
  to_main_menu
  key Right Return
  await_menu "MenuCareer (MenuCareer)"

  # The name typed, one click on Hard, a click on Start.
  career_named Hardy
  shot new-career-typed
  keep_shot difficulty-new-career
  click "${nc_hard[@]}"
  click "${nc_start[@]}"
  await_menu "MenuCareerSummary (MenuCareerSummary)"
  career_file_holds Hardy 2 cashStartHard
  summary_back

  # The same with Easy.
  career_named Eve
  click "${nc_easy[@]}"
  click "${nc_start[@]}"
  await_menu "MenuCareerSummary (MenuCareerSummary)"
  career_file_holds Eve 0 cashStartEasy
  summary_back

  # Hard clicked after the name, Up back to the name, one letter more and Enter, which is Start.
  career_named Hal
  click "${nc_hard[@]}"
  key Up
  sleep 1
  xdotool type --delay 80 e
  sleep 1
  key Return
  await_menu "MenuCareerSummary (MenuCareerSummary)"
  career_file_holds Hale 2 cashStartHard
  summary_back

  # A name no save may have: the box that says so, its lines inside its panel.
  career_named "a/b"
  key Return
  await_menu "MenuYesNo (MenuYesNo)"
  sleep 2
  shot name-not-allowed || fail "no shot of the refused name's box"
  keep_shot difficulty-name-not-allowed
  key Return
  close_request
}
