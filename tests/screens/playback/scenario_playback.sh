#!/usr/bin/env bash
# The first whole-window run of the pages: the start screen over a stored project {30 s WAV, "", muted
# 5 s MP3, missing file}; valid shows the playback screen; start/stop plays the project, its cursor
# moving, and stops it; the loop button shows the loop's dashed cursors and hides them again; next held
# moves on; track 2 held records onto the empty row (blue) and pressed again stops (colours back); a
# stick shows the USB button, whose message next closes; power held shows the shutdown screen; valid, wheel, valid ends the program with status 3 and the
# poweroff line comes after the last manager is gone. A screenshot per step in the work folder.
#   scenario_playback.sh <driver> <program> <work folder> <the bottom bar of 30 s, drawn offscreen>
source "$(dirname "$0")/../../app/scenarios/scenario_common.sh" "$1" "$2" "$3"
bar_picture=$4
rm -rf "$work/shots" "$work/root"
mkdir -p "$work/shots"

source "$(dirname "$0")/scenario_fixture.sh"
make_fixture "$work/root" || fail "fixture"

# The pictures, read by scenario_measure. Row 1 spans y 60..137; above its waveform (line 70) its
# background is plain, so the row's drawn span is what is green or dark there.
brightness() { "$measure" brightness "$1" "$2" "$3"; }
dark_at() { [ "$(brightness "$1" "$2" "$3")" -lt 90 ]; }
light_at() { [ "$(brightness "$1" "$2" "$3")" -gt 150 ]; }
hue() { "$measure" hue "$1" "$2" "$3"; }
hue_within() { within "$(hue "$1" "$2" "$3")" "$4" "$5"; }
# The first row's solid cursor as seconds of the 30 s project, "none" without one.
cursor() {
  local at
  at=$("$measure" cursor "$1" 200 64 1080 70 70) || return 1
  [ "$at" = none ] && { echo none; return; }
  awk -v at="$at" 'BEGIN { printf "%.3f\n", at * 30 }'
}
# How many columns of the first row are dashed (the loop's cursors).
dashed() { "$measure" dashed "$1" 200 64 1080 70 70; }
differ() { "$measure" differ "$@"; }
# The centre "X Y" of what differs between two pictures inside a box, "none" for nothing.
changed_centre() {
  local box
  box=$("$measure" changed "$@") || return 1
  [ "$box" = none ] && { echo none; return; }
  read -r x y w h <<<"$box"
  echo "$(( x + w / 2 )) $(( y + h / 2 ))"
}

# The largest absolute sample that the stream played in its last MS milliseconds.
loudest() {
  local raw=$CANTORA_SCENARIO/played.raw frames span=$(( $1 * 48 ))
  frames=$("$measure" frames "$raw") || return 1
  [ "$frames" -gt "$span" ] || { echo 0; return; }
  "$measure" peak "$raw" $(( frames - span )) "$frames"
}
heard() { within "$(loudest 500)" 0.1 1e9; }
silent() { within "$(loudest 250)" 0 0.01; }

s start --root "$work/root" || fail "start"
# The start page's dark background over the screen area.
shoot_until "$work/shots/01-start.png" 20000 dark_at "$work/shots/01-start.png" 20 460 || fail "no start background"

# The playback screen, once its tracks are in memory (their rows drawn): the bottom bar as the same
# build draws it offscreen for the 30 s project, stopped at 0 (the bar spans y 440..480 of the panel;
# the picture is the bar alone), and the first row's cursor at the start.
s expect-log "Simulator tracks loaded" 30000 || fail "the tracks did not load"
s press valid || fail "valid"
playback_shown() {
  light_at "$1" 600 460 || return 1
  "$measure" crop "$1" 0 440 1280 40 "$work/shots/02-bottom-bar.png" >/dev/null || return 1
  [ "$(differ "$work/shots/02-bottom-bar.png" "$bar_picture" 0 0 1280 40)" = 0 ] && [ "$(cursor "$1")" != none ]
}
shoot_until "$work/shots/02-playback.png" 10000 playback_shown "$work/shots/02-playback.png" \
  || fail "no playback screen with the bottom bar of $bar_picture and a cursor (bar light: $(brightness "$work/shots/02-playback.png" 600 460))"
[ "$(cursor "$work/shots/02-playback.png")" = "0.000" ] || fail "the cursor is not at the start"

# Playing: the cursor moves on and the song is heard; stopped, the stream falls silent.
s press button_start_stop || fail "start"
moved() { local at; at=$(cursor "$1"); [ "$at" != none ] && within "$at" 0.5 30; }
shoot_until "$work/shots/03-playing.png" 10000 moved "$work/shots/03-playing.png" \
  || fail "the cursor did not move on (at $(cursor "$work/shots/03-playing.png") s)"
poll_until 10000 heard || fail "nothing heard while playing ($(loudest 500))"
s press button_start_stop || fail "stop"
poll_until 10000 silent || fail "still playing after the stop ($(loudest 250))"
s screenshot "$work/shots/04-stopped.png" || fail "screenshot stopped"
[ "$(dashed "$work/shots/04-stopped.png")" = 0 ] || fail "loop cursors while the loop is off"

