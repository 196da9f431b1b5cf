#!/usr/bin/env bash
# The stem screen and the track mixer on the whole pedal, the container tool's stand-in installed as
# the root's docker:
#   1. take.wav picked by wheel and valid, confirmed with next; the stand-in reports 12 %, then 40 % and
#      holds until the scenario's file appears, then writes its six stems and ends with 0: the progress
#      page at "40 %", the success message, take_STEMS with the six stems, and the tool called for the
#      removal, the run with the expected arguments and the removal again;
#   2. the stand-in hangs: Cancel touched and confirmed ends it through the removal, the error shows;
#   3. two fixtures chosen by wheel mixed into MIX.wav, the same pair again into MIX_1.wav.
# A screenshot per step in the work folder.
#   scenario_stems.sh <driver> <program> <work folder> <the stand-in> <the image reference>
source "$(dirname "$0")/../../app/scenarios/scenario_common.sh" "$1" "$2" "$3"
standin=$4
image=$5
root=$work/root
home=$root/home
tool=$root/usr/bin/docker
release=$work/release
shots=$work/shots
rm -rf "$shots" "$root" "$release"
mkdir -p "$shots" "$home" "$(dirname "$tool")"
fail() {
  echo "FAIL: $*" >&2
  s log | tail -40 >&2
  echo "the tool's log:" >&2
  cat "$tool.log" >&2 2>/dev/null
  s stop
  exit 1
}

sox -n -r 48000 -c 2 "$home/take.wav" synth 1 sine 440 vol 0.5 || fail "fixture"
sox -n -r 48000 -c 2 "$home/a.wav" synth 1 sine 330 vol 0.3 || fail "fixture"
sox -n -r 48000 -c 2 "$home/b.wav" synth 1 sine 550 vol 0.3 || fail "fixture"
install -m 755 "$standin" "$tool" || fail "stand-in"

data=$root/tmp/stem/demucs
models=$root/usr/share/Vesto/resources/demucs/models
# The stand-in checks every argument of its run against these and its own copy of the script.
control() {
  {
    printf '%s\n' "data=$data" "models=$models" "image=$image" "suffix=wav" "rate=48000"
    printf '%s\n' "$@"
  } >"$tool.control"
  rm -f "$tool.log"
}
removal="rm -f docker-cantora-demucs "
run_prefix=$(printf '%q ' run --rm --name docker-cantora-demucs --network none -v "$data:/data" \
  -v "$models:/root/.cache/torch/hub/checkpoints" --entrypoint /bin/sh "$image" -c)
# The tool's calls: the removal, the run with its arguments, the removal again.
expect_calls() {
  for _ in $(seq 100); do [ "$(wc -l <"$tool.log" 2>/dev/null)" = 3 ] && break; sleep 0.05; done
  [ "$(wc -l <"$tool.log")" = 3 ] || return 1
  [ "$(sed -n 1p "$tool.log")" = "$removal" ] && [ "$(sed -n 3p "$tool.log")" = "$removal" ] || return 1
  case "$(sed -n 2p "$tool.log")" in "$run_prefix"*) return 0 ;; *) return 1 ;; esac
}

