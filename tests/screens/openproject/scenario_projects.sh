#!/usr/bin/env bash
# Projects and settings on the whole pedal: three stored projects with the project navigation on.
# Next shows the navigation wheel and, left alone, opens the next project; the menu's Open in the
# management mode moves Two up in "projects.json"; the settings switch the language to French (French
# menu captions, an Azerty keyboard for the project name); an update hands the file to the update
# script, power held keeps the loading dialog, and the script's result shows at the next start.
#   scenario_projects.sh <driver> <program> <work folder>
source "$(dirname "$0")/../../app/scenarios/scenario_common.sh" "$1" "$2" "$3"
root=$work/root
rm -rf "$work/shots" "$root"
mkdir -p "$work/shots" "$root/app" "$root/usr/bin" "$root/home"
shot() { s screenshot "$work/shots/$1.png" || fail "screenshot $1"; }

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

# Pictures read by python from ImageMagick's raw RGB of the whole panel.
#   picture.py differ FILE FILE X Y W H: how many pixels of the box differ
#   picture.py width FILE X Y W H: the width of the dark (text) pixels' span inside the box
#   picture.py height FILE X Y W H: the height of the dark (text) pixels' span inside the box
#   picture.py hue FILE X Y: the hue (0..359) of a pixel, -1 for a grey
picture() {
  python3 - "$@" <<'PY'
import colorsys, subprocess, sys
def load(path):
    raw = subprocess.run(["convert", path, "-depth", "8", "rgb:-"], check=True, capture_output=True).stdout
    width = int(subprocess.run(["identify", "-format", "%w", path], check=True, capture_output=True).stdout)
    return lambda x, y: tuple(raw[3 * (y * width + x):3 * (y * width + x) + 3])
command, path = sys.argv[1], sys.argv[2]
px = load(path)
if command == "differ":
    other = load(sys.argv[3])
    x0, y0, w, h = (int(v) for v in sys.argv[4:8])
    print(sum(1 for x in range(x0, x0 + w) for y in range(y0, y0 + h) if px(x, y) != other(x, y)))
elif command == "width":
    x0, y0, w, h = (int(v) for v in sys.argv[3:7])
    xs = [x for x in range(x0, x0 + w) for y in range(y0, y0 + h) if sum(px(x, y)) / 3 < 90]
    print(max(xs) - min(xs) + 1 if xs else 0)
elif command == "height":
    x0, y0, w, h = (int(v) for v in sys.argv[3:7])
    ys = [y for x in range(x0, x0 + w) for y in range(y0, y0 + h) if sum(px(x, y)) / 3 < 90]
    print(max(ys) - min(ys) + 1 if ys else 0)
elif command == "hue":
    r, g, b = (v / 255 for v in px(int(sys.argv[3]), int(sys.argv[4])))
    h, l, s = colorsys.rgb_to_hls(r, g, b)
    print(int(h * 360) if s > 0.3 else -1)
PY
}
within() { python3 -c "import sys; sys.exit(0 if $2 <= $1 <= $3 else 1)"; }

s start --root "$root" || fail "start"
s wait 1000
s hold valid 100 || fail "valid"
s wait 500
shot 01-one
title() { picture width "$work/shots/$1.png" 300 5 680 50; }
one_width=$(title 01-one)
[ "$one_width" -gt 20 ] || fail "no title on the playback screen"

# 1. Next: the wheel; left alone for its 2.5 s, the next project opens (its name in the top bar).
s hold button_next 100 || fail "next"
s wait 500
shot 02-wheel
[ "$(picture differ "$work/shots/02-wheel.png" "$work/shots/01-one.png" 0 60 1280 420)" -gt 20000 ] \
  || fail "no wheel after next"
s wait 3000
shot 03-two
[ "$(picture differ "$work/shots/03-two.png" "$work/shots/01-one.png" 0 60 1280 420)" = 0 ] \
  || fail "the playback screen is not back"
[ "$(picture differ "$work/shots/03-two.png" "$work/shots/01-one.png" 300 5 680 50)" -gt 0 ] \
  || fail "the title is still One's"
