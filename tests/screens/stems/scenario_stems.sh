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

source "$(dirname "$0")/../common/scenario_steps.sh"
# The centre "X Y" of the red button in a screenshot (the progress page's Cancel): the layout follows
# the length of the song's path, which is the run's folder.
red_button() {
  local x y w h
  read -r x y w h < <("$measure" colour-box "$shots/$1.png" 217 48 37 8)
  [ -n "${h:-}" ] && [ "$w" -gt 50 ] && [ "$h" -gt 30 ] && echo "$(( x + w / 2 )) $(( y + h / 2 ))"
}
# The menu from any screen with the top bar (the screenshot BEFORE), then the entry at X Y of its grid:
#   open_menu_entry X Y NAME BEFORE       the screenshot NAME once the entry's screen is shown
open_menu_entry() {
  s mark && s touch 40 30 && s expect-new "Simulator event [2]" || return 1
  shown "$3-menu" "$4" 300 0 680 60 && steady "$3-menu" || return 1
  s touch "$1" "$2" && shown "$3" "$3-menu" 300 0 680 60 && steady "$3"
}
# On the stem screen: valid selects the storage button, the wheel goes into the folder browser (its
# path button first) and on to the Nth entry, valid picks it; next confirms.
pick_on_stem_screen() {
  press valid && wheel -1 && wheel "-$1" && press valid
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
s expect-log "Simulator first paint" || fail "no paint"
steady 00-start || fail "the start page does not settle"
press valid || fail "valid"
shown 00-playback 00-start && steady 00-playback || fail "no playback screen after valid"

# 1. A separation that ends well.
control "chunk= 12%|█▏        | 1/9 [00:01<00:09]" "chunk= 40%|████      | 4/9 [00:04<00:05]" \
  "hold=$release" "exit=0"
open_menu_entry 586 370 01-stem-files 00-playback || fail "stem entry"
pick_on_stem_screen 3 || fail "pick take.wav"
differs_by 02-stem-confirmation 20000 01-stem-files 0 60 1280 420 || fail "no confirmation over the stem screen"
press button_next || fail "confirm"
s expect-log "Progression 0.4" 10000 || fail "the screen never got 40 %"
differs_by 03-stem-progress-40 20000 01-stem-files 0 60 1280 380 || fail "the progress page is not shown"
s log | grep -q "Progression 0.12" || fail "12 % was not reported first"
touch "$release"
# The stand-in ends a run whose arguments differ from the expected ones with 125: 0 says they matched.
s expect-log "onDockerRunFinished(int, QProcess::ExitStatus) 0" 10000 || fail "the run did not end with 0"
expect_calls || fail "the tool's calls are not the removal, the run, the removal"
stems=$(cd "$home/take_STEMS" 2>/dev/null && ls | sort | tr '\n' ' ')
[ "$stems" = "bass.wav drums.wav guitar.wav other.wav piano.wav vocals.wav " ] \
  || fail "take_STEMS holds '$stems'"
differs_by 04-stem-success 20000 03-stem-progress-40 0 60 1280 380 || fail "no success message"
press button_next || fail "close the success message"
differs_by 05-stem-files-again 20000 04-stem-success 0 60 1280 380 || fail "the success message is still shown"
steady 05-stem-files-again || fail "the stem screen does not settle"

# 2. A run that hangs, cancelled from its page: the removal ends it.
control "hang=1"
# The menu button closes the screen; opened again, it lists take_STEMS before the files.
open_menu_entry 586 370 06-stem-files-with-stems 05-stem-files-again || fail "stem screen again"
pick_on_stem_screen 4 || fail "pick take.wav again"
differs_by 06-stem-confirmation 20000 06-stem-files-with-stems 0 60 1280 420 || fail "no confirmation again"
press button_next || fail "confirm again"
for _ in $(seq 100); do [ -s "$tool.run.pid" ] && break; sleep 0.05; done
[ -s "$tool.run.pid" ] || fail "the run did not start"
sleeper=$(cat "$tool.run.pid")
# The progress page with its Cancel button.
shoot_until "$shots/07-stem-hanging.png" 20000 red_button 07-stem-hanging >/dev/null \
  || fail "no Cancel button on the progress page"
cancel=$(red_button 07-stem-hanging) || fail "no Cancel button on the progress page"
s touch $cancel || fail "cancel"
differs_by 08-stem-cancel-confirmation 20000 07-stem-hanging 0 60 1280 380 || fail "no question at cancel"
ended=$(s log | grep -cF "onDockerRunFinished")
press button_next || fail "confirm the cancel"
for _ in $(seq 200); do [ "$(s log | grep -cF "onDockerRunFinished")" -gt "$ended" ] && break; sleep 0.05; done
[ "$(s log | grep -cF "onDockerRunFinished")" -gt "$ended" ] || fail "the hanging run was not ended"
expect_calls || fail "the cancel's calls are not the removal, the run, the removal"
kill -0 "$sleeper" 2>/dev/null && fail "the hanging run is still alive"
[ "$(ls "$home/take_STEMS" | wc -l)" = 6 ] || fail "the cancelled run touched take_STEMS"
# The question gone, then the message that says the run was stopped.
differs_by 09-stem-cancelled 1000 08-stem-cancel-confirmation 0 60 1280 380 || fail "the question is still shown"
[ "$(differ 09-stem-cancelled 07-stem-hanging 0 60 1280 380)" -gt 20000 ] || fail "no error message"
press button_next || fail "close the error"
differs_by 09-stem-closed 20000 09-stem-cancelled 0 60 1280 380 || fail "the error is still shown"
steady 09-stem-closed || fail "the stem screen does not settle"

# 3. Two fixtures mixed twice: valid selects the folder browser, the wheel goes to a.wav and b.wav,
# valid adds each to the mix; the wheel back past the path button reaches the play button (the wheel
# order turns round), valid mixes. The message closed, the play button touched mixes the pair again.
# The stem screen's menu button gives the menu back.
open_menu_entry 785 170 10-mixer 09-stem-closed || fail "track mixer entry"
a=$(entry_of a.wav)
b=$(entry_of b.wav)
press valid && wheel "-$a" && press valid || fail "add a.wav"
wheel "-$(( b - a ))" && press valid || fail "add b.wav"
# A selection left alone for 5 s lapses: a quick screenshot between the steps.
shot 11-mixer-chosen
wheel $(( b + 1 )) && press valid || fail "play"
wait_for_mix "$home/MIX.wav" || fail "no MIX.wav"
differs_by 12-mixer-mixed 20000 11-mixer-chosen 0 60 1280 380 || fail "no message after the mix"
steady 12-mixer-mixed || fail "the mix message does not settle"
mix=$(for k in -r -c -s -b -e; do soxi -V1 "$k" "$home/MIX.wav"; done | tr '\n' ' ')
[ "$mix" = "48000 2 48000 32 Floating Point PCM " ] || fail "MIX.wav is not a 1 s float stereo mix at 48 kHz: $mix"
press button_next || fail "close the mix message"
differs_by 12-mixer-closed 20000 12-mixer-mixed 0 60 1280 380 && steady 12-mixer-closed \
  || fail "the mix message is still shown"
s touch 1234 434 || fail "play again"
wait_for_mix "$home/MIX_1.wav" || fail "no MIX_1.wav"
differs_by 13-mixer-mixed-again 20000 12-mixer-closed 0 60 1280 380 && steady 13-mixer-mixed-again \
  || fail "no message after the second mix"
[ "$(differ 13-mixer-mixed-again 12-mixer-mixed 0 60 1280 380)" -gt 1000 ] \
  || fail "the second message does not differ from the first"
s stop
echo "scenario_stems: passed"
