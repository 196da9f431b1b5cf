#!/usr/bin/env bash
# The value screens in the whole pedal: Levels, Tempo & Pitch, Audio settings and About, each opened
# from the menu once by touch and once by the wheel and valid (the two pictures alike), over a stored
# project whose track 1 is a 1 kHz sine and track 2 two bursts 5 s apart. Measured in what was played:
# the master stepped by the wheel from 1000 to 500 lowers the sine by 6.02 dB; pitch +12 doubles its
# frequency and tempo +25 brings the bursts to 4 s apart. Track 2's strip takes the muted tint and
# back; "48V" turns green only once its question is answered with next. A screenshot per step in the
# work folder. Spans of sound are judged only when free of xruns: those the JACK server logs and the
# status flags the program's stream callback counts (the simulator logs the count). A span or a play
# with one is measured again, up to seven times; a silent gap under the sine without one fails.
#   scenario_levels.sh <driver> <program> <work folder>
source "$(dirname "$0")/../../app/scenarios/scenario_common.sh" "$1" "$2" "$3"
rm -rf "$work/shots" "$work/root"
mkdir -p "$work/shots"

rate=48000
played=$CANTORA_SCENARIO/played.raw

# The stored project: the sine on track 1, the bursts (3 kHz, 100 ms, starting at 2 s and 7 s) on
# track 2, the master at full volume.
make_fixture() {
  local home=$1/home
  mkdir -p "$1/app" "$home"
  sox -n -r $rate -c 2 "$home/sine.wav" synth 30 sine 1000 vol 0.25 || return 1
  sox -n -r $rate -c 2 "$work/burst.wav" synth 0.1 sine 3000 vol 0.6 || return 1
  sox "$work/burst.wav" "$work/burst.wav" "$home/bursts.wav" pad 2@0 4.9@0.1 23@0.2 || return 1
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

source "$(dirname "$0")/../common/scenario_steps.sh"

# The tint at a pixel of a screenshot: red, green or grey.
tint() {
  local r g b
  read -r r g b < <("$measure" pixel "$work/shots/$1.png" "$2" "$3") || fail "pixel of $1"
  if [ $(( r - g )) -gt 25 ] && [ $(( r - b )) -gt 25 ]; then echo red
  elif [ $(( g - r )) -gt 15 ] && [ $(( g - b )) -gt 5 ]; then echo green
  else echo grey; fi
}
# Frames played so far, and waiting (up to 60 s) until N frames have been played.
frames() { echo $(( $(stat -c %s "$played") / 8 )); }
played_to() {
  for _ in $(seq 1200); do [ "$(frames)" -ge "$1" ] && return 0; sleep 0.05; done
  return 1
}
# Xruns so far: those the JACK server has logged and the callbacks the stream called with a status
# flag (an under- or overflow of the program's own stream), which the program logs as they come.
xruns() {
  local server stream
  server=$(grep -c XRun "$CANTORA_SCENARIO/jack/jackd.log")
  stream=$(s log | sed -n 's/.*Simulator stream status flags \([0-9]*\).*/\1/p' | tail -1)
  echo $(( server + ${stream:-0} ))
}
# Waits (up to 20 s) until the last tenth of a second played has the sine above, or below, LEVEL dBFS.
sounding() { poll_until 20000 sounds "$@"; }
sounds() {
  local level now
  now=$(frames)
  level=$("$measure" level "$played" $(( now - rate / 10 )) "$now" 1000 2>/dev/null) || level=-999
  awk -v l="$level" -v t="$2" -v d="$1" 'BEGIN { exit !(d == "above" ? l > t : l < t) }'
}
sounding_above() { sounding above "$1"; }
sounding_below() { sounding below "$1"; }
# Whether frames FROM..TO, all of them under the sine, hold a silent gap (64 frames or more).
dropout() { [ "$("$measure" dropouts "$played" "$1" "$2" 64)" != 0 ]; }
# The menu from the top bar's button, once it is shown.
menu() { s mark && s touch 40 30 && s expect-new "Simulator event [2]" || fail "menu button"; }

# A span of SECONDS of what is played while nothing changes, free of xruns: "FROM TO" in frames. A
# silent gap under the sine without an xrun is the program's own dropout, not the test stack's.
clean_span() {
  local seconds=$1 from to x
  for attempt in 1 2 3 4 5 6 7; do
    x=$(xruns)
    from=$(frames)
    to=$(( from + seconds * rate ))
    played_to "$to" || { echo "the stream does not play" >&2; return 1; }
    if [ "$(xruns)" != "$x" ]; then
      echo "an xrun in span $attempt: measured again" >&2
      continue
    fi
    dropout "$from" "$to" && { echo "a gap in the sine at frames $from..$to without an xrun" >&2; return 1; }
    echo "$from $to"
    return 0
  done
  echo "every one of 7 spans saw an xrun" >&2
  return 1
}

# Opens a menu entry by touch, goes back to the menu, opens it by the wheel (STEPS past the first entry)
# and valid: the first valid selects the first entry, the second presses the one the wheel reached.
# Both pictures must be alike, and their title unlike the menu's.
open_both_ways() {
  local name=$1 x=$2 y=$3 steps=$4
  s touch "$x" "$y" || fail "touch $name"
  shown "$name-touch" menu 300 0 680 60 && steady "$name-touch" || fail "the title still reads MENU on $name"
  menu
  shown "$name-menu" "$name-touch" 300 0 680 60 || fail "no menu after $name"
  press valid || fail "valid on the menu"
  [ "$steps" -gt 0 ] && { wheel "-$steps" || fail "the wheel on the menu"; }
  press valid || fail "valid on the menu's entry"
  shown "$name-wheel" "$name-menu" 300 0 680 60 && steady "$name-wheel" \
    || fail "the title still reads MENU on $name opened by the wheel"
  [ "$(differ "$name-touch" "$name-wheel" 0 0 1280 480)" = 0 ] \
    || fail "$name opened by the wheel differs from $name opened by touch"
  [ "$(differ "$name-wheel" menu 300 0 680 60)" -gt 100 ] || fail "the title still reads MENU on $name"
}

s start --root "$work/root" || fail "start"
s expect-log "Simulator tracks loaded 2" 30000 || fail "the tracks did not load"
shot start
# Valid leaves the start page for the playback screen, whose top bar has the menu button.
press valid || fail "valid on the start page"
shown playback start && steady playback || fail "no playback screen after valid"
menu
shown menu playback 300 0 680 60 || fail "no menu"

# Levels, and the strips of tracks 1 and 2 (the green tint of an unmuted track, interior points
# between each strip's sliders).
open_both_ways levels 127 170 0
[ "$(tint levels-wheel 130 250)" = green ] || fail "strip 1 is not green"
[ "$(tint levels-wheel 390 250)" = green ] || fail "strip 2 is not green"
press track2 || fail "track 2"
shown strip-muted levels-wheel 380 240 20 20 || fail "strip 2 did not change with track 2"
[ "$(tint strip-muted 390 250)" = red ] || fail "muted strip 2 is not red"
[ "$(tint strip-muted 130 250)" = green ] || fail "strip 1 changed with track 2"

# The sine alone (track 2 muted) at master 1000, then stepped down by 500 wheel steps.
press button_start_stop || fail "play"
sounding_above -30 || fail "the sine is not heard after play"
read -r from to < <(clean_span 1) || fail "no span free of xruns at master 1000"
full=$("$measure" level "$played" "$from" "$to" 1000) || fail "level at 1000"
f0=$("$measure" frequency "$played" "$from" "$to" 500 1500) || fail "frequency at pitch 0"
# The master strip's edit lapses 5 s after its last input: the steps follow its selection at once.
press valid && wheel -8 && press valid || fail "to the master strip"
wheel 500 || fail "the 500 wheel steps were not all taken"
# The engine takes the new level at its next buffer: what is played shows it once it has come out.
sounding_below "$(awk -v a="$full" 'BEGIN { print a - 3 }')"
read -r from to < <(clean_span 1) || fail "no span free of xruns at master 500"
half=$("$measure" level "$played" "$from" "$to" 1000) || fail "level at 500"
shot levels-master-500
drop=$(awk -v a="$full" -v b="$half" 'BEGIN { printf "%.4f", b - a }')
echo "master 1000 -> 500: $full dBFS -> $half dBFS, $drop dB; the sine at $f0 Hz"
within "$drop" -6.07 -5.97 || fail "the master's 500 steps changed the level by $drop dB"
within "$f0" 995 1005 || fail "the sine plays at $f0 Hz at pitch 0"
press track2 || fail "track 2 again"
shown strip-unmuted strip-muted 380 240 20 20 || fail "strip 2 did not change with track 2 again"
[ "$(tint strip-unmuted 390 250)" = green ] || fail "unmuted strip 2 is not green again"
press button_start_stop || fail "stop"

# Tempo & Pitch: tempo +25 and pitch +12 by the wheel, in the order reset, tempo, reset, pitch.
menu
shown tempo-pitch-menu strip-unmuted 300 0 680 60 || fail "no menu after Levels"
open_both_ways tempo-pitch 368 370 7
press valid && wheel -1 && press valid && wheel -25 || fail "tempo +25"
press valid && wheel -1 && wheel -1 && press valid && wheel -12 || fail "pitch +12"
shown tempo-pitch-set tempo-pitch-wheel 330 240 120 70 || fail "the tempo label did not change"
[ "$(differ tempo-pitch-set tempo-pitch-wheel 330 240 120 70)" -gt 50 ] || fail "the tempo label did not move"

# Played from the start: the bursts 4 s apart, the sine at 2 kHz between them. A play that saw an
# xrun is not judged and is played again, as the audio suite does; a gap between the bursts without
# one is the program's. Measured beside a parallel build (load average 20 to 31): the server logged 12
# to 37 xruns in a run, at no fixed period, and 7 plays of 19 s in a row each saw one; hence bursts
# only 4 s apart at this tempo, and no 3 s step through an assumed cycle of dropouts.
judged=""
for attempt in 1 2 3 4 5 6 7; do
  press button_previous 1200 || fail "back to the start"
  from=$(frames)
  press button_start_stop || fail "play"
  # The count from just before the first burst (1.6 s into the play) to past the second (5.6 s).
  played_to $(( from + rate )) || fail "the stream does not play"
  x=$(xruns)
  played_to $(( from + 7 * rate )) || fail "the stream does not play"
  to=$(frames)
  y=$(xruns)
  press button_start_stop || fail "stop"
  if [ "$y" != "$x" ]; then
    echo "an xrun while playing attempt $attempt: played again" >&2
    continue
  fi
  mapfile -t bursts < <("$measure" onsets "$played" "$from" "$to" 0.2 500) || fail "onsets"
  [ ${#bursts[@]} = 2 ] || fail "${#bursts[@]} bursts heard in the play (${bursts[*]:-none})"
  dropout "${bursts[0]}" "${bursts[1]}" && fail "a gap in the stream between the bursts without an xrun"
  apart=$(awk -v a="${bursts[0]}" -v b="${bursts[1]}" -v r=$rate 'BEGIN { printf "%.4f", (b - a) / r }')
  f1=$("$measure" frequency "$played" $(( bursts[0] + rate / 2 )) $(( bursts[0] + 3 * rate / 2 )) 1500 2500) \
    || fail "frequency at pitch +12"
  judged=yes
  break
done
[ -n "$judged" ] || fail "every one of 7 plays saw an xrun"
echo "tempo +25: the bursts $apart s apart; pitch +12: the sine at $f1 Hz"
within "$apart" 3.96 4.04 || fail "tempo +25 plays the bursts $apart s apart"
within "$f1" 1990 2010 || fail "pitch +12 plays the sine at $f1 Hz"

# Audio settings; "48V" asks first: valid alone answers nothing, next validates; the wheel and valid
# on the lit button turn it off at once.
menu
shown audio-settings-menu tempo-pitch-set 300 0 680 60 || fail "no menu after Tempo & Pitch"
open_both_ways audio-settings 127 370 6
[ "$(tint audio-settings-wheel 300 306)" != green ] || fail "48V is lit before it was asked for"
s touch 300 306 || fail "touch 48V"
shown phantom-question audio-settings-wheel 300 0 680 60 || fail "the screen did not change at 48V"
[ "$(differ phantom-question audio-settings-wheel 0 60 1280 420)" -gt 20000 ] || fail "no question over the screen"
press valid && sync || fail "valid on the question"
shot phantom-question-valid
[ "$(differ phantom-question-valid phantom-question 0 0 1280 480)" = 0 ] || fail "valid changed the question"
press button_next || fail "next on the question"
shown phantom-on phantom-question 300 0 680 60 && steady phantom-on || fail "the screen did not change at next"
[ "$(differ phantom-on phantom-question 0 60 1280 420)" -gt 20000 ] || fail "the question is still shown after next"
[ "$(tint phantom-on 300 306)" = green ] || fail "48V is not green after next"
press valid && wheel -3 && press valid || fail "the lit 48V"
shown phantom-off phantom-on 290 296 20 20 || fail "48V did not change at its second click"
[ "$(tint phantom-off 300 306)" != green ] || fail "48V is still green after its second click"

# About: the information page.
menu
shown about-menu phantom-off 300 0 680 60 || fail "no menu after Audio settings"
open_both_ways about 983 370 10

s stop
echo "scenario_levels: passed"