# "Two" is about as wide as "One"; "Three" is far wider.
two_width=$(title 03-two)
python3 -c "import sys; sys.exit(0 if 0.8 * $one_width <= $two_width <= 1.25 * $one_width else 1)" \
  || fail "the title (width $two_width against One's $one_width) is not Two's"

# 2. Menu, Open, the management mode: Two touched, then up.
s touch 40 30 || fail "menu"
s wait 500
shot 04-menu
s touch 586 170 || fail "open"
s wait 500
s touch 45 105 || fail "management mode"
s wait 300
s touch 400 152 || fail "touch Two"
s wait 300
s touch 1233 105 || fail "up"
s wait 500
shot 05-moved
order=$(python3 -c "import json; print(' '.join(p['name'] for p in json.load(open('$root/app/projects.json'))['projects']))")
[ "$order" = "Two One Three" ] || fail "projects.json holds $order"

# 3. Settings: Français, validated; the menu's captions change, its icons stay.
s touch 40 30 || fail "back to the menu"
s wait 500
s touch 785 370 || fail "settings"
s wait 500
s touch 485 93 || fail "language"
s wait 300
s touch 720 93 || fail "validate the language"
s wait 700
s touch 40 30 || fail "menu in French"
s wait 500
shot 06-menu-french
captions=$(picture differ "$work/shots/06-menu-french.png" "$work/shots/04-menu.png" 0 415 1280 40)
[ "$captions" -gt 1000 ] || fail "the captions of the second row did not change ($captions pixels)"
grep -q 'Fran' "$root/app/TranslateManager" || fail "the language is not stored"
# Back on the playback screen, the title opens the name's text entry: an Azerty keyboard. Its first
# two keys are "a" and "z", as high as each other; Qwerty's "q" reaches below "w".
s touch 40 30 || fail "back to playback"
s wait 500
s touch 600 30 || fail "title"
s wait 700
shot 07-azerty
s log | grep -q "can't find keyboard descriptor" && fail "no keyboard"
first=$(picture height "$work/shots/07-azerty.png" 20 105 105 85)
second=$(picture height "$work/shots/07-azerty.png" 146 105 105 85)
[ "$first" -gt 5 ] && [ "$second" -gt 5 ] || fail "no keys drawn ($first, $second)"
python3 -c "import sys; sys.exit(0 if $first <= 1.12 * $second else 1)" \
  || fail "the first key ($first px high) reaches below the second ($second px): not Azerty"
s touch 47 47 || fail "cancel the text entry"
s wait 500

# 4. The update: the picker, the question, the loading dialog; the script gets the one path.
s touch 40 30 || fail "menu for the update"
s wait 500
s touch 820 370 || fail "settings for the update"
s wait 500
s touch 323 437 || fail "update"
s wait 700
s touch 400 149 || fail "the update file"
s wait 700
# Next validates the question: its buttons move with the length of the file's path, which the text holds.
s hold button_next 100 || fail "validate the update"
s wait 500
shot 08-loading
for _ in $(seq 100); do [ -f "$root/usr/bin/apply-update.sh.args" ] && break; sleep 0.1; done
python3 - "$root/usr/bin/apply-update.sh.args" "$root/home/system.cantora.update" <<'PY' || fail "the script's arguments"
import sys
args = open(sys.argv[1], "rb").read().split(b"\0")
sys.exit(0 if args == [sys.argv[2].encode(), b""] else 1)
PY
# Power held: still the loading dialog's text.
s hold power 1200 || fail "power"
s wait 500
shot 09-power
[ "$(picture differ "$work/shots/09-power.png" "$work/shots/08-loading.png" 370 140 540 80)" = 0 ] \
  || fail "the loading dialog is gone after power"
s expect-log "Simulated platform, not run: poweroff" 100 && fail "powered off during the update"

# The script's result, shown at the next start: the success message's validate button is green.
grep -q 'status=success' "$root/app/update.result" || fail "no result written"
s stop
s start --root "$root" || fail "fresh start"
s wait 1000
shot 10-result
within "$(picture hue "$work/shots/10-result.png" 618 240)" 90 160 || fail "no success message"
[ ! -e "$root/app/update.result" ] || fail "the result is still there"
s stop
echo "scenario_projects: passed"
