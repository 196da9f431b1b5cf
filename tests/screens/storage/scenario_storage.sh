#!/usr/bin/env bash
# The storage screen on the whole pedal, over the playback scenarios' stored project and a stick:
# reached from the menu and worked by the wheel and valid alone, a ticked local file goes onto the stick
# by the right-copy button, byte for byte; a touch held 1.6 s on the stick's row opens the text entry,
# a name typed on its keyboard by touch renames the file; a copy held by the driver's pause, then power
# held and SHUTDOWN chosen: the program waits for the copy, which ends once the pause is released, and
# exits with status 3, the settings and the projects written before the poweroff line. A screenshot per
# step in the work folder.
#   scenario_storage.sh <driver> <program> <work folder>
source "$(dirname "$0")/../../app/scenarios/scenario_common.sh" "$1" "$2" "$3"
rm -rf "$work/shots" "$work/root"
mkdir -p "$work/shots"
shot() { s screenshot "$work/shots/$1.png" || fail "screenshot $1"; }
# Valid and the wheel with the pause a finger leaves between them; the selection's 5 s time-out is far.
valid() { s hold valid 100 && s wait 250; }
wheel() { s wheel "$1" && s wait 250; }
tap() { s touch "$1" "$2" && s wait "${3:-150}"; }
sum() { sha256sum "$1" 2>/dev/null | cut -d' ' -f1; }
# Waits up to 10 s for the file to hold the same bytes as the reference.
same_within() {
  for _ in $(seq 100); do
    [ -f "$1" ] && [ "$(sum "$1")" = "$(sum "$2")" ] && return 0
    sleep 0.1
  done
  return 1
}

source "$(dirname "$0")/../playback/scenario_fixture.sh"
make_fixture "$work/root" || fail "fixture"
home=$work/root/home
stick=$work/root/tmp/media/STICK
mkdir -p "$stick"

s start --root "$work/root" || fail "start"
s wait 800
valid || fail "valid on the start page"
s wait 300
shot 01-playback
# The top bar's menu button, at its left end.
tap 40 30 400 || fail "menu button"
shot 02-menu

# Menu: valid selects its first entry (Levels); four steps on, Storage; valid opens it.
valid && wheel -4 || fail "menu navigation"
shot 03-menu-storage
valid || fail "open storage"
s wait 300
shot 04-storage

# Storage: the first widget is the left row's "local" button; then "STICK", the left pane's path button,
# drums.mp3, song.wav; valid ticks it. Leaving the pane: the left-copy button, then the right-copy one.
valid && wheel -4 && valid || fail "tick song.wav"
shot 05-ticked
wheel -2 || fail "to the right-copy button"
shot 06-right-copy
valid || fail "copy"
same_within "$stick/song.wav" "$home/song.wav" || fail "song.wav is not on the stick as it is at home"
[ "$(ls -A "$stick")" = "song.wav" ] || fail "the stick holds more than the ticked file: $(ls -A "$stick")"
s wait 500
shot 07-copied

# Rename: a touch held on the stick's row (the right pane's first row) opens the text entry.
s touch-press 900 181 && s wait 1600 && s touch-release || fail "hold on the row"
s wait 600
shot 08-text-entry
# The lower Qwerty page: backspace at the end of row 3; the "!#1" link at the start of row 4 and, on
# the special page, "abc" at the same place; "." second on the special page's row 3.
for _ in $(seq 8); do tap 1154 330 || fail "backspace"; done
for key in "577 147" "80 238" "1058 238" "325 147"; do tap $key || fail "letter at $key"; done # take
tap 136 422 300 && tap 199 330 && tap 136 422 300 || fail "the dot"
for key in "199 147" "80 238" "640 330"; do tap $key || fail "letter at $key"; done # wav
shot 09-typed
# The validate button, right of the field.
tap 1231 47 800 || fail "validate"
shot 10-renamed
same_within "$stick/take.wav" "$home/song.wav" || fail "no take.wav with song.wav's bytes on the stick"
[ ! -e "$stick/song.wav" ] || fail "song.wav is still on the stick"

# A copy held by the driver: drums.mp3 ticked by a tap on its row, the right-copy button touched.
tap 300 181 500 || fail "tick drums.mp3"
shot 11-ticked
s pause && s expect-log "Simulator command pause close" || fail "pause"
tap 640 263 800 || fail "right-copy button"
shot 12-copying
[ ! -e "$stick/drums.mp3" ] || fail "the held copy went on"
# Whatever is in the application folder now is not what the tear-down writes.
rm -f "$work/root/app/settings.json" "$work/root/app/projects.json"

# Power held: the shutdown page over the loading dialog; valid selects CANCEL, the wheel SHUTDOWN.
s hold power 1200 && s wait 500 || fail "power"
shot 13-shutdown
valid && wheel -1 || fail "to SHUTDOWN"
shot 14-shutdown-chosen
s hold valid 100 || fail "shut down"
# The tear-down waits for the held copy: still running, nothing powered off, nothing copied yet.
s wait 1500
[ ! -f "$CANTORA_SCENARIO/app.status" ] || fail "the program ended under a held copy: $(cat "$CANTORA_SCENARIO/app.status")"
s log | grep -q "Application exited with code" && fail "the loop's end was logged under a held copy"
[ ! -e "$stick/drums.mp3" ] || fail "the held copy went on"
s resume || fail "resume"
status=$(s wait-exit) || fail "wait-exit"
[ "$status" = 3 ] || fail "status $status after the shutdown, not 3"
same_within "$stick/drums.mp3" "$home/drums.mp3" || fail "the released copy did not end with drums.mp3 on the stick"
s log | grep -q "QThread: Destroyed while thread is still running" && fail "a running worker was destroyed"
poweroff=$(s log | grep -n 'Simulated platform, not run: poweroff' | tail -1 | cut -d: -f1)
[ -n "$poweroff" ] || fail "poweroff not logged"
for manager in ProjectManager SettingsManager; do
  line=$(s log | grep -n "$manager::Deinitialize() Instance deleted" | tail -1 | cut -d: -f1)
  [ -n "$line" ] && [ "$line" -lt "$poweroff" ] || fail "$manager went after the poweroff line"
done
for file in settings.json projects.json; do
  python3 -c 'import json, sys; json.load(open(sys.argv[1]))' "$work/root/app/$file" 2>/dev/null \
    || fail "$file was not written at the tear-down"
done
python3 - "$work/root/app/projects.json" <<'PY' || fail "projects.json lost the stored project"
import json, sys
names = [p["name"] for p in json.load(open(sys.argv[1]))["projects"]]
sys.exit(0 if names == ["Scenario"] else 1)
PY
s stop
echo "scenario_storage: passed"
