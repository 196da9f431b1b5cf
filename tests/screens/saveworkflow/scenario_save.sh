#!/usr/bin/env bash
# Two takes saved through the whole pedal: a stored project whose track 2 is home/songs/backing.wav
# (30 s, a head click) and whose track 4 is empty, the inputs capturing a click every half second.
# Played, track 2 held records until a short press, the same on track 4; the save button, then next at
# the export, replace and save questions; "Project saved !" counts down and closes. A screenshot per
# dialog in the work folder. Then the files: both takes 32-bit float stereo at 48 kHz, each recorded
# click on the frame the player heard less "audio.latency", backing_USER.wav equal to backing.wav outside
# the take, and "projects.json" pointing tracks 2 and 4 at the takes. A take's clicks are judged only
# when neither the JACK server nor the stream's callback reported a late cycle from the play's start to
# the take's end; a run where one did is run again for that take while a budget of five minutes lasts.
#   scenario_save.sh <driver> <program> <work folder> <take_check>
source "$(dirname "$0")/../../app/scenarios/scenario_common.sh" "$1" "$2" "$3"
check=$4

period=24000
first=12123
latency=64

make_fixture() {
  local root=$1 home=$1/home
  rm -rf "$root"
  mkdir -p "$root/app" "$home/songs"
  # Long enough that the song is still playing when the last take ends on a slow machine.
  "$check" song "$home/songs/backing.wav" 30 >/dev/null || return 1
  "$check" capture "$work/capture.wav" 40 $period $first >/dev/null || return 1
  printf 'record_latency_frames=%d\n' $latency >"$root/app/audio.latency"
  cat >"$root/app/projects.json" <<JSON
{
  "activeProjectId": "{6f1c2d3e-0000-4000-8000-000000000007}",
  "projects": [ {
    "id": "{6f1c2d3e-0000-4000-8000-000000000007}", "name": "Takes",
    "master_volume": 1, "pitch": 0, "tempo": 0, "input_attenuation_1_5dB": 0, "input_gain_0_5dB": 0,
    "tracks": [
      { "name": "One", "file_path": "", "normal_volume": 1, "mute_volume": 0, "mute": false },
      { "name": "Backing", "file_path": "$home/songs/backing.wav", "normal_volume": 1, "mute_volume": 0, "mute": false },
      { "name": "Three", "file_path": "", "normal_volume": 1, "mute_volume": 0, "mute": false },
      { "name": "Four", "file_path": "", "normal_volume": 1, "mute_volume": 0, "mute": false }
    ] } ]
}
JSON
}

differ() { "$measure" differ "$@"; }
# The centre "X Y" of what differs between two screenshots in the top bar; "none" for nothing, or for a
# bar that changed whole.
changed_in_top_bar() {
  local box
  box=$("$measure" changed "$1" "$2" 0 0 1280 60) || return 1
  read -r x y w h <<<"$box"
  [ "$box" != none ] && [ "$w" -lt 1280 ] || { echo none; return; }
  echo "$(( x + w / 2 )) $(( y + h / 2 ))"
}
light_at() { [ "$("$measure" brightness "$1" "$2" "$3")" -gt 150 ]; }
# Whether the title area of the row at height Y is a track's green (a recording row is blue).
row_is_a_track() { within "$("$measure" hue "$1" 20 "$2")" 90 160; }

