#!/usr/bin/env bash
# The storage screen on the whole pedal, over the playback scenarios' stored project and a stick:
# reached from the menu and worked by the wheel and valid alone, a ticked local file goes onto the stick
# by the right-copy button, byte for byte; a touch held on the stick's row opens the text entry while
# it is still down, a name typed on its keyboard by touch renames the file; a copy held by the driver's
# pause, then power held and SHUTDOWN chosen: the tear-down waits for the copy (the screens go only once
# the pause is released), which then ends, and the program exits with status 3, the settings and the
# projects written before the poweroff line. A screenshot per step in the work folder.
#   scenario_storage.sh <driver> <program> <work folder>
source "$(dirname "$0")/../../app/scenarios/scenario_common.sh" "$1" "$2" "$3"
rm -rf "$work/shots" "$work/root"
mkdir -p "$work/shots"
source "$(dirname "$0")/../common/scenario_steps.sh"
sum() { sha256sum "$1" 2>/dev/null | cut -d' ' -f1; }
# Waits up to 10 s for the file to hold the same bytes as the reference.
same_within() { poll_until 10000 same_bytes "$1" "$2"; }
same_bytes() { [ -f "$1" ] && [ "$(sum "$1")" = "$(sum "$2")" ]; }
# Keys of the text entry by touch: each a tap, taken in the order they come, so only the last one
# needs waiting for.
taps() { for key in "$@"; do s touch $key || fail "the key at $key"; done; }

source "$(dirname "$0")/../playback/scenario_fixture.sh"
make_fixture "$work/root" || fail "fixture"
home=$work/root/home
stick=$work/root/tmp/media/STICK
mkdir -p "$stick"

s start --root "$work/root" || fail "start"
s expect-log "Simulator tracks loaded" 30000 || fail "the tracks did not load"
shot 00-start
press valid || fail "valid on the start page"
shown 01-playback 00-start && steady 01-playback || fail "no playback screen after valid"
# The top bar's menu button, at its left end.
s mark && s touch 40 30 && s expect-new "Simulator event [2]" || fail "menu button"
shown 02-menu 01-playback 300 0 680 60 && steady 02-menu || fail "no menu"

# Menu: valid selects its first entry (Levels); four steps on, Storage; valid opens it. A selection
# left alone for 5 s lapses: the screenshots between the steps of a selection are quick ones.
press valid && wheel -4 || fail "menu navigation"
shot 03-menu-storage
press valid || fail "open storage"
shown 04-storage 03-menu-storage 300 0 680 60 && steady 04-storage || fail "no storage screen"

# Storage: the first widget is the left row's "local" button; then "STICK", the left pane's path button,
# drums.mp3, song.wav; valid ticks it. Leaving the pane: the left-copy button, then the right-copy one.
press valid && wheel -4 && press valid || fail "tick song.wav"
shot 05-ticked
wheel -2 || fail "to the right-copy button"
shot 06-right-copy
press valid || fail "copy"
same_within "$stick/song.wav" "$home/song.wav" || fail "song.wav is not on the stick as it is at home"
[ "$(ls -A "$stick")" = "song.wav" ] || fail "the stick holds more than the ticked file: $(ls -A "$stick")"
# The stick's pane lists the copy: its first row drawn.
shown 07-copied 06-right-copy 660 160 600 45 || fail "the stick's pane does not list the copy"

