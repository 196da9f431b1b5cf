#!/usr/bin/env bash
# Projects and settings on the whole pedal: three stored projects with the project navigation on.
# Next shows the navigation wheel and, left alone, opens the next project; the menu's Open in the
# management mode moves Two up in "projects.json"; the settings switch the language to French (French
# menu captions, an Azerty keyboard for the project name); an update hands the file to the update
# script, power held keeps the loading dialog, and the script's result shows at the next start. The
# buttons are found by what they show (the menu's grid of white cards, a button's grey face, a green
# validate or red cancel button, the dark text of a list or a title), not at fixed points: the layouts
# move with the texts and the paths they hold.
#   scenario_projects.sh <driver> <program> <work folder>
source "$(dirname "$0")/../../app/scenarios/scenario_common.sh" "$1" "$2" "$3"
root=$work/root
rm -rf "$work/shots" "$root"
mkdir -p "$work/shots" "$root/app" "$root/usr/bin" "$root/home"

# Three projects without tracks, One open; the navigation screen on.
project() {
  printf '{ "id": "{6f1c2d3e-0000-4000-8000-00000000000%s}", "name": "%s", "master_volume": 0.5,
    "pitch": 0, "tempo": 0, "input_attenuation_1_5dB": 0, "input_gain_0_5dB": 0, "tracks": [
    { "name": "A", "file_path": "", "normal_volume": 1, "mute_volume": 0, "mute": false },
    { "name": "B", "file_path": "", "normal_volume": 1, "mute_volume": 0, "mute": false },
    { "name": "C", "file_path": "", "normal_volume": 1, "mute_volume": 0, "mute": false },
    { "name": "D", "file_path": "", "normal_volume": 1, "mute_volume": 0, "mute": false } ] }' "$1" "$2"
}
cat >"$root/app/projects.json" <<JSON
{ "activeProjectId": "{6f1c2d3e-0000-4000-8000-000000000001}",
  "projects": [ $(project 1 One), $(project 2 Two), $(project 3 Three) ] }
JSON
echo '{ "project_nav": true }' >"$root/app/settings.json"

# The device's update script, standing in: its arguments NUL-separated, then a successful result.
cat >"$root/usr/bin/apply-update.sh" <<'SH'
#!/bin/sh
printf '%s\0' "$@" > "$0.args"
printf '[update]\nstatus=success\n' > "$CANTORA_ROOT/app/update.result"
SH
chmod +x "$root/usr/bin/apply-update.sh"
printf 'package' >"$root/home/system.cantora.update"

source "$(dirname "$0")/../common/scenario_steps.sh"

