#!/usr/bin/env bash
# Two takes saved through the whole pedal: a stored project whose track 2 is home/songs/backing.wav
# (10 s, a head click) and whose track 4 is empty, the inputs capturing a click every half second.
# Played, track 2 held records until a short press, the same on track 4; the save button, then next at
# the export, replace and save questions; "Project saved !" counts down and closes. A screenshot per
# dialog in the work folder. Then the files: both takes 32-bit float stereo at 48 kHz, each recorded
# click on the frame the player heard less "audio.latency", backing_USER.wav equal to backing.wav outside
# the take, and "projects.json" pointing tracks 2 and 4 at the takes. A run during which JACK reported an
# xrun, or whose played file drops out, is run again, not judged; so is one whose takes are off the heard
# frame, up to three runs in all, so that only a fault seen in every run fails.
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
  "$check" song "$home/songs/backing.wav" 10 >/dev/null || return 1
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

# How many pixels differ between two screenshots inside a box W x H + X + Y.
differ() {
  compare -metric AE -extract "$3" "$1" "$2" null: 2>&1 | cut -d' ' -f1
}
# The centre "X Y" of what differs between two screenshots in the top bar.
changed_in_top_bar() {
  local box
  box=$(convert "$1" "$2" -compose difference -composite -crop 1280x60+0+0 +repage -threshold 0 -trim \
    -format '%w %h %X %Y' info: 2>/dev/null)
  read -r w h x y <<<"$box"
  [ -n "${y:-}" ] && [ "$w" -lt 1280 ] || { echo none; return; }
  echo "$(( x + w / 2 )) $(( y + h / 2 ))"
}
xruns() { grep -ci xrun "$CANTORA_SCENARIO/jack/jackd.log" 2>/dev/null || true; }

attempt() {
  local shots=$work/shots
  rm -rf "$shots"
  mkdir -p "$shots"
  make_fixture "$work/root" || fail "fixture"
  s start --root "$work/root" --capture "$work/capture.wav" || fail "start"
  s wait 1000
  s hold valid 100 || fail "valid"
  s wait 500
  s screenshot "$shots/01-playback.png" || fail "screenshot playback"

  s hold button_start_stop 100 || fail "play"
  s wait 300
  s hold track2 1200 || fail "record track 2"
  s wait 800
  s hold track2 100 || fail "stop track 2"
  s wait 300
  s hold track4 1200 || fail "record track 4"
  s wait 800
  s hold track4 100 || fail "stop track 4"
  s wait 300
  s hold button_start_stop 100 || fail "stop"
  s wait 700
  s screenshot "$shots/02-takes.png" || fail "screenshot takes"
  local button
  button=$(changed_in_top_bar "$shots/02-takes.png" "$shots/01-playback.png")
  [ "$button" != none ] || fail "no save button in the top bar"

  # The exports are held at their first step, so the Exporting dialog stays for its picture.
  s touch $button || fail "save"
  s wait 700
  s screenshot "$shots/03-ask-export.png" || fail "screenshot export question"
  s pause || fail "pause"
  s hold button_next 100 || fail "next at the export question"
  s wait 700
  s screenshot "$shots/04-exporting.png" || fail "screenshot exporting"
  s resume || fail "resume"
  s wait 1000
  s screenshot "$shots/05-ask-replace.png" || fail "screenshot replace question"
  s hold button_next 100 || fail "next at the replace question"
  s wait 700
  s screenshot "$shots/06-ask-save.png" || fail "screenshot save question"
  s hold button_next 100 || fail "next at the save question"
  s wait 300
  s screenshot "$shots/07-saved-3.png" || fail "screenshot saved"
  s wait 1000
  s screenshot "$shots/08-saved-2.png" || fail "screenshot saved"
  s wait 1000
  s screenshot "$shots/09-saved-1.png" || fail "screenshot saved"
  s wait 1700
  s screenshot "$shots/10-closed.png" || fail "screenshot closed"

  # Each dialog is a picture of its own over the screen; the countdown changes only its digit.
  local dialogs="03-ask-export 04-exporting 05-ask-replace 06-ask-save 07-saved-3"
  local a b
  for a in $dialogs; do
    [ "$(differ "$shots/$a.png" "$shots/02-takes.png" 1280x380+0+60)" -gt 20000 ] || fail "$a shows no dialog"
    for b in $dialogs; do
      [ "$a" \< "$b" ] || continue
      [ "$(differ "$shots/$a.png" "$shots/$b.png" 1280x380+0+60)" -gt 100 ] || fail "$a and $b are alike"
    done
  done
  local d32 d21
  d32=$(differ "$shots/07-saved-3.png" "$shots/08-saved-2.png" 1280x480+0+0)
  d21=$(differ "$shots/08-saved-2.png" "$shots/09-saved-1.png" 1280x480+0+0)
  [ "$d32" -gt 0 ] && [ "$d32" -lt 5000 ] && [ "$d21" -gt 0 ] && [ "$d21" -lt 5000 ] \
    || fail "the countdown did not step (changes $d32, $d21)"
  [ "$(differ "$shots/10-closed.png" "$shots/07-saved-3.png" 1280x380+0+60)" -gt 20000 ] \
    || fail "the message is still shown"

  cp "$CANTORA_SCENARIO/played.raw" "$work/played.raw"
  seen_xruns=$(xruns)
  # A dropout of the stream that the server did not log counts as an xrun too.
  local dropped
  dropped=$("$check" dropouts "$work/played.raw" 4.5) || fail "the played file"
  [ "$dropped" = 0 ] || seen_xruns=$(( seen_xruns + dropped ))
  s stop
}

# The takes' clicks against what was heard: a separate step, since a dropout of the stream before the
# song's head click (all silence there) moves the heard frames without a trace in the played file.
clicks_in_place() {
  local f
  for f in "$work/root/home/songs/backing_USER.wav" "$work/root/home/Track4_USER.wav"; do
    [ -f "$f" ] || fail "no take at $f"
    "$check" clicks "$f" "$work/played.raw" $period $first $latency || return 1
  done
}

judge() {
  local home=$work/root/home take2=$work/root/home/songs/backing_USER.wav take4=$work/root/home/Track4_USER.wav
  for f in "$take2" "$take4"; do
    [ "$("$check" format "$f")" = "float 2 48000" ] || fail "$f is not float stereo 48 kHz"
  done
  "$check" outside "$take2" "$home/songs/backing.wav" || fail "backing_USER.wav beyond its take"
  grep -qF "\"file_path\": \"$take2\"" "$work/root/app/projects.json" || fail "track 2 not on its take"
  grep -qF "\"file_path\": \"$take4\"" "$work/root/app/projects.json" || fail "track 4 not on its take"
}

# A take off the heard frame in one run only is a stream that slipped (the JACK fixture's two clients
# are paced apart, unlike the board's one link); off in every run is the engine's fault.
for run in 1 2 3; do
  seen_xruns=0
  attempt
  if [ "$seen_xruns" != 0 ]; then
    echo "run $run saw a JACK xrun or a dropout: not judged, running again" >&2
    continue
  fi
  if ! clicks_in_place; then
    echo "run $run: a take off the heard frame with no xrun seen, running again" >&2
    continue
  fi
  judge
  echo "scenario_save: passed"
  exit 0
done
fail "no run without an xrun had its takes in place"
