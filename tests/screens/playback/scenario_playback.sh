#!/usr/bin/env bash
# The first whole-window run of the pages: the start screen over a stored project {30 s WAV, "", muted
# 5 s MP3, missing file}; valid shows the playback screen; start/stop plays the project and stops it;
# power held shows the shutdown screen; valid, wheel, valid ends the program with status 3 and the
# poweroff line comes after the last manager is gone. A screenshot per step in the work folder.
#   scenario_playback.sh <driver> <program> <work folder>
set -uo pipefail
driver=$1
export CANTORA_APP=$2
export CANTORA_SCENARIO=$3/state
work=$3
rm -rf "$work/shots" "$work/root"
mkdir -p "$work/shots"
s() { bash "$driver" "$@"; }
fail() { echo "FAIL: $*" >&2; s log | tail -40 >&2; s stop; exit 1; }
trap 's stop >/dev/null 2>&1' EXIT

source "$(dirname "$0")/scenario_fixture.sh"
make_fixture "$work/root" || fail "fixture"

# The brightness (0..255) of the panel's pixel at x y in a screenshot.
brightness() { convert "$1" -format "%[fx:int(255*p{$2,$3}.intensity)]" info:; }
# The largest absolute sample of the last second that the stream played.
loudest() {
  python3 - "$CANTORA_SCENARIO/played.raw" <<'PY'
import array, os, sys
path = sys.argv[1]
size = os.path.getsize(path)
want = 48000 * 2 * 4
with open(path, "rb") as f:
    f.seek(max(0, size - want) // 4 * 4)
    data = array.array("f", f.read())
print(max((abs(v) for v in data), default=0.0))
PY
}

s start --root "$work/root" || fail "start"
s wait 1000
s screenshot "$work/shots/01-start.png" || fail "screenshot start"
# The start page's dark background over the screen area.
[ "$(brightness "$work/shots/01-start.png" 20 460)" -lt 90 ] || fail "no start background"

s hold valid 100 || fail "valid"
s wait 500
s screenshot "$work/shots/02-playback.png" || fail "screenshot playback"
# The bottom bar's light background, between its two labels.
[ "$(brightness "$work/shots/02-playback.png" 600 460)" -gt 150 ] || fail "still the start page"

s hold button_start_stop 100 || fail "start"
s wait 1500
played=$(loudest)
python3 -c "import sys; sys.exit(0 if $played > 0.1 else 1)" || fail "nothing heard while playing ($played)"
s screenshot "$work/shots/03-playing.png" || fail "screenshot playing"
s hold button_start_stop 100 || fail "stop"
s wait 1500
stopped=$(loudest)
python3 -c "import sys; sys.exit(0 if $stopped < 0.01 else 1)" || fail "still playing after the stop ($stopped)"

s hold power 1200 || fail "power"
s wait 500
s screenshot "$work/shots/04-shutdown.png" || fail "screenshot shutdown"
[ "$(brightness "$work/shots/04-shutdown.png" 20 460)" -lt 90 ] || fail "no shutdown page"

# Valid selects CANCEL, the wheel moves to SHUTDOWN, valid confirms.
s hold valid 100 && s wait 200 && s wheel -1 && s wait 200 && s hold valid 100 || fail "confirm"
[ "$(s wait-exit)" = 3 ] || fail "status of the shutdown"
s expect-log "Simulated platform, not run: poweroff" || fail "poweroff not logged"
last_deleted=$(s log | grep -n ' Instance deleted' | tail -1 | cut -d: -f1)
poweroff=$(s log | grep -n 'Simulated platform, not run: poweroff' | tail -1 | cut -d: -f1)
[ -n "$last_deleted" ] && [ "$poweroff" -gt "$last_deleted" ] || fail "poweroff before the tear-down"
s stop
echo "scenario_playback: passed"