# Buttons found by what they show, as "X Y" to touch: the centre of a box the picture tool reports.
centre() {
  local x y w h
  read -r x y w h <<<"$1"
  [ -n "${h:-}" ] || return 1
  echo "$(( x + w / 2 )) $(( y + h / 2 ))"
}
# The centre of what has the colour R G B (each channel within TOLERANCE) inside the box X Y W H of a
# screenshot.
coloured() {
  local name=$1 r=$2 g=$3 b=$4 tolerance=$5
  shift 5
  centre "$("$measure" colour-box "$work/shots/$name.png" "$r" "$g" "$b" "$tolerance" "$@")"
}
# A button's grey face (the edges of text beside it come within 4 of its grey), the green of a
# validate button, the red of a cancel one, the white of a row.
face() { coloured "$1" 227 232 235 2 "${@:2}"; }
green() { coloured "$1" 46 158 72 8 "${@:2}"; }
red() { coloured "$1" 217 48 37 8 "${@:2}"; }
white() { coloured "$1" 255 255 255 8 "${@:2}"; }
# The top bar's menu button: the dark lines at its left end; its title: the text at its middle.
menu_button() { centre "$("$measure" dark-box "$work/shots/$1.png" 0 0 120 60)"; }
title_text() { centre "$("$measure" dark-box "$work/shots/$1.png" 300 5 680 50)"; }
# The menu's entries are a grid of white cards, six a row, in the order of the program's table: the
# centre of entry COLUMN ROW (from 1) of the grid the cards span.
menu_entry() {
  local x y w h
  read -r x y w h < <("$measure" colour-box "$work/shots/$1.png" 255 255 255 0 0 60 1280 420)
  [ -n "${h:-}" ] || return 1
  echo "$(( x + (2 * $2 - 1) * w / 12 )) $(( y + (2 * $3 - 1) * h / 4 ))"
}
# Touches what a finder gives, or fails with WHAT.
touch_at() {
  local what=$1 at
  shift
  at=$("$@") && [ -n "$at" ] || fail "no $what on the screen"
  # shellcheck disable=SC2086
  s touch $at || fail "touch $what"
}
# Touches WHAT, which FINDER finds on the screenshot BEFORE, and takes the screenshot NAME once the
# title has changed and the screen has come to rest.
#   to_screen NAME WHAT FINDER BEFORE [FINDER'S ARGUMENTS]
to_screen() {
  local name=$1 what=$2
  shift 2
  touch_at "$what" "$@"
  shown "$name" "$2" 300 0 680 60 && steady "$name" || fail "no new screen after touching $what"
}
# The top bar's menu button on the screenshot BEFORE (the menu, or closing it): NAME once shown.
to_menu() {
  s mark || fail "mark"
  to_screen "$1" "menu button" menu_button "$2"
  s log-new | grep -qF "Simulator event [2]" || fail "the menu button was not taken"
}
# The width and the height of the dark (text) pixels' span inside a box of a screenshot.
text_width() { local b; b=($("$measure" dark-box "$work/shots/$1.png" "${@:2}")); echo "${b[2]:-0}"; }
text_height() { local b; b=($("$measure" dark-box "$work/shots/$1.png" "${@:2}")); echo "${b[3]:-0}"; }
# Whether the box X Y W H of the picture FILE is the one of the screenshot OTHER: a check for
# shoot_until.
alike() { [ "$("$measure" differ "$1" "$work/shots/$2.png" "$3" "$4" "$5" "$6" 2>/dev/null || echo 1)" = 0 ]; }
hue_within() { within "$("$measure" hue "$1" "$2" "$3")" "$4" "$5"; }
order() { "$measure" project-names "$root/app/projects.json" 2>/dev/null | tr '\n' ' '; }
order_is() { [ "$(order)" = "$1 " ]; }

s start --root "$root" || fail "start"
s expect-log "Simulator first paint" || fail "no paint"
steady 00-start || fail "the start page does not settle"
press valid || fail "valid"
shown 01-one 00-start && steady 01-one || fail "no playback screen after valid"
one_width=$(text_width 01-one 300 5 680 50)
[ "$one_width" -gt 20 ] || fail "no title on the playback screen"

# 1. Next: the wheel; left alone for its 2.5 s, the next project opens (its name in the top bar).
press button_next || fail "next"
differs_by 02-wheel 20000 01-one 0 60 1280 420 || fail "no wheel after next"
shoot_until "$work/shots/03-two.png" 20000 alike "$work/shots/03-two.png" 01-one 0 60 1280 420 \
  || fail "the playback screen is not back"
steady 03-two || fail "the playback screen does not settle"
[ "$(differ 03-two 01-one 300 5 680 50)" -gt 0 ] || fail "the title is still One's"
# "Two" is about as wide as "One"; "Three" is far wider.
two_width=$(text_width 03-two 300 5 680 50)
awk -v o="$one_width" -v t="$two_width" 'BEGIN { exit !(0.8 * o <= t && t <= 1.25 * o) }' \
  || fail "the title (width $two_width against One's $one_width) is not Two's"

# 2. Menu, Open, the management mode (the left column's button): Two touched (the middle one of the
# three names listed), then up.
to_menu 04-menu 03-two
to_screen 04-open "Open" menu_entry 04-menu 3 1
to_screen 04-manage "management mode" face 04-open 0 60 95 420
two_row() {
  local x y w h
  read -r x y w h < <("$measure" dark-box "$work/shots/$1.png" 100 80 1080 380)
  [ -n "${h:-}" ] && echo "$(( x + w / 2 )) $(( y + h / 2 ))"
}
# A selection left alone for 5 s lapses: up follows the first picture of Two's selection.
touch_at "Two" two_row 04-manage
s expect-screen-change "$work/shots/04-manage.png" "$work/shots/04-two.png" 20000 100 80 1080 380 \
  || fail "Two not selected"
