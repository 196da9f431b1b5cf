#!/usr/bin/env bash
# The value screens in the whole pedal: Levels, Tempo & Pitch, Audio settings and About, each opened
# from the menu once by touch and once by the wheel and valid (the two pictures alike), over a stored
# project whose track 1 is a 1 kHz sine and track 2 two bursts 20 s apart. Measured in what was played:
# the master stepped by the wheel from 1000 to 500 lowers the sine by 6.02 dB; pitch +12 doubles its
# frequency and tempo +25 brings the bursts to 16 s apart. Track 2's strip takes the muted tint and
# back; "48V" turns green only once its question is answered with next. A screenshot per step in the
# work folder. Spans of sound are judged only when free of xruns, those the JACK server reports and
# those of the program's own stream, which the ALSA layer fills with silence in what is played; an
# attempt with one is repeated.
#   scenario_levels.sh <driver> <program> <work folder> <measuring tool>
source "$(dirname "$0")/../../app/scenarios/scenario_common.sh" "$1" "$2" "$3"
measure=$4
rm -rf "$work/shots" "$work/root"
mkdir -p "$work/shots"

rate=48000
played=$CANTORA_SCENARIO/played.raw

# The stored project: the sine on track 1, the bursts (3 kHz, 100 ms, starting at 2 s and 22 s) on
# track 2, the master at full volume.
make_fixture() {
  local home=$1/home
  mkdir -p "$1/app" "$home"
  sox -n -r $rate -c 2 "$home/sine.wav" synth 30 sine 1000 vol 0.25 || return 1
  sox -n -r $rate -c 2 "$work/burst.wav" synth 0.1 sine 3000 vol 0.6 || return 1
  sox "$work/burst.wav" "$work/burst.wav" "$home/bursts.wav" pad 2@0 19.9@0.1 8@0.2 || return 1
  cat >"$1/app/projects.json" <<JSON
{
  "activeProjectId": "{6f1c2d3e-0000-4000-8000-000000000018}",
  "projects": [ {
    "id": "{6f1c2d3e-0000-4000-8000-000000000018}", "name": "Mix",
    "master_volume": 1, "pitch": 0, "tempo": 0, "input_attenuation_1_5dB": 0, "input_gain_0_5dB": 0,
    "tracks": [
      { "name": "Sine", "file_path": "$home/sine.wav", "normal_volume": 1, "mute_volume": 0, "mute": false },
      { "name": "Bursts", "file_path": "$home/bursts.wav", "normal_volume": 1, "mute_volume": 0, "mute": false },
      { "name": "", "file_path": "", "normal_volume": 1, "mute_volume": 0, "mute": false },
      { "name": "", "file_path": "", "normal_volume": 1, "mute_volume": 0, "mute": false }
    ] } ]
}
JSON
}
make_fixture "$work/root" || fail "fixture"

# Numbers compared by awk: within VALUE LOW HIGH.
within() { awk -v v="$1" -v lo="$2" -v hi="$3" 'BEGIN { exit !(v >= lo && v <= hi) }'; }
shot() { s screenshot "$work/shots/$1.png" || fail "screenshot $1"; }
# How many pixels of the box X Y W H differ between two screenshots.
differ() { "$measure" differ "$work/shots/$1.png" "$work/shots/$2.png" "$3" "$4" "$5" "$6" || fail "differ $1 $2"; }
# The tint at a pixel of a screenshot: red, green or grey.
tint() {
  local r g b
  read -r r g b < <("$measure" pixel "$work/shots/$1.png" "$2" "$3") || fail "pixel of $1"
  if [ $(( r - g )) -gt 25 ] && [ $(( r - b )) -gt 25 ]; then echo red
  elif [ $(( g - r )) -gt 15 ] && [ $(( g - b )) -gt 5 ]; then echo green
  else echo grey; fi
}
# Frames played so far, and xruns the server has reported so far.
frames() { echo $(( $(stat -c %s "$played") / 8 )); }
xruns() { grep -c XRun "$CANTORA_SCENARIO/jack/jackd.log"; }
# Whether frames FROM..TO, all of them under the sine, hold a silent gap (64 frames or more).
dropout() { [ "$("$measure" dropouts "$played" "$1" "$2" 64)" != 0 ]; }
valid() { s hold valid 100 && s wait 200; }
wheel() { s wheel "$1" && s wait 200; }
menu() { s touch 40 30 && s wait 600 || fail "menu button"; }

