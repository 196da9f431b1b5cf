#!/usr/bin/env bash
# The save scenario's click check, on takes made here from its capture: a take that holds what was
# captured where the player heard it passes, whole or cut by its start or end; a take moved or cut
# inside fails.
#   tst_takecheck.sh <take_check> <work folder>
set -u
check=$1
work=$2
period=24000
first=12123
latency=64
# Frames of silence the stream played before the song's head click.
offset=5000
rm -rf "$work"
mkdir -p "$work"
cd "$work" || exit 1
"$check" song song.wav 3 >/dev/null && "$check" capture capture.wav 10 $period $first >/dev/null || exit 1
sox -V1 -n -r 48000 -c 2 -b 32 -e floating-point -t raw pad.raw trim 0 ${offset}s || exit 1
sox -V1 song.wav -t raw song.raw && cat pad.raw song.raw >played.raw || exit 1

# A take of FRAMES frames from frame AT (silence before it) holding what was captured there, SHIFT
# frames later than heard; with CUT, the frames from CUT on move on by 100 (lost in the middle).
# The take's clicks then lie at 7059 + k * 24000.
take() {
  local out=$1 at=$2 frames=$3 shift=$4 cut=${5:-}
  local from=$(( at + latency + offset + shift ))
  if [ -z "$cut" ]; then
    sox -V1 capture.wav "$out" trim ${from}s ${frames}s pad ${at}s 0
  else
    sox -V1 capture.wav a.wav trim ${from}s $(( cut - at ))s pad ${at}s 0 \
      && sox -V1 capture.wav b.wav trim $(( from + cut - at + 100 ))s $(( frames - cut + at ))s \
      && sox -V1 a.wav b.wav "$out"
  fi
}

failed=0
row() {
  local name=$1 expected=$2
  shift 2
  take t.wav "$@" || { echo "FAIL $name: cannot make the take"; failed=1; return; }
  local verdict status
  verdict=$("$check" clicks t.wav played.raw $period $first $latency)
  status=$?
  if { [ "$expected" = pass ] && [ $status -eq 0 ]; } || { [ "$expected" = fail ] && [ $status -eq 1 ]; }; then
    echo "PASS $name: $(echo "$verdict" | tail -1)"
  else
    echo "FAIL $name: expected to $expected, got status $status"
    echo "$verdict"
    failed=1
  fi
}

row "whole clicks" pass 20000 60000 0
row "the first click cut by the take's start" pass 31096 60000 0
row "the last click cut by the take's end" pass 20000 59159 0
row "the take one stream period (2048 frames) late" fail 20000 60000 2048
row "the take 37 frames late" fail 20000 60000 37
row "the first click cut and the take 37 frames late" fail 31096 60000 37
row "100 frames lost inside the second click" fail 20000 60000 0 55259
row "no click" fail 32000 20000 0
exit $failed