# The loop button (bottom left of the screen area) shows the loop's dashed cursors; again, hides them.
loop_shown() { [ "$(dashed "$1")" -gt 0 ]; }
loop_hidden() { [ "$(dashed "$1")" = 0 ]; }
s touch 30 410 || fail "loop on"
shoot_until "$work/shots/05-loop-on.png" 10000 loop_shown "$work/shots/05-loop-on.png" || fail "no dashed cursors with the loop on"
s touch 30 410 || fail "loop off"
shoot_until "$work/shots/06-loop-off.png" 10000 loop_hidden "$work/shots/06-loop-off.png" || fail "dashed cursors with the loop off"

# Next held 1 s moves on by at least 3 s, still inside the song.
before=$(cursor "$work/shots/06-loop-off.png")
s hold button_next 1000 || fail "next"
moved_on() { local at; at=$(cursor "$1"); [ "$at" != none ] && within "$at" "$(awk -v b="$before" 'BEGIN { print b + 3 }')" 1e9; }
shoot_until "$work/shots/07-next.png" 10000 moved_on "$work/shots/07-next.png" \
  || fail "next held moved the cursor from $before s to $(cursor "$work/shots/07-next.png") s"
after=$(cursor "$work/shots/07-next.png")
within "$after" 0 29.999 || fail "next held moved the cursor from $before s to $after s, past the song"

# Track 2 held records onto the empty row: its title area blue; pressed again, the row is a track's.
s hold track2 1200 || fail "record"
shoot_until "$work/shots/08-recording.png" 10000 hue_within "$work/shots/08-recording.png" 20 150 200 240 \
  || fail "the recording row's title area has hue $(hue "$work/shots/08-recording.png" 20 150)"
s press track2 || fail "record stop"
shoot_until "$work/shots/09-recorded.png" 10000 hue_within "$work/shots/09-recorded.png" 20 150 90 160 \
  || fail "the recorded row's title area has hue $(hue "$work/shots/09-recorded.png" 20 150)"
hue_within "$work/shots/09-recorded.png" 20 70 90 160 || fail "row 1 is no longer green"
row3=$(hue "$work/shots/09-recorded.png" 20 230)
within "$row3" 0 15 || within "$row3" 340 359 || fail "row 3 is no longer red (hue $row3)"

# A stick under the media folder: the USB button in the top bar; touched, its message; next closes it.
# The top bar is compared with a picture taken once the screen has settled after the recording, so
# nothing else that changed since (the save button) moves the touch.
s expect-screen-steady "$work/shots/10-before-usb.png" || fail "the panel does not settle after the recording"
mkdir -p "$work/root/tmp/media/STICK"
s expect-screen-change "$work/shots/10-before-usb.png" "$work/shots/10-usb.png" 10000 0 0 1280 60 \
  || fail "no USB button in the top bar"
s expect-screen-steady "$work/shots/10-usb.png" || fail "the top bar does not settle"
button=$(changed_centre "$work/shots/10-usb.png" "$work/shots/10-before-usb.png" 0 0 1280 60)
[ "$button" != none ] || fail "the USB button went again"
s touch $button || fail "usb"
message_shown() { [ "$(differ "$1" "$work/shots/10-usb.png" 200 60 1080 380)" -gt 20000 ]; }
shoot_until "$work/shots/10-usb-message.png" 10000 message_shown "$work/shots/10-usb-message.png" \
  || fail "no message over the screen"
s press button_next || fail "next on the message"
message_closed() { [ "$(differ "$1" "$work/shots/10-usb.png" 0 60 1280 380)" = 0 ]; }
shoot_until "$work/shots/10-usb-closed.png" 10000 message_closed "$work/shots/10-usb-closed.png" \
  || fail "the message is still shown after next"

s hold power 1200 || fail "power"
shoot_until "$work/shots/11-shutdown.png" 10000 dark_at "$work/shots/11-shutdown.png" 20 460 || fail "no shutdown page"

# Valid selects CANCEL, the wheel moves to SHUTDOWN, valid confirms; each press returns once its
# gesture is on the bus, so the wheel finds CANCEL selected.
s press valid && s mark && s wheel -1 && s expect-new "Simulator event [10, -1]" && s press valid || fail "confirm"
[ "$(s wait-exit)" = 3 ] || fail "status of the shutdown"
s expect-log "Simulated platform, not run: poweroff" || fail "poweroff not logged"
last_deleted=$(s log | grep -n ' Instance deleted' | tail -1 | cut -d: -f1)
poweroff=$(s log | grep -n 'Simulated platform, not run: poweroff' | tail -1 | cut -d: -f1)
[ -n "$last_deleted" ] && [ "$poweroff" -gt "$last_deleted" ] || fail "poweroff before the tear-down"
s stop
echo "scenario_playback: passed"
