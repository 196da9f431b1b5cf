# What every scenario script starts with, sourced with its first three arguments:
#   source scenario_common.sh <driver> <program> <work folder>
# It points the driver at the program and at a state folder inside the work folder, and gives the
# script `s` (one driver command), `fail` (the reason and the program's last log lines, then the run
# stopped) and a run stopped whatever way the script ends. A script may redefine `fail` after it.
set -uo pipefail
driver=$1
export CANTORA_APP=$2
export CANTORA_SCENARIO=$3/state
work=$3
s() { bash "$driver" "$@"; }
fail() { echo "FAIL: $*" >&2; s log | tail -40 >&2; s stop; exit 1; }
trap 's stop >/dev/null 2>&1' EXIT
