#!/usr/bin/env bash
# The whole pedal through the scenario driver: the input road from the control FIFO, the desktop keys
# and the wheel to the event bus, the picture of the panel, the sound stream, a restart, the power-off
# exit and a killed run.
#   scenario_shell.sh <driver> <program> <work folder>
source "$(dirname "$0")/scenario_common.sh" "$1" "$2" "$3"
mkdir -p "$work"

s start || fail "start"

# Switches through the control FIFO, with the gesture timing of the event manager.
s press button_start_stop && s wait 200 && s release button_start_stop || fail "press"
s expect-log "Simulator event [5, 1]" || fail "start/stop short press"
s hold button_next 600 || fail "hold"
s expect-log "Simulator event [6, 4]" && s expect-log "Simulator event [6, 8]" || fail "next hold"
s hold track3 100 && s expect-log "Simulator event [4, 2, 1]" || fail "track3"
s wheel -1 && s expect-log "Simulator event [10, -1]" || fail "wheel"

# The panel: a tap puts the pointer over the window, which then has the keys (no window manager).
s touch 640 240 || fail "touch"
s touch-press 100 100 && s touch-move 200 100 && s touch-release || fail "touch drag"
display=$(cat "$CANTORA_SCENARIO/display")
DISPLAY=$display xdotool keydown Return && sleep 0.2 && DISPLAY=$display xdotool keyup Return || fail "key"
s expect-log "Simulator event [8, 1]" || fail "Return is the valid switch"
DISPLAY=$display xdotool key Up && s expect-log "Simulator event [10, 1]" || fail "Up is a wheel step"
s screenshot "$work/panel.png" || fail "screenshot"
[ "$(identify -format '%wx%h' "$work/panel.png")" = "1280x480" ] || fail "the picture is not the panel's size"

# The stream runs: what is played reaches the file.
s expect-log 'Use audio output device "i2smaster-i2s-dit-hifi"' 10000 || fail "the board's output"
size1=$(stat -c %s "$CANTORA_SCENARIO/played.raw" 2>/dev/null || echo 0)
s wait 500
size2=$(stat -c %s "$CANTORA_SCENARIO/played.raw" 2>/dev/null || echo 0)
[ "$size2" -gt "$size1" ] || fail "nothing played ($size1 then $size2 bytes)"

# The driver's hold on long work reaches the program.
s pause && s expect-log "Simulator command pause close" || fail "pause"
s resume && s expect-log "Simulator command pause open" || fail "resume"

# Restart: everything again, inputs included.
s exit 2 && s expect-log "Restarting app" || fail "restart"
s expect-log "Application session restarted at " 10000 || fail "restart line"
for _ in $(seq 200); do [ "$(s log | grep -c 'Simulator ready')" -ge 2 ] && break; sleep 0.1; done
[ "$(s log | grep -c 'Simulator ready')" -ge 2 ] || fail "no second pass"
s hold valid 100 && s expect-log "Simulator event [8, 1]" || fail "valid after restart"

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
echo "scenario passed"