# Rename: a touch held on the stick's row (the right pane's first row) opens the text entry, while the
# touch is still down.
s touch-press 900 181 || fail "hold on the row"
shown 08-text-entry 07-copied 300 0 680 60 && steady 08-text-entry || fail "no text entry under the held touch"
s touch-release || fail "release the row"
# The lower Qwerty page: backspace at the end of row 3; the "!#1" link at the start of row 4 and, on
# the special page, "abc" at the same place; "." second on the special page's row 3.
for _ in $(seq 8); do taps "1154 330"; done
taps "577 147" "80 238" "1058 238" "325 147" # take
taps "136 422" "199 330" "136 422" # the dot
taps "199 147" "80 238" "640 330" # wav
shown 09-typed 08-text-entry 0 0 1280 90 && steady 09-typed || fail "the field did not change"
# The validate button, right of the field.
s touch 1231 47 || fail "validate"
same_within "$stick/take.wav" "$home/song.wav" || fail "no take.wav with song.wav's bytes on the stick"
[ ! -e "$stick/song.wav" ] || fail "song.wav is still on the stick"
shown 10-renamed 09-typed 300 0 680 60 && steady 10-renamed || fail "the storage screen is not back"

# A copy held by the driver: drums.mp3 ticked by a tap on its row, the right-copy button touched.
s touch 300 181 || fail "tick drums.mp3"
shown 11-ticked 10-renamed 0 160 640 45 || fail "drums.mp3 not ticked"
s pause && s expect-log "Simulator command pause close" || fail "pause"
s touch 640 263 || fail "right-copy button"
# The loading dialog over the screen: the copy has started, and holds.
shown 12-copying 11-ticked 300 0 680 60 || fail "no loading dialog for the copy"
[ ! -e "$stick/drums.mp3" ] || fail "the held copy went on"
# Whatever is in the application folder now is not what the tear-down writes.
rm -f "$work/root/app/settings.json" "$work/root/app/projects.json"

# Power held: the shutdown page over the loading dialog; valid selects CANCEL, the wheel SHUTDOWN.
press power 1200 || fail "power"
shown 13-shutdown 12-copying 0 60 1280 420 && steady 13-shutdown || fail "no shutdown page"
press valid && wheel -1 || fail "to SHUTDOWN"
shot 14-shutdown-chosen
press valid || fail "shut down"
# The tear-down waits for the held copy: it has reached the screens, and the program still runs,
# nothing powered off, nothing copied yet.
s expect-new "CantoraEventManager::Deinitialize() Instance deleted" || fail "no tear-down after SHUTDOWN"
[ ! -f "$CANTORA_SCENARIO/app.status" ] || fail "the program ended under a held copy: $(cat "$CANTORA_SCENARIO/app.status")"
s log-new | grep -q "Application exited with code" && fail "the loop's end was logged under a held copy"
[ ! -e "$stick/drums.mp3" ] || fail "the held copy went on"
s resume || fail "resume"
status=$(s wait-exit) || fail "wait-exit"
[ "$status" = 3 ] || fail "status $status after the shutdown, not 3"
same_within "$stick/drums.mp3" "$home/drums.mp3" || fail "the released copy did not end with drums.mp3 on the stick"
s log | grep -q "QThread: Destroyed while thread is still running" && fail "a running worker was destroyed"
# The screens went only once the copy was let go.
line_of() { s log | grep -nF -- "$1" | tail -1 | cut -d: -f1; }
released=$(line_of "Simulator command pause open")
screens=$(line_of "CantoraScreenManager::Deinitialize() Instance deleted")
[ -n "$released" ] && [ -n "$screens" ] && [ "$screens" -gt "$released" ] \
  || fail "the screens went before the held copy was let go"
poweroff=$(line_of 'Simulated platform, not run: poweroff')
[ -n "$poweroff" ] || fail "poweroff not logged"
for manager in ProjectManager SettingsManager; do
  line=$(line_of "$manager::Deinitialize() Instance deleted")
  [ -n "$line" ] && [ "$line" -lt "$poweroff" ] || fail "$manager went after the poweroff line"
done
for file in settings.json projects.json; do
  [ "$("$measure" json "$work/root/app/$file" 2>/dev/null)" = ok ] || fail "$file was not written at the tear-down"
done
[ "$("$measure" project-names "$work/root/app/projects.json")" = Scenario ] || fail "projects.json lost the stored project"
s stop
echo "scenario_storage: passed"
