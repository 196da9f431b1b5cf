#!/usr/bin/env bash
# The whole pedal through the scenario driver: the input road from the control FIFO, the desktop keys
# and the wheel to the event bus, the driver's waits on the log and on the picture, the sound stream, a
# restart, the power-off exit, a killed program, and a killed script whose run is stopped all the same.
#   scenario_shell.sh <driver> <program> <work folder>
source "$(dirname "$0")/scenario_common.sh" "$1" "$2" "$3"
mkdir -p "$work"

s start || fail "start"

# Switches through the control FIFO, with the gesture timing of the event manager: edges of the
# script's timing, and presses and holds timed by the program.
# The switch is let go once the long press is on the bus, so the gesture is one whatever the load.
s down button_start_stop && s expect-log "Simulator event [5, 2]" && s up button_start_stop || fail "edges"
s mark && s press button_start_stop && s expect-new "Simulator event [5, 1]" || fail "start/stop short press"
s hold button_next 600 || fail "hold"
s expect-log "Simulator event [6, 4]" && s expect-log "Simulator event [6, 8]" || fail "next hold"
s log | grep -qE "Simulator released button_next after (5[0-9][0-9]|[6-9][0-9][0-9]|[0-9]{4,}) ms" \
  || fail "the hold of 600 ms was not held that long"
# A short press of next is one, however busy the machine: no hold starts.
s mark && s press button_next || fail "press next"
s expect-new "Simulator event [6, 1]" || fail "next short press"
s log-new | grep -qF "Simulator event [6, 4]" && fail "a short press of next was taken as a hold"
s press track3 && s expect-log "Simulator event [4, 2, 1]" || fail "track3"
s wheel -1 && s expect-log "Simulator event [10, -1]" || fail "wheel"
# A line from before the mark does not count as new.
s mark || fail "mark"
s expect-new "Simulator ready" 300 2>/dev/null && fail "expect-new took a line from before the mark"

# The panel: a tap puts the pointer over the window, which then has the keys (no window manager).
s touch 640 240 || fail "touch"
s touch-press 100 100 && s touch-move 200 100 && s touch-release || fail "touch drag"
display=$(cat "$CANTORA_SCENARIO/display")
DISPLAY=$display xdotool keydown Return sleep 0.2 keyup Return || fail "key"
s expect-log "Simulator event [8, 1]" || fail "Return is the valid switch"
DISPLAY=$display xdotool key Up && s expect-log "Simulator event [10, 1]" || fail "Up is a wheel step"
s expect-screen-steady "$work/panel.png" || fail "the panel does not settle"
[ "$("$measure" size "$work/panel.png")" = "1280 480" ] || fail "the picture is not the panel's size"
# The picture waits: against a doctored copy of the panel the screen differs at once; against the
# panel itself, inside a box that nothing redraws, it never does and the wait gives up.
convert "$work/panel.png" -fill red -draw "point 5 470" "$work/doctored.png" || fail "doctor the panel"
s expect-screen-change "$work/doctored.png" "$work/now.png" 10000 0 460 20 20 || fail "no change from the doctored panel"
[ "$("$measure" differ "$work/now.png" "$work/panel.png" 0 460 20 20)" = 0 ] || fail "the corner was redrawn"
s expect-screen-change "$work/panel.png" "$work/now.png" 500 0 460 20 20 2>/dev/null \
  && fail "a change seen where there was none"

# The stream runs: what is played reaches the file.
s expect-log 'Use audio output device "i2smaster-i2s-dit-hifi"' 10000 || fail "the board's output"
played_bytes() { stat -c %s "$CANTORA_SCENARIO/played.raw" 2>/dev/null || echo 0; }
size1=$(played_bytes)
for _ in $(seq 100); do [ "$(played_bytes)" -gt "$size1" ] && break; sleep 0.1; done
[ "$(played_bytes)" -gt "$size1" ] || fail "nothing played in 10 s (still $size1 bytes)"

# The driver's hold on long work reaches the program.
s pause && s expect-log "Simulator command pause close" || fail "pause"
s resume && s expect-log "Simulator command pause open" || fail "resume"

# Restart: everything again, inputs included.
s mark && s exit 2 && s expect-log "Restarting app" || fail "restart"
s expect-log "Application session restarted at " 10000 || fail "restart line"
s expect-new "Simulator ready" 20000 || fail "no second pass"
s mark && s press valid && s expect-new "Simulator event [8, 1]" || fail "valid after restart"

s exit 3 || fail "exit 3"
[ "$(s wait-exit)" = 3 ] || fail "status of exit 3"
s log | grep -A2 'Application exited with code 3' | grep -q 'Shutting down system' || fail "no shutdown line"
s expect-log "Simulated platform, not run: poweroff" || fail "poweroff not logged"
s stop

# A killed run is reported as such and cleaned up.
s start || fail "second start"
s kill || fail "kill"
[ "$(s wait-exit)" = 137 ] || fail "status of a killed program"
s stop

# A script killed outright runs no trap of its own: the driver's watcher stops what it started.
owned=$work/owned
rm -rf "$owned"
mkdir -p "$owned"
cat >"$owned/script.sh" <<'SH'
source "$1" "$2" "$3" "$4"
s start || exit 1
: >"$work/started"
exec sleep 600
SH
bash "$owned/script.sh" "$(dirname "$0")/scenario_common.sh" "$driver" "$CANTORA_APP" "$owned" &
owner=$!
for _ in $(seq 600); do [ -f "$owned/started" ] || ! kill -0 $owner 2>/dev/null && break; sleep 0.1; done
[ -f "$owned/started" ] || { kill -9 $owner 2>/dev/null; fail "the owned run did not start"; }
pids="$(cat "$owned/state/app.pid" "$owned/state/xvfb.pid" "$owned/state/jack/jackd.pid")"
kill -9 $owner
wait $owner 2>/dev/null
any_alive() { for p in $pids; do kill -0 "$p" 2>/dev/null && return 0; done; return 1; }
for _ in $(seq 300); do any_alive || break; sleep 0.1; done
if any_alive; then
  CANTORA_SCENARIO=$owned/state s stop
  fail "a killed script left its run behind (pids $pids)"
fi
echo "scenario passed"