# Waits until the program has taken N more wheel steps of direction D (1 or -1) than BEFORE.
wheel_taken() {
  local before=$1 n=$2 d=$3
  for _ in $(seq 100); do
    [ "$(s log | grep -cF "Simulator event [10, $d]")" -ge $(( before + n )) ] && return 0
    sleep 0.05
  done
  return 1
}

# A span of SECONDS of what is played while nothing changes, free of xruns: "FROM TO" in frames.
clean_span() {
  local seconds=$1 from to x
  for _ in 1 2 3 4; do
    x=$(xruns)
    from=$(frames)
    s wait $(( seconds * 1000 ))
    to=$(frames)
    if [ "$(xruns)" = "$x" ] && ! dropout "$from" "$to"; then echo "$from $to"; return 0; fi
    echo "an xrun in the span: measured again" >&2
  done
  return 1
}

# Opens a menu entry by touch, goes back to the menu, opens it by the wheel (STEPS past the first entry)
# and valid: the first valid selects the first entry, the second presses the one the wheel reached.
# Both pictures must be alike, and their title unlike the menu's.
open_both_ways() {
  local name=$1 x=$2 y=$3 steps=$4
  s touch "$x" "$y" && s wait 700 || fail "touch $name"
  shot "$name-touch"
  menu
  valid
  [ "$steps" -gt 0 ] && wheel "-$steps"
  valid
  s wait 500
  shot "$name-wheel"
  [ "$(differ "$name-touch" "$name-wheel" 0 0 1280 480)" = 0 ] \
    || fail "$name opened by the wheel differs from $name opened by touch"
  [ "$(differ "$name-wheel" menu 300 0 680 60)" -gt 100 ] || fail "the title still reads MENU on $name"
}

s start --root "$work/root" || fail "start"
s expect-log "Simulator tracks loaded 2" 30000 || fail "the tracks did not load"
# Valid leaves the start page for the playback screen, whose top bar has the menu button.
valid
s wait 500
menu
shot menu

# Levels, and the strips of tracks 1 and 2 (the green tint of an unmuted track, interior points
# between each strip's sliders).
open_both_ways levels 127 170 0
[ "$(tint levels-wheel 130 250)" = green ] || fail "strip 1 is not green"
[ "$(tint levels-wheel 390 250)" = green ] || fail "strip 2 is not green"
s hold track2 100 && s wait 500 || fail "track 2"
shot strip-muted
[ "$(tint strip-muted 390 250)" = red ] || fail "muted strip 2 is not red"
[ "$(tint strip-muted 130 250)" = green ] || fail "strip 1 changed with track 2"

# The sine alone (track 2 muted) at master 1000, then stepped down by 500 wheel steps.
s hold button_start_stop 100 && s wait 1500 || fail "play"
valid
wheel -8
valid
read -r from to < <(clean_span 1) || fail "no span free of xruns at master 1000"
full=$("$measure" level "$played" "$from" "$to" 1000) || fail "level at 1000"
f0=$("$measure" frequency "$played" "$from" "$to" 500 1500) || fail "frequency at pitch 0"
before=$(s log | grep -cF "Simulator event [10, 1]")
s wheel 500 || fail "wheel 500"
wheel_taken "$before" 500 1 || fail "the 500 wheel steps were not all taken"
s wait 300
read -r from to < <(clean_span 1) || fail "no span free of xruns at master 500"
half=$("$measure" level "$played" "$from" "$to" 1000) || fail "level at 500"
shot levels-master-500
drop=$(awk -v a="$full" -v b="$half" 'BEGIN { printf "%.4f", b - a }')
echo "master 1000 -> 500: $full dBFS -> $half dBFS, $drop dB; the sine at $f0 Hz"
within "$drop" -6.07 -5.97 || fail "the master's 500 steps changed the level by $drop dB"
within "$f0" 995 1005 || fail "the sine plays at $f0 Hz at pitch 0"
s hold track2 100 && s wait 500 || fail "track 2 again"
shot strip-unmuted
[ "$(tint strip-unmuted 390 250)" = green ] || fail "unmuted strip 2 is not green again"
s hold button_start_stop 100 && s wait 300 || fail "stop"