# The late cycles so far: the xruns in the JACK server's log and the stream callback's status flags.
# The test stack's two directions are separate JACK clients (unlike the board's one link), so a cycle
# the server runs late for one of them moves capture against playback. Measured on this stack: on a
# quiet machine a bare PortAudio program over the same PCMs played 30 s without a discontinuity; on a
# loaded one (load average 9) it got 4096 frames of silence twice in 40 s, at no fixed period, each
# time with a server xrun and a callback status flag. A take is judged only when this count did not
# move from the play's start to its end.
late_cycles() {
  local xruns flags
  xruns=$(grep -ci xrun "$CANTORA_SCENARIO/jack/jackd.log" 2>/dev/null)
  flags=$(s log | grep -F "Simulator stream status flags" | tail -1 | awk '{ print $NF }')
  echo $(( ${xruns:-0} + ${flags:-0} ))
}
# Frames the stream has played so far; waits for it to play SECONDS more (bounded, 30 s): a take's
# length in the stream's own time, which a busy machine cannot shorten.
stream_frames() { "$measure" frames "$CANTORA_SCENARIO/played.raw" 2>/dev/null || echo 0; }
play_for() {
  local target
  target=$(( $(stream_frames) + $(awk -v s="$1" 'BEGIN { print int(s * 48000) }') ))
  for _ in $(seq 300); do [ "$(stream_frames)" -ge "$target" ] && return 0; sleep 0.1; done
  return 1
}
# The song's head click (below -0.3) is in the played stream: the play has started.
head_click_played() {
  local frames
  frames=$(stream_frames)
  [ "$frames" -gt 0 ] && within "$("$measure" peak "$CANTORA_SCENARIO/played.raw" 0 "$frames")" 0.85 1e9
}
# The dialog that follows the picture FROM: a change over the screen area, settled unless it moves on
# its own (a spinner).
next_dialog() {
  s expect-screen-change "$shots/$1.png" "$shots/$2.png" 10000 0 60 1280 380 || fail "$3"
  [ "${4:-}" = moving ] && return
  s expect-screen-steady "$shots/$2.png" 10000 0 60 1280 380 || fail "$3: it does not settle"
}

attempt() {
  shots=$work/shots
  rm -rf "$shots"
  mkdir -p "$shots"
  make_fixture "$work/root" || fail "fixture"
  s start --root "$work/root" --capture "$work/capture.wav" || fail "start"
  s expect-log "Simulator tracks loaded" 30000 || fail "the tracks did not load"
  s press valid || fail "valid"
  shoot_until "$shots/01-playback.png" 10000 light_at "$shots/01-playback.png" 600 460 || fail "no playback screen"
  s expect-screen-steady "$shots/01-playback.png" || fail "the playback screen does not settle"

  local before
  before=$(late_cycles)
  s press button_start_stop || fail "play"
  for _ in $(seq 100); do head_click_played && break; sleep 0.1; done
  head_click_played || fail "the song's head click was not played"
  play_for 0.3 || fail "the stream stalled before track 2"
  s hold track2 1200 || fail "record track 2"
  play_for 0.8 || fail "the stream stalled during track 2's take"
  s press track2 || fail "stop track 2"
  # The next step waits for the take to have ended: its row a track's again (green).
  shoot_until "$shots/01-take2-ended.png" 10000 row_is_a_track "$shots/01-take2-ended.png" 150 \
    || fail "track 2's row is not a track's after its take"
  late_during_take2=$(( $(late_cycles) - before ))
  play_for 0.3 || fail "the stream stalled before track 4"
  s hold track4 1200 || fail "record track 4"
  play_for 0.8 || fail "the stream stalled during track 4's take"
  s press track4 || fail "stop track 4"
  shoot_until "$shots/01-take4-ended.png" 10000 row_is_a_track "$shots/01-take4-ended.png" 310 \
    || fail "track 4's row is not a track's after its take"
  late_during_take4=$(( $(late_cycles) - before ))
  s press button_start_stop || fail "stop"
  s expect-screen-change "$shots/01-playback.png" "$shots/02-takes.png" 10000 0 0 1280 60 || fail "no save button in the top bar"
  s expect-screen-steady "$shots/02-takes.png" 10000 0 0 1280 60 || fail "the top bar does not settle after the takes"
  local button
  button=$(changed_in_top_bar "$shots/02-takes.png" "$shots/01-playback.png")
  [ "$button" != none ] || fail "no save button in the top bar"

  # The exports are held at their first step, so the Exporting dialog stays for its picture.
  s touch $button || fail "save"
  next_dialog 02-takes 03-ask-export "no export question"
  s pause || fail "pause"
  s press button_next || fail "next at the export question"
  next_dialog 03-ask-export 04-exporting "no Exporting dialog" moving
  s resume || fail "resume"
  next_dialog 04-exporting 05-ask-replace "no replace question"
  s press button_next || fail "next at the replace question"
  next_dialog 05-ask-replace 06-ask-save "no save question"
  # The saved message counts down 3, 2, 1 and closes: four changes in a row, each settled, watched
  # from before the press, since a second is less than a busy machine may take to start the watch.
  s expect-screen-changes "$shots/06-ask-save.png" "$shots/saved" 4 20000 0 60 1280 380 &
  local countdown=$!
  for _ in $(seq 300); do [ -f "$shots/saved-0.png" ] || ! kill -0 $countdown 2>/dev/null && break; sleep 0.05; done
  [ -f "$shots/saved-0.png" ] || fail "the countdown's watch did not start"
  s press button_next || fail "next at the save question"
  wait $countdown || fail "the saved message did not count down and close"
  mv "$shots/saved-1.png" "$shots/07-saved-3.png" && mv "$shots/saved-2.png" "$shots/08-saved-2.png" \
    && mv "$shots/saved-3.png" "$shots/09-saved-1.png" && mv "$shots/saved-4.png" "$shots/10-closed.png" || fail "shots"
  [ "$(differ "$shots/10-closed.png" "$shots/07-saved-3.png" 0 60 1280 380)" -gt 20000 ] || fail "the message is still shown"

  # Each dialog is a picture of its own over the screen; the countdown changes only its digit.
  local dialogs="03-ask-export 04-exporting 05-ask-replace 06-ask-save 07-saved-3"
  local a b
  for a in $dialogs; do
    [ "$(differ "$shots/$a.png" "$shots/02-takes.png" 0 60 1280 380)" -gt 20000 ] || fail "$a shows no dialog"
    for b in $dialogs; do
      [ "$a" \< "$b" ] || continue
      [ "$(differ "$shots/$a.png" "$shots/$b.png" 0 60 1280 380)" -gt 100 ] || fail "$a and $b are alike"
    done
  done
  local d32 d21
  d32=$(differ "$shots/07-saved-3.png" "$shots/08-saved-2.png" 0 0 1280 480)
  d21=$(differ "$shots/08-saved-2.png" "$shots/09-saved-1.png" 0 0 1280 480)
  [ "$d32" -lt 5000 ] && [ "$d21" -lt 5000 ] || fail "the countdown changed more than its digit (changes $d32, $d21)"

  cp "$CANTORA_SCENARIO/played.raw" "$work/played.raw"
  s stop
}

