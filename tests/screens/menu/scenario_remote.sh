#!/usr/bin/env bash
# The Remote // PC mode through the whole pedal, against the storage script's stand-in installed in the
# root: a stored project with nothing to save; the menu button, the Remote entry, next confirms; "on"
# exits 2: the cable message, which next closes; Remote again and "on" exits 0: the remote dialog; power
# held shows the shutdown page above it; SHUTDOWN ends the program with status 3, and "off" has ended
# before the power-off. A screenshot per step in the work folder.
#   scenario_remote.sh <driver> <program> <work folder> <the storage script's stand-in>
source "$(dirname "$0")/../../app/scenarios/scenario_common.sh" "$1" "$2" "$3"
standin=$4
root=$work/root
rm -rf "$work/shots" "$root"
mkdir -p "$work/shots" "$root/usr/bin" "$root/app" "$root/home"

script=$root/usr/bin/remote-storage.sh
cp "$standin" "$script" && chmod +x "$script" || fail "stand-in"
control=$root/usr/bin/remote-storage.control
script_log=$root/usr/bin/remote-storage.log
cat >"$root/app/projects.json" <<JSON
{
  "activeProjectId": "{6f1c2d3e-0000-4000-8000-000000000002}",
  "projects": [ {
    "id": "{6f1c2d3e-0000-4000-8000-000000000002}", "name": "Remote",
    "master_volume": 0.5, "pitch": 0, "tempo": 0, "input_attenuation_1_5dB": 0, "input_gain_0_5dB": 0,
    "tracks": [
      { "name": "Track 1", "file_path": "", "normal_volume": 1, "mute_volume": 0, "mute": false },
      { "name": "Track 2", "file_path": "", "normal_volume": 1, "mute_volume": 0, "mute": false },
      { "name": "Track 3", "file_path": "", "normal_volume": 1, "mute_volume": 0, "mute": false },
      { "name": "Track 4", "file_path": "", "normal_volume": 1, "mute_volume": 0, "mute": false }
    ] } ]
}
JSON

# Whether the pixel at x y of a screenshot is the red of a cancel button; the theme's greys have no hue.
red() {
  local h
  h=$("$measure" hue "$1" "$2" "$3") || return 1
  within "$h" 0 17 || within "$h" 343 359
}
not_red() { ! red "$@"; }
dark_at() { [ "$("$measure" brightness "$1" "$2" "$3")" -lt 90 ]; }
light_at() { [ "$("$measure" brightness "$1" "$2" "$3")" -gt 150 ]; }
shot() { echo "$work/shots/$1.png"; }

# The menu's Remote entry (row 0, column 5), answered Validate by a short press of next once the
# question is over the menu.
remote() {
  s touch 1176 170 || fail "Remote entry"
  s expect-screen-change "$(shot 01-menu)" "$(shot "$1")" || fail "no question over the menu"
  s expect-screen-steady "$(shot "$1")" || fail "the question does not settle"
  s press button_next || fail "next on the question"
}

echo "on=2" >"$control"
s start --root "$root" || fail "start"
shoot_until "$(shot 00-start)" 20000 dark_at "$(shot 00-start)" 20 460 || fail "no start page"
s press valid || fail "valid on the start page"
shoot_until "$(shot 00-playback)" 10000 light_at "$(shot 00-playback)" 600 460 || fail "no playback screen"
s expect-screen-steady "$(shot 00-playback)" || fail "the playback screen does not settle"
s touch 30 30 || fail "menu button"
s expect-screen-change "$(shot 00-playback)" "$(shot 01-menu)" 10000 0 60 1280 420 || fail "no menu"
s expect-screen-steady "$(shot 01-menu)" || fail "the menu does not settle"
red "$(shot 01-menu)" 620 240 && fail "the menu has red at the message's button"
s mark || fail "mark"
remote 01-ask-on-2
s expect-new "Storage script on ended with code 2" || fail "on did not end with 2"
shoot_until "$(shot 02-cable)" 10000 red "$(shot 02-cable)" 620 240 || fail "no cable message with its red button"

s press button_next || fail "next on the message"
shoot_until "$(shot 02-cable-closed)" 10000 not_red "$(shot 02-cable-closed)" 620 240 \
  || fail "the cable message is still shown after next"
s expect-screen-steady "$(shot 02-cable-closed)" || fail "the menu does not settle after the message"
echo "on=0" >"$control"
s mark || fail "mark"
remote 02-ask-on-0
s expect-new "Storage script on ended with code 0" || fail "on did not end with 0"
shoot_until "$(shot 03-remote)" 10000 red "$(shot 03-remote)" 620 347 || fail "no remote dialog with its cancel button"

s hold power 1200 || fail "power"
# The shutdown page's dark background, the remote dialog's cancel button gone.
shutdown_shown() { dark_at "$1" 20 460 && not_red "$1" 620 347; }
shoot_until "$(shot 04-shutdown)" 10000 shutdown_shown "$(shot 04-shutdown)" || {
  red "$(shot 04-shutdown)" 620 347 && fail "the remote dialog is still shown after power held"
  fail "no shutdown page"
}
# Valid selects CANCEL, the wheel moves to SHUTDOWN, valid confirms; each press returns once its
# gesture is on the bus, so the wheel finds CANCEL selected.
s press valid && s mark && s wheel -1 && s expect-new "Simulator event [10, -1]" && s press valid || fail "confirm"
[ "$(s wait-exit)" = 3 ] || fail "status of the shutdown"

[ "$(cat "$script_log")" = "$(printf 'on started\non ended 2\non started\non ended 0\noff started\noff ended 0')" ] \
  || fail "the script's calls: $(cat "$script_log")"
off=$(s log | grep -n 'Storage script off ended with code 0' | tail -1 | cut -d: -f1)
poweroff=$(s log | grep -n 'Simulated platform, not run: poweroff' | tail -1 | cut -d: -f1)
[ -n "$off" ] && [ -n "$poweroff" ] && [ "$off" -lt "$poweroff" ] || fail "off ($off) did not end before poweroff ($poweroff)"
s stop
echo "scenario_remote: passed"
