#!/usr/bin/env bash
# Pictures of the pedal for people: drives the simulator (the scenario driver, on a virtual display)
# through the start screen, the playback screen (four rows, loop on, one recording running) and the
# shutdown screen, one PNG each in build/screens/. Build the program first (build/src/app/cantora).
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
out=$here/build/screens
work=$(mktemp -d)
export CANTORA_SCENARIO=$work/state
s() { bash "$here/scripts/scenario.sh" "$@"; }
trap 's stop >/dev/null 2>&1 || true; rm -rf "$work"' EXIT

source "$here/tests/screens/playback/scenario_fixture.sh"
make_fixture "$work/root"
mkdir -p "$out"

s start --root "$work/root"
s wait 1000
s screenshot "$out/start.png"

s hold valid 100 # the playback screen
s wait 500
# Valid selects the first add button; two wheel steps reach the loop button, valid switches it on.
s hold valid 100
s wait 200
s wheel -1
s wait 200
s wheel -1
s wait 200
s hold valid 100
s wait 300
# A long press of track 2 records onto its empty row; the peaks grow once a second.
s hold track2 1200
s wait 2500
s screenshot "$out/playback.png"
s hold track2 100 # ends the recording

s hold power 1200
s wait 500
s screenshot "$out/shutdown.png"
s exit 0
s wait-exit >/dev/null
echo "screenshots in $out: start.png playback.png shutdown.png"
