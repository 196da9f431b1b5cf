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

# Whether the pixel at x y of a screenshot is the red of a cancel button.
red() {
  python3 - "$1" "$2" "$3" <<'PY'
import colorsys, subprocess, sys
path, x, y = sys.argv[1], int(sys.argv[2]), int(sys.argv[3])
raw = subprocess.run(["convert", path, "-crop", "1x1+%d+%d" % (x, y), "-depth", "8", "rgb:-"],
                     check=True, capture_output=True).stdout
h, l, sat = colorsys.rgb_to_hls(*(v / 255 for v in raw[:3]))
sys.exit(0 if sat > 0.5 and (h < 0.05 or h > 0.95) else 1)
PY
}

# The menu's Remote entry (row 0, column 5), answered Validate by a short press of next.
remote() {
  s touch 1176 170 || fail "Remote entry"
  s wait 300
  s hold button_next 100 || fail "next on the question"
}

echo "on=2" >"$control"
s start --root "$root" || fail "start"
s wait 500
s hold valid 100 || fail "valid on the start page"
s wait 500
s touch 30 30 || fail "menu button"
s wait 500
s screenshot "$work/shots/01-menu.png" || fail "screenshot menu"
remote
s expect-log "Storage script on ended with code 2" || fail "on did not end with 2"
s wait 500
s screenshot "$work/shots/02-cable.png" || fail "screenshot cable message"
red "$work/shots/02-cable.png" 620 240 || fail "no cable message with its red button"
red "$work/shots/01-menu.png" 620 240 && fail "the menu has red at the message's button"

s hold button_next 100 || fail "next on the message"
s wait 500
echo "on=0" >"$control"
remote
s expect-log "Storage script on ended with code 0" || fail "on did not end with 0"
s wait 500
s screenshot "$work/shots/03-remote.png" || fail "screenshot remote dialog"
red "$work/shots/03-remote.png" 620 347 || fail "no remote dialog with its cancel button"

s hold power 1200 || fail "power"
s wait 500
s screenshot "$work/shots/04-shutdown.png" || fail "screenshot shutdown"
red "$work/shots/04-shutdown.png" 620 347 && fail "the remote dialog is still shown after power held"
# The shutdown page's dark background.
dark=$(convert "$work/shots/04-shutdown.png" -format "%[fx:int(255*p{20,460}.intensity)]" info:)
[ "$dark" -lt 90 ] || fail "no shutdown page"
# Valid selects CANCEL, the wheel moves to SHUTDOWN, valid confirms.
s hold valid 100 && s wait 200 && s wheel -1 && s wait 200 && s hold valid 100 || fail "confirm"
[ "$(s wait-exit)" = 3 ] || fail "status of the shutdown"

[ "$(cat "$script_log")" = "$(printf 'on started\non ended 2\non started\non ended 0\noff started\noff ended 0')" ] \
  || fail "the script's calls: $(cat "$script_log")"
off=$(s log | grep -n 'Storage script off ended with code 0' | tail -1 | cut -d: -f1)
poweroff=$(s log | grep -n 'Simulated platform, not run: poweroff' | tail -1 | cut -d: -f1)
[ -n "$off" ] && [ -n "$poweroff" ] && [ "$off" -lt "$poweroff" ] || fail "off ($off) did not end before poweroff ($poweroff)"
s stop
echo "scenario_remote: passed"