# How many pixels differ between two screenshots inside the box W H X Y.
differ() {
  compare -metric AE -crop "$3x$4+$5+$6" "$1" "$2" null: 2>&1 | cut -d' ' -f1
}
# A short press of a switch, once the program has taken it as one: its event line comes a moment after
# the release, and a wheel step before it would find nothing selected.
tap() {
  local line="Simulator event [$2, 1]" before
  before=$(count "$line")
  s hold "$1" 100 && more "$line" "$before" 5000
}
# How many log lines hold TEXT; waiting (up to MS) for more of them than BEFORE.
count() { s log | grep -cF -- "$1"; }
more() {
  for _ in $(seq $(( $3 / 50 ))); do [ "$(count "$1")" -gt "$2" ] && return 0; sleep 0.05; done
  return 1
}
valid() { tap valid 8; }
next() { tap button_next 6; }
# The centre "X Y" of the red button in a panel screenshot (the progress page's Cancel): the layout
# follows the length of the song's path, which is the run's folder.
red_button() {
  convert "$1" -alpha off -fill black -fuzz 10% +opaque 'srgb(217,48,37)' -fill white \
    -opaque 'srgb(217,48,37)' -format '%@' info: 2>/dev/null \
    | awk -F'[x+]' '$1 > 50 && $2 > 30 { print $3 + int($1 / 2), $4 + int($2 / 2) }'
}
shot() { s screenshot "$shots/$1.png" || fail "screenshot $1"; }
# The menu from any screen with the top bar, then an entry of its grid.
open_menu_entry() {
  s touch 40 30 && s wait 500 && s touch "$1" "$2" && s wait 700
}
# On the stem screen: valid selects the storage button, the wheel goes into the folder browser (its
# path button first) and on to the Nth entry, valid picks it; next confirms.
pick_on_stem_screen() {
  valid && s wheel -1 || return 1
  for _ in $(seq "$1"); do s wheel -1 || return 1; done
  s wait 200 && valid && s wait 500
}

# The position of an entry of the home folder in a folder browser, its path button being 0: folders
# first, then files, each by name.
entry_of() {
  (cd "$home" && { find . -mindepth 1 -maxdepth 1 -type d -printf '%f\n' | sort
    find . -mindepth 1 -maxdepth 1 -type f -printf '%f\n' | sort; }) | grep -nxF -- "$1" | cut -d: -f1
}
# A mix is written in a moment: its file there and no longer growing.
wait_for_mix() {
  local size=-1
  for _ in $(seq 100); do
    if [ -f "$1" ] && [ "$(stat -c %s "$1")" = "$size" ] && [ "$size" -gt 0 ]; then return 0; fi
    [ -f "$1" ] && size=$(stat -c %s "$1")
    sleep 0.1
  done
  return 1
}

s start --root "$root" || fail "start"
valid && s wait 500 || fail "valid"

# 1. A separation that ends well.
control "chunk= 12%|█▏        | 1/9 [00:01<00:09]" "chunk= 40%|████      | 4/9 [00:04<00:05]" \
  "hold=$release" "exit=0"
open_menu_entry 586 370 || fail "stem entry"
shot 01-stem-files
pick_on_stem_screen 3 || fail "pick take.wav"
shot 02-stem-confirmation
[ "$(differ "$shots/02-stem-confirmation.png" "$shots/01-stem-files.png" 1280 420 0 60)" -gt 20000 ] \
  || fail "no confirmation over the stem screen"
next || fail "confirm"
s expect-log "Progression 0.4" 10000 || fail "the screen never got 40 %"
s wait 500
shot 03-stem-progress-40
[ "$(differ "$shots/03-stem-progress-40.png" "$shots/01-stem-files.png" 1280 380 0 60)" -gt 20000 ] \
  || fail "the progress page is not shown"
s log | grep -q "Progression 0.12" || fail "12 % was not reported first"
touch "$release"
# The stand-in ends a run whose arguments differ from the expected ones with 125: 0 says they matched.
s expect-log "onDockerRunFinished(int, QProcess::ExitStatus) 0" 10000 || fail "the run did not end with 0"
s wait 700
shot 04-stem-success
expect_calls || fail "the tool's calls are not the removal, the run, the removal"
stems=$(cd "$home/take_STEMS" 2>/dev/null && ls | sort | tr '\n' ' ')
[ "$stems" = "bass.wav drums.wav guitar.wav other.wav piano.wav vocals.wav " ] \
  || fail "take_STEMS holds '$stems'"
[ "$(differ "$shots/04-stem-success.png" "$shots/03-stem-progress-40.png" 1280 380 0 60)" -gt 20000 ] \
  || fail "no success message"