# The right column's four buttons, top down: up, down, copy, delete.
up_button() {
  local x y w h
  read -r x y w h < <("$measure" colour-box "$work/shots/$1.png" 227 232 235 2 1185 60 95 420)
  [ -n "${h:-}" ] && echo "$(( x + w / 2 )) $(( y + h / 8 ))"
}
touch_at "up" up_button 04-two
poll_until 10000 order_is "Two One Three" || fail "projects.json holds $(order)"
steady 05-moved || fail "the list does not settle"

# 3. Settings: Français, validated; the menu's captions change, its icons stay.
to_menu 05-menu 05-moved
to_screen 05-settings "Settings" menu_entry 05-menu 4 2
touch_at "the language" face 05-settings 0 60 1280 60
# The choice lapses like a selection: its validate button is touched as soon as it shows.
shoot_until "$work/shots/05-language.png" 20000 green 05-language 0 60 1280 60 >/dev/null \
  || fail "no validate button for the language"
touch_at "the language's validate button" green 05-language 0 60 1280 60
poll_until 10000 grep -q 'Fran' "$root/app/TranslateManager" || fail "the language is not stored"
shown 05-french 05-language 300 0 680 60 && steady 05-french || fail "the settings' title is not translated"
to_menu 06-menu-french 05-french
captions=$(differ 06-menu-french 04-menu 0 415 1280 40)
[ "$captions" -gt 1000 ] || fail "the captions of the second row did not change ($captions pixels)"
# Back on the playback screen, the title opens the name's text entry: an Azerty keyboard. Its first
# two keys are "a" and "z", as high as each other; Qwerty's "q" reaches below "w".
to_menu 06-playback 06-menu-french
s mark && touch_at "the title" title_text 06-playback && s expect-new "Simulator event [3]" || fail "title"
shown 07-azerty 06-playback 0 60 1280 420 && steady 07-azerty || fail "no text entry"
s log | grep -q "can't find keyboard descriptor" && fail "no keyboard"
first=$(text_height 07-azerty 20 105 105 85)
second=$(text_height 07-azerty 146 105 105 85)
[ "$first" -gt 5 ] && [ "$second" -gt 5 ] || fail "no keys drawn ($first, $second)"
awk -v a="$first" -v b="$second" 'BEGIN { exit !(a <= 1.12 * b) }' \
  || fail "the first key ($first px high) reaches below the second ($second px): not Azerty"
touch_at "the text entry's cancel button" red 07-azerty 0 0 200 100
shown 07-cancelled 07-azerty 0 60 1280 420 && steady 07-cancelled || fail "the text entry is still shown"

# 4. The update: the picker, the question, the loading dialog; the script gets the one path.
to_menu 08-menu 07-cancelled
to_screen 08-settings "Settings" menu_entry 08-menu 4 2
to_screen 08-picker "update" face 08-settings 0 380 1280 100
to_screen 08-question "the update file" white 08-picker 110 120 1170 360
# Next validates the question: its buttons move with the length of the file's path, which the text holds.
press button_next || fail "validate the update"
poll_until 10000 test -f "$root/usr/bin/apply-update.sh.args" || fail "the update script did not run"
printf '%s\0' "$root/home/system.cantora.update" >"$work/expected.args"
poll_until 10000 cmp -s "$root/usr/bin/apply-update.sh.args" "$work/expected.args" || fail "the script's arguments"
shown 08-loading 08-question 370 140 540 80 && steady 08-loading 370 140 540 80 || fail "no loading dialog"
# Power held: still the loading dialog's text, once the program has taken the long press.
press power 1200 && sync || fail "power"
shot 09-power
[ "$(differ 09-power 08-loading 370 140 540 80)" = 0 ] || fail "the loading dialog is gone after power"
s log | grep -q "Simulated platform, not run: poweroff" && fail "powered off during the update"

# The script's result, shown at the next start: the success message's validate button is green.
grep -q 'status=success' "$root/app/update.result" || fail "no result written"
s stop
s start --root "$root" || fail "fresh start"
shoot_until "$work/shots/10-result.png" 20000 hue_within "$work/shots/10-result.png" 618 240 90 160 \
  || fail "no success message"
[ ! -e "$root/app/update.result" ] || fail "the result is still there"
s stop
echo "scenario_projects: passed"