# Tempo & Pitch: tempo +25 and pitch +12 by the wheel, in the order reset, tempo, reset, pitch.
menu
open_both_ways tempo-pitch 368 370 7
valid
wheel -1
valid
wheel -25
valid
wheel -1
wheel -1
valid
wheel -12
s wait 300
shot tempo-pitch-set
[ "$(differ tempo-pitch-set tempo-pitch-wheel 330 240 120 70)" -gt 50 ] || fail "the tempo label did not move"

# Played from the start: the bursts 16 s apart, the sine at 2 kHz between them.
# The test stack's file PCM drops 4096 frames once every 21.9 s or so of stream, and an attempt lasts
# about as long, so a retry would meet the drop at the same place every time: each retry starts 3 s
# later in that cycle than the one before, and one of eight meets a span without it.
judged=""
for attempt in 1 2 3 4 5 6 7 8; do
  [ $attempt = 1 ] || s wait 3000
  s hold button_previous 1200 && s wait 300 || fail "back to the start"
  from=$(frames)
  s hold button_start_stop 100 || fail "play"
  # The server's count from just before the first burst (1.6 s into the play) to after the second.
  s wait 1000
  x=$(xruns)
  s wait 17500
  to=$(frames)
  y=$(xruns)
  s hold button_start_stop 100 && s wait 300 || fail "stop"
  if [ "$y" != "$x" ]; then
    echo "an xrun reported by the server while playing attempt $attempt: played again" >&2
    continue
  fi
  mapfile -t bursts < <("$measure" onsets "$played" "$from" "$to" 0.2 500) || fail "onsets"
  if [ ${#bursts[@]} = 2 ] && dropout "${bursts[0]}" "${bursts[1]}"; then
    echo "a gap in the stream while playing attempt $attempt: played again" >&2
    continue
  fi
  [ ${#bursts[@]} = 2 ] || fail "${#bursts[@]} bursts heard in the play (${bursts[*]:-none})"
  apart=$(awk -v a="${bursts[0]}" -v b="${bursts[1]}" -v r=$rate 'BEGIN { printf "%.4f", (b - a) / r }')
  f1=$("$measure" frequency "$played" $(( bursts[0] + rate / 2 )) $(( bursts[0] + 3 * rate / 2 )) 1500 2500) \
    || fail "frequency at pitch +12"
  judged=yes
  break
done
[ -n "$judged" ] || fail "every play saw an xrun"
echo "tempo +25: the bursts $apart s apart; pitch +12: the sine at $f1 Hz"
within "$apart" 15.92 16.08 || fail "tempo +25 plays the bursts $apart s apart"
within "$f1" 1990 2010 || fail "pitch +12 plays the sine at $f1 Hz"

# Audio settings; "48V" asks first: valid alone answers nothing, next validates; the wheel and valid
# on the lit button turn it off at once.
menu
open_both_ways audio-settings 127 370 6
[ "$(tint audio-settings-wheel 300 306)" != green ] || fail "48V is lit before it was asked for"
s touch 300 306 && s wait 500 || fail "touch 48V"
shot phantom-question
[ "$(differ phantom-question audio-settings-wheel 0 60 1280 420)" -gt 20000 ] || fail "no question over the screen"
valid
shot phantom-question-valid
[ "$(differ phantom-question-valid phantom-question 0 0 1280 480)" = 0 ] || fail "valid changed the question"
s hold button_next 100 && s wait 500 || fail "next on the question"
shot phantom-on
[ "$(tint phantom-on 300 306)" = green ] || fail "48V is not green after next"
valid
wheel -3
valid
s wait 300
shot phantom-off
[ "$(tint phantom-off 300 306)" != green ] || fail "48V is still green after its second click"

# About: the information page.
menu
open_both_ways about 983 370 10

s stop
echo "scenario_levels: passed"