# Everything but the clicks: no late cycle moves these.
judge() {
  local home=$work/root/home take2=$work/root/home/songs/backing_USER.wav take4=$work/root/home/Track4_USER.wav
  for f in "$take2" "$take4"; do
    [ -f "$f" ] || fail "no take at $f"
    [ "$("$check" format "$f")" = "float 2 48000" ] || fail "$f is not float stereo 48 kHz"
  done
  "$check" outside "$take2" "$home/songs/backing.wav" || fail "backing_USER.wav beyond its take"
  grep -qF "\"file_path\": \"$take2\"" "$work/root/app/projects.json" || fail "track 2 not on its take"
  grep -qF "\"file_path\": \"$take4\"" "$work/root/app/projects.json" || fail "track 4 not on its take"
}

# The takes' clicks against what was heard, each take judged once, in a run free of late cycles up to
# its end; runs are repeated for the takes not yet judged while the budget lasts (a run takes about a
# minute on a busy machine, the test's bound is eight).
declare -A take_file=([2]="$work/root/home/songs/backing_USER.wav" [4]="$work/root/home/Track4_USER.wav")
declare -A judged=()
budget=300
run=0
while :; do
  run=$(( run + 1 ))
  attempt
  judge
  for take in 2 4; do
    [ -n "${judged[$take]:-}" ] && continue
    late=late_during_take$take
    if [ "${!late}" != 0 ]; then
      echo "run $run: ${!late} late cycles (server xruns, callback status flags) up to take $take's end: its clicks not judged" >&2
      continue
    fi
    "$check" clicks "${take_file[$take]}" "$work/played.raw" $period $first $latency \
      || fail "take $take off the heard frame with no late cycle (silent runs in the played stream: $("$check" dropouts "$work/played.raw" 4.5))"
    judged[$take]=1
  done
  if [ -n "${judged[2]:-}" ] && [ -n "${judged[4]:-}" ]; then
    echo "scenario_save: passed in $run runs"
    exit 0
  fi
  [ $SECONDS -lt $budget ] || break
done
fail "every one of $run runs saw a late cycle before a take's end (takes judged: ${!judged[*]})"
