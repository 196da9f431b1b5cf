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

# The brightness (0..255) of the panel's pixel at x y in a screenshot.
brightness() { convert "$1" -format "%[fx:int(255*p{$2,$3}.intensity)]" info:; }
# Pictures read by python from ImageMagick's raw RGB of the whole panel.
#   picture.py cursor FILE: the first row's solid cursor as seconds of the 30 s project
#   picture.py dashed FILE: how many columns of the first row are dashed (the loop's cursors)
#   picture.py hue FILE X Y: the hue (0..359) of a pixel, -1 for a grey
#   picture.py differ FILE FILE X Y W H: how many pixels of the box differ
#   picture.py changed FILE FILE Y0 Y1: the centre "X Y" of what differs between the rows Y0..Y1
picture() {
  python3 - "$@" <<'PY'
import colorsys, subprocess, sys
def load(path):
    raw = subprocess.run(["convert", path, "-depth", "8", "rgb:-"], check=True, capture_output=True).stdout
    return lambda x, y: tuple(raw[3 * (y * 1280 + x):3 * (y * 1280 + x) + 3])
def dark(p): return sum(p) / 3 < 70
def green(p): return p[1] > p[0] + 20 and p[1] > p[2] + 10
command, path = sys.argv[1], sys.argv[2]
px = load(path)
if command in ("cursor", "dashed"):
    # Row 1 spans y 60..137; above its waveform its background is plain.
    xs = [x for x in range(200, 1280) if green(px(x, 70)) or dark(px(x, 70))]
    left, right = min(xs), max(xs)
    if command == "cursor":
        solid = [x for x in range(left, right + 1) if all(dark(px(x, y)) for y in range(64, 134))]
        print("%.3f" % ((solid[0] - left) / (right - left) * 30.0) if solid else "none")
    else:
        counts = [sum(dark(px(x, y)) for y in range(64, 134)) for x in range(left, right + 1)]
        print(sum(1 for c in counts if 10 <= c <= 60))
elif command == "hue":
    r, g, b = (v / 255 for v in px(int(sys.argv[3]), int(sys.argv[4])))
    h, l, s = colorsys.rgb_to_hls(r, g, b)
    print(int(h * 360) if s > 0.3 else -1)
elif command == "differ":
    other = load(sys.argv[3])
    x0, y0, w, h = (int(v) for v in sys.argv[4:8])
    print(sum(1 for x in range(x0, x0 + w) for y in range(y0, y0 + h) if px(x, y) != other(x, y)))
elif command == "changed":
    other = load(sys.argv[3])
    y0, y1 = int(sys.argv[4]), int(sys.argv[5])
    hits = [(x, y) for x in range(1280) for y in range(y0, y1) if px(x, y) != other(x, y)]
    if hits:
        xs, ys = [h[0] for h in hits], [h[1] for h in hits]
        print((min(xs) + max(xs)) // 2, (min(ys) + max(ys)) // 2)
    else:
        print("none")
PY
}
within() { python3 -c "import sys; sys.exit(0 if $2 <= $1 <= $3 else 1)"; }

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
# The bottom bar as the same build draws it offscreen for the 30 s project, stopped at 0 (the bar spans
# y 440..480 of the panel; the picture is the bar alone).
convert "$work/shots/02-playback.png" -crop 1280x40+0+440 +repage "$work/shots/02-bottom-bar.png" || fail "crop"
[ "$(picture differ "$work/shots/02-bottom-bar.png" "$bar_picture" 0 0 1280 40)" = 0 ] \
  || fail "the bottom bar differs from $bar_picture"

# The first row's cursor at the start, 1 s after the start near 1 s (a loaded machine starts late).
[ "$(picture cursor "$work/shots/02-playback.png")" = "0.000" ] || fail "the cursor is not at the start"
s hold button_start_stop 100 || fail "start"
s wait 1000
s screenshot "$work/shots/03-playing.png" || fail "screenshot playing"
at=$(picture cursor "$work/shots/03-playing.png")
within "$at" 0.5 2.5 || fail "the cursor 1 s after the start is at $at s"
s wait 500
played=$(loudest)
python3 -c "import sys; sys.exit(0 if $played > 0.1 else 1)" || fail "nothing heard while playing ($played)"
s hold button_start_stop 100 || fail "stop"
s wait 1500
stopped=$(loudest)
python3 -c "import sys; sys.exit(0 if $stopped < 0.01 else 1)" || fail "still playing after the stop ($stopped)"
s screenshot "$work/shots/04-stopped.png" || fail "screenshot stopped"
[ "$(picture dashed "$work/shots/04-stopped.png")" = 0 ] || fail "loop cursors while the loop is off"

# The loop button (bottom left of the screen area) shows the loop's dashed cursors; again, hides them.
s touch 30 410 || fail "loop on"
s wait 500
s screenshot "$work/shots/05-loop-on.png" || fail "screenshot loop on"
[ "$(picture dashed "$work/shots/05-loop-on.png")" -gt 0 ] || fail "no dashed cursors with the loop on"
s touch 30 410 || fail "loop off"
s wait 500
s screenshot "$work/shots/06-loop-off.png" || fail "screenshot loop off"
[ "$(picture dashed "$work/shots/06-loop-off.png")" = 0 ] || fail "dashed cursors with the loop off"

# Next held 1 s moves on by at least 3 s, still inside the song.
before=$(picture cursor "$work/shots/06-loop-off.png")
s hold button_next 1000 || fail "next"
s wait 500
s screenshot "$work/shots/07-next.png" || fail "screenshot next"
after=$(picture cursor "$work/shots/07-next.png")
python3 -c "import sys; sys.exit(0 if $after >= $before + 3 and $after < 30 else 1)" \
  || fail "next held moved the cursor from $before s to $after s"

# Track 2 held records onto the empty row: its title area blue; pressed again, the row is a track's.
s hold track2 1200 || fail "record"
s wait 1000
s screenshot "$work/shots/08-recording.png" || fail "screenshot recording"
hue=$(picture hue "$work/shots/08-recording.png" 20 150)
within "$hue" 200 240 || fail "the recording row's title area has hue $hue"
s hold track2 100 || fail "record stop"
s wait 1000
s screenshot "$work/shots/09-recorded.png" || fail "screenshot recorded"
hue=$(picture hue "$work/shots/09-recorded.png" 20 150)
within "$hue" 90 160 || fail "the recorded row's title area has hue $hue"
within "$(picture hue "$work/shots/09-recorded.png" 20 70)" 90 160 || fail "row 1 is no longer green"
within "$(picture hue "$work/shots/09-recorded.png" 20 230)" 0 15 \
  || within "$(picture hue "$work/shots/09-recorded.png" 20 230)" 340 359 || fail "row 3 is no longer red"

# A stick under the media folder: the USB button in the top bar; touched, its message; next closes it.
# The top bar is compared with a picture taken just before the stick, so nothing else that changed
# since the recording (the save button) moves the touch; the storage's poll and the message are waited
# for, not timed.
s screenshot "$work/shots/10-before-usb.png" || fail "screenshot before usb"
mkdir -p "$work/root/tmp/media/STICK"
button=none
for _ in $(seq 1 25); do
  s wait 200
  s screenshot "$work/shots/10-usb.png" || fail "screenshot usb"
  button=$(picture changed "$work/shots/10-usb.png" "$work/shots/10-before-usb.png" 0 60)
  [ "$button" != none ] && break
done
[ "$button" != none ] || fail "no USB button in the top bar"
s wait 300
s screenshot "$work/shots/10-usb.png" || fail "screenshot usb"
s touch $button || fail "usb"
shown=0
for _ in $(seq 1 15); do
  s wait 200
  s screenshot "$work/shots/10-usb-message.png" || fail "screenshot usb message"
  shown=$(picture differ "$work/shots/10-usb-message.png" "$work/shots/10-usb.png" 200 60 1080 380)
  [ "$shown" -gt 20000 ] && break
done
[ "$shown" -gt 20000 ] || fail "no message over the screen"
s hold button_next 100 || fail "next on the message"
s wait 500
s screenshot "$work/shots/10-usb-closed.png" || fail "screenshot usb closed"
[ "$(picture differ "$work/shots/10-usb-closed.png" "$work/shots/10-usb.png" 0 60 1280 380)" = 0 ] \
  || fail "the message is still shown after next"

s hold power 1200 || fail "power"
s wait 500
s screenshot "$work/shots/11-shutdown.png" || fail "screenshot shutdown"
[ "$(brightness "$work/shots/11-shutdown.png" 20 460)" -lt 90 ] || fail "no shutdown page"

# Valid selects CANCEL, the wheel moves to SHUTDOWN, valid confirms.
s hold valid 100 && s wait 200 && s wheel -1 && s wait 200 && s hold valid 100 || fail "confirm"
[ "$(s wait-exit)" = 3 ] || fail "status of the shutdown"
s expect-log "Simulated platform, not run: poweroff" || fail "poweroff not logged"
last_deleted=$(s log | grep -n ' Instance deleted' | tail -1 | cut -d: -f1)
poweroff=$(s log | grep -n 'Simulated platform, not run: poweroff' | tail -1 | cut -d: -f1)
[ -n "$last_deleted" ] && [ "$poweroff" -gt "$last_deleted" ] || fail "poweroff before the tear-down"
s stop
echo "scenario_playback: passed"
