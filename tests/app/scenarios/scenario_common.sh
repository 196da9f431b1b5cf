# What every scenario script starts with, sourced with its first three arguments:
#   source scenario_common.sh <driver> <program> <work folder>
# It points the driver at the program and at a state folder inside the work folder, and gives the
# script `s` (one driver command), `fail` (the reason and the program's last log lines, then the run
# stopped), `measure` (the measuring tool scenario_measure), `within`, `poll_until`, `shoot_until`,
# and a run stopped whatever way the script ends: an exit, an interrupt, or a SIGKILL (the driver's
# watcher then stops it). A script may redefine `fail` after it.
set -uo pipefail
driver=$1
export CANTORA_APP=$2
export CANTORA_SCENARIO=$3/state
export CANTORA_SCENARIO_OWNER=$$
export CANTORA_MEASURE=${CANTORA_MEASURE:-$(dirname "$2")/../../tests/app/scenario_measure}
measure=$CANTORA_MEASURE
work=$3
s() { bash "$driver" "$@"; }
fail() { echo "FAIL: $*" >&2; s log | tail -40 >&2; s stop; exit 1; }
trap 's stop >/dev/null 2>&1' EXIT
trap 'exit 130' INT
trap 'exit 143' TERM

# Whether the number VALUE lies in [LOW, HIGH] (decimals allowed).
within() { awk -v v="$1" -v lo="$2" -v hi="$3" 'BEGIN { exit !(v + 0 >= lo + 0 && v + 0 <= hi + 0) }'; }

# Runs CHECK (a command, with its arguments) until it succeeds, every 0.1 s for at most MS
# milliseconds of the wall clock; fails once they have passed.
#   poll_until MS CHECK...
poll_until() {
  local deadline t
  t=${EPOCHREALTIME//[.,]/}
  deadline=$(( t / 1000 + $1 ))
  shift
  until "$@"; do
    t=${EPOCHREALTIME//[.,]/}
    [ $(( t / 1000 )) -ge "$deadline" ] && return 1
    sleep 0.1
  done
}

# Takes screenshots into FILE until CHECK (a command, with its arguments, that reads FILE) succeeds,
# for at most MS milliseconds of the wall clock; fails with CHECK's last verdict.
#   shoot_until FILE MS CHECK...
shoot_until() {
  local file=$1 ms=$2
  shift 2
  poll_until "$ms" shot_then "$file" "$@"
}
shot_then() { s screenshot "$1" && "${@:2}"; }