next && s wait 500 || fail "close the success message"
shot 05-stem-files-again
[ "$(differ "$shots/05-stem-files-again.png" "$shots/04-stem-success.png" 1280 380 0 60)" -gt 20000 ] \
  || fail "the success message is still shown"

# 2. A run that hangs, cancelled from its page: the removal ends it.
control "hang=1"
# The menu button closes the screen; opened again, it lists take_STEMS before the files.
s touch 40 30 && s wait 500 && s touch 586 370 && s wait 700 || fail "stem screen again"
shot 06-stem-files-with-stems
pick_on_stem_screen 4 || fail "pick take.wav again"
next || fail "confirm again"
for _ in $(seq 100); do [ -s "$tool.run.pid" ] && break; sleep 0.05; done
[ -s "$tool.run.pid" ] || fail "the run did not start"
sleeper=$(cat "$tool.run.pid")
s wait 500
shot 07-stem-hanging
cancel=$(red_button "$shots/07-stem-hanging.png")
[ -n "$cancel" ] || fail "no Cancel button on the progress page"
s touch $cancel && s wait 500 || fail "cancel"
shot 08-stem-cancel-confirmation
ended=$(count "onDockerRunFinished")
next || fail "confirm the cancel"
more "onDockerRunFinished" "$ended" 10000 || fail "the hanging run was not ended"
s wait 700
shot 09-stem-cancelled
expect_calls || fail "the cancel's calls are not the removal, the run, the removal"
kill -0 "$sleeper" 2>/dev/null && fail "the hanging run is still alive"
[ "$(ls "$home/take_STEMS" | wc -l)" = 6 ] || fail "the cancelled run touched take_STEMS"
[ "$(differ "$shots/09-stem-cancelled.png" "$shots/07-stem-hanging.png" 1280 380 0 60)" -gt 20000 ] \
  || fail "no error message"
next && s wait 500 || fail "close the error"

# 3. Two fixtures mixed twice: valid selects the folder browser, the wheel goes to a.wav and b.wav,
# valid adds each to the mix; the wheel back past the path button reaches the play button (the wheel
# order turns round), valid mixes. The message closed, the play button touched mixes the pair again.
# The stem screen's menu button gives the menu back.
s touch 40 30 && s wait 500 && s touch 785 170 && s wait 700 || fail "track mixer entry"
shot 10-mixer
a=$(entry_of a.wav)
b=$(entry_of b.wav)
valid || fail "select the folder browser"
for _ in $(seq "$a"); do s wheel -1 || fail "wheel to a.wav"; done
valid || fail "add a.wav"
for _ in $(seq $((b - a))); do s wheel -1 || fail "wheel to b.wav"; done
valid || fail "add b.wav"
s wait 300
shot 11-mixer-chosen
for _ in $(seq $((b + 1))); do s wheel 1 || fail "wheel to play"; done
valid || fail "play"
wait_for_mix "$home/MIX.wav" || fail "no MIX.wav"
s wait 700
shot 12-mixer-mixed
[ "$(differ "$shots/12-mixer-mixed.png" "$shots/11-mixer-chosen.png" 1280 380 0 60)" -gt 20000 ] \
  || fail "no message after the mix"
mix=$(for k in -r -c -s -b -e; do soxi -V1 "$k" "$home/MIX.wav"; done | tr '\n' ' ')
[ "$mix" = "48000 2 48000 32 Floating Point PCM " ] || fail "MIX.wav is not a 1 s float stereo mix at 48 kHz: $mix"
next && s wait 500 || fail "close the mix message"
s touch 1234 434 || fail "play again"
wait_for_mix "$home/MIX_1.wav" || fail "no MIX_1.wav"
s wait 700
shot 13-mixer-mixed-again
[ "$(differ "$shots/13-mixer-mixed-again.png" "$shots/12-mixer-mixed.png" 1280 380 0 60)" -gt 1000 ] \
  || fail "the second message does not differ from the first"
s stop
echo "scenario_stems: passed"
