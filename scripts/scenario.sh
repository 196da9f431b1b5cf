#!/usr/bin/env bash
# Drives the whole pedal on the simulated platform, one command per call, for scenarios written as
# shell scripts. `start` brings up what the run needs (a virtual X display, a JACK server with its dummy
# driver, the program) and every later call talks to that run; `stop` ends exactly what `start` began,
# by the process ids it recorded.
#
#   start [--root DIR] [--capture FILE]   fresh root unless given; FILE is what the inputs capture
#                                         (any format sox reads), padded with silence; what is played
#                                         goes to $CANTORA_SCENARIO/played.raw (raw float32 stereo 48 kHz);
#                                         returns once the program's loop runs. A run that an earlier
#                                         start left behind (its script killed) is stopped first.
#   press NAME                            a short press of a switch of the hardware table
#                                         ("button_next", ...): down, 100 ms, up
#   hold NAME [MS]                        down, MS milliseconds (1500), up
#                                         Both edges of a press or a hold are timed inside the program,
#                                         so a busy machine cannot stretch a short press into a long one;
#                                         the command returns once the program has released the switch.
#   down NAME | up NAME                   one edge on a switch, for a gesture of its own timing
#   wheel N                               N wheel steps, negative for the other direction
#   touch X Y                             a tap at (X, Y) of the panel (1280 x 480)
#   touch-press X Y | touch-move X Y | touch-release
#   wait MS                               lets time pass; never before a judgement (wait for the state)
#   screenshot FILE                       the panel as a PNG
#   expect-screen-change OLD NEW [MS] [X Y W H]
#                                         waits for the panel to differ from the picture OLD inside the
#                                         box (the whole panel), and writes that panel as NEW
#   expect-screen-changes OLD PREFIX N [MS] [X Y W H]
#                                         N changes in a row from OLD, each settled, the k-th written as
#                                         PREFIX-k.png (the steps of a countdown); PREFIX-0.png appears
#                                         once it watches: start it in the background, wait for that,
#                                         then act, so a step shorter than a program's start is not missed
#   expect-screen-steady NEW [MS] [X Y W H]
#                                         waits for two grabs in a row alike inside the box (a picture
#                                         that has finished changing), and writes that panel as NEW
#                                         The picture waits grab the panel many times a second in one
#                                         process and fail after MS (10000) for the whole wait.
#   log                                   the program's log so far
#   expect-log TEXT [MS]                  waits up to MS (10000) for a log line holding TEXT; fails
#                                         without it. Any line so far counts: for an event that comes
#                                         again, mark first and use expect-new
#   mark                                  remembers how far the log is
#   expect-new TEXT [MS]                  as expect-log, for a line written after the last mark
#   log-new                               the log's lines written after the last mark
#   pause | resume                        holds long work (loads, exports, copies, mixes) at its next
#                                         step, or lets it go on
#   exit CODE                             ends the program's event loop with CODE
#   wait-exit                             waits for the program to end and prints its exit status
#   kill                                  SIGKILL to the program
#   stop                                  ends the program, the JACK server and the display
#
# The waits poll the state they judge and are bounded by the wall clock. A script that sets
# CANTORA_SCENARIO_OWNER to its process id gets its run stopped when it ends, even by SIGKILL.
# The run's state lives in $CANTORA_SCENARIO (default /tmp/cantora-scenario-$UID).
set -uo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
state=${CANTORA_SCENARIO:-/tmp/cantora-scenario-$(id -u)}
app=${CANTORA_APP:-$here/build/src/app/cantora}
measure=${CANTORA_MEASURE:-$(dirname "$app")/../../tests/app/scenario_measure}
names="button_start_stop button_next button_previous track1 track2 track3 track4 power valid"

die() { echo "scenario: $*" >&2; exit 1; }
root() { cat "$state/root" 2>/dev/null || die "no run started in $state"; }
display() { cat "$state/display"; }
alive() { [ -f "$state/$1.pid" ] && kill -0 "$(cat "$state/$1.pid")" 2>/dev/null; }
# Milliseconds of the wall clock: a bound means the same however slow each look is.
now_ms() { local t=${EPOCHREALTIME//[.,]/}; echo $(( t / 1000 )); }
number() { [[ $1 =~ ^[0-9]+$ ]] || die "$2"; }

control() {
  local fifo
  fifo="$(root)/sim/control"
  [ -p "$fifo" ] || die "the program's control FIFO $fifo is missing"
  alive app || die "the program is not running"
  # A writer that waits for the reader would hang on a program that has gone: bound it.
  timeout 5 bash -c 'printf "%s\n" "$1" > "$2"' _ "$*" "$fifo" || die "the program did not take: $*"
}

check_name() {
  for n in $names; do [ "$n" = "$1" ] && return 0; done
  die "unknown switch '$1' (one of: $names)"
}

xdo() { DISPLAY=$(display) xdotool "$@"; }

# Panel coordinates to screen coordinates: the panel's window sits at (0, 60) (and the picture waits
# grab it there).
screen_y() { echo $(( $1 + 60 )); }

log_lines() { wc -l <"$state/app.log" 2>/dev/null || echo 0; }
# Waits up to MS for a line holding TEXT among the log's lines after the first FROM.
wait_for_log() {
  local text=$1 timeout_ms=$2 from=${3:-0} deadline
  deadline=$(( $(now_ms) + timeout_ms ))
  until tail -n "+$(( from + 1 ))" "$state/app.log" 2>/dev/null | grep -qF -- "$text"; do
    [ "$(now_ms)" -ge "$deadline" ] && return 1
    sleep 0.05
  done
}

# Both edges in one control line: the program times the release.
hold() {
  local name=$1 ms=$2 from
  check_name "$name"
  number "$ms" "hold NAME [MS]"
  from=$(log_lines)
  control "hold $name $ms"
  wait_for_log "Simulator released $name after" $(( ms + 10000 )) "$from" \
    || die "the program did not release $name within $(( ms + 10000 )) ms"
}

screenshot() { import -display "$(display)" -window root -crop 1280x480+0+60 +repage "$1"; }

# expect-screen-change OLD NEW, expect-screen-changes OLD PREFIX N and expect-screen-steady NEW, each
# [MS] [X Y W H]: the tool grabs the panel in one process, many times a second, where a screenshot a
# call would take most of a second on a busy machine and miss a state that lasts one.
expect_screen() {
  local kind=$1 usage fixed
  shift
  case "$kind" in
    change) usage="OLD NEW"; fixed=2 ;;
    changes) usage="OLD PREFIX N"; fixed=3 ;;
    steady) usage="NEW"; fixed=1 ;;
  esac
  [ $# -ge $fixed ] || die "expect-screen-$kind $usage [MS] [X Y W H]"
  [ "$kind" = steady ] || [ -f "$1" ] || die "no picture $1"
  [ "$kind" = changes ] && { number "$3" "expect-screen-changes: N is a number"; }
  local args=("${@:1:$fixed}") ms=${*:$(( fixed + 1 )):1}
  ms=${ms:-10000}
  number "$ms" "expect-screen-$kind: MS is a number of milliseconds"
  local box=(0 0 1280 480)
  if [ $# -gt $(( fixed + 1 )) ]; then
    [ $# -eq $(( fixed + 5 )) ] || die "expect-screen-$kind: the box is X Y W H"
    box=("${@:$(( fixed + 2 )):4}")
  fi
  [ -x "$measure" ] || die "no measuring tool at $measure (build scenario_measure)"
  DISPLAY=$(display) "$measure" "watch-$kind" 0 60 "${args[@]}" "$ms" "${box[@]}" \
    || die "expect-screen-$kind failed"
}

# Stops the run when the script that owns it has ended, whatever ended it.
watch_owner() {
  local owner=${CANTORA_SCENARIO_OWNER:-}
  [ -n "$owner" ] && kill -0 "$owner" 2>/dev/null || return 0
  CANTORA_SCENARIO="$state" setsid bash -c '
    while kill -0 "$1" 2>/dev/null; do sleep 1; done
    rm -f "$3/watch.pid"
    bash "$2" stop' _ "$owner" "$0" "$state" >/dev/null 2>&1 </dev/null &
  echo $! >"$state/watch.pid"
}

start() {
  local root="" capture=""
  while [ $# -gt 0 ]; do
    case "$1" in
      --root) root=$2; shift 2 ;;
      --capture) capture=$2; shift 2 ;;
      *) die "start: unknown option $1" ;;
    esac
  done
  [ -x "$app" ] || die "no program at $app (build it first)"
  mkdir -p "$state"
  if alive app || alive xvfb || [ -f "$state/jack/jackd.pid" ]; then
    echo "scenario: stopping what an earlier run left in $state" >&2
    stop
  fi
  # Only what an earlier run of the driver left here; a root given with --root is kept as it is.
  (cd "$state" && rm -rf alsa jack root-dir app.log app.pid app.status played.raw capture.raw display root \
    xvfb.log xvfb.pid jack.log mark display.new)
  mkdir -p "$state/alsa"
  [ -n "$root" ] || root="$state/root-dir"
  mkdir -p "$root"
  root=$(cd "$root" && pwd)
  echo "$root" >"$state/root"
  watch_owner

  # The server picks a free display number itself and writes it once it listens: two runs that start
  # at the same moment would otherwise both see the same number free and one would take the other's.
  # -noreset: a restart closes the last client for a moment, which would reset the server under it.
  : >"$state/display.new"
  setsid Xvfb -displayfd 3 -screen 0 1280x540x24 -nolisten tcp -noreset 3>"$state/display.new" \
    >"$state/xvfb.log" 2>&1 </dev/null &
  echo $! >"$state/xvfb.pid"
  local n=""
  for _ in $(seq 200); do
    n=$(tr -dc 0-9 <"$state/display.new")
    [ -n "$n" ] && break
    alive xvfb || break
    sleep 0.05
  done
  [ -n "$n" ] && [ -e "/tmp/.X11-unix/X$n" ] || die "Xvfb did not start: $(cat "$state/xvfb.log")"
  echo ":$n" >"$state/display"

  # Named after the run's state folder, not the process: a server that died unstopped is then replaced
  # by the next run of the same scenario instead of holding one of JACK's few server entries for good.
  local server="cantora_scenario_$(printf %s "$state" | md5sum | cut -c1-10)"
  bash "$here/tests/audio/jack/jack-server.sh" start "$state/jack" "$server" >"$state/jack.log" 2>&1 \
    || die "the JACK server did not start: $(cat "$state/jack.log")"
  # A start that had to wait for JACK's table says so in the scenario's own output.
  grep -F "JACK's table" "$state/jack.log" >&2

  # What the inputs capture, padded with silence: after its end a file PCM repeats stale data.
  local minutes=10
  if [ -n "$capture" ]; then
    sox "$capture" -b 32 -e floating-point -r 48000 -c 2 -t raw "$state/capture.raw" \
      || die "sox cannot read $capture"
  else
    : >"$state/capture.raw"
  fi
  truncate -s +$(( minutes * 60 * 48000 * 8 )) "$state/capture.raw"

  # The board's PCM names, so the engine picks them as on the device; each a file PCM over JACK.
  cat >"$state/alsa/.asoundrc" <<ASOUND
pcm.cantora_jack {
    type jack
    playback_ports { 0 system:playback_1 1 system:playback_2 }
    capture_ports { 0 system:capture_1 1 system:capture_2 }
}
pcm.i2smaster-i2s-dit-hifi {
    type file
    slave.pcm "cantora_jack"
    file "$state/played.raw"
    format "raw"
}
pcm.i2smaster-i2s-dir-hifi {
    type file
    slave.pcm "cantora_jack"
    file "/dev/null"
    infile "$state/capture.raw"
    format "raw"
}
ASOUND

  # The wrapper keeps the program's exit status for wait-exit.
  CANTORA_ROOT="$root" HOME="$state/alsa" DISPLAY=":$n" QT_QPA_PLATFORM=xcb \
    JACK_DEFAULT_SERVER="$server" JACK_NO_START_SERVER=1 JACK_NO_AUDIO_RESERVATION=1 \
    setsid bash -c '"$1" 2>"$2/app.log" >&2 </dev/null & echo $! >"$2/app.pid"; wait $!; echo $? >"$2/app.status"' \
      _ "$app" "$state" &
  for _ in $(seq 100); do [ -s "$state/app.pid" ] && break; sleep 0.05; done
  wait_for_log "Simulator ready" 60000 || die "the program did not reach its loop; its log: $(tail -20 "$state/app.log")"
}

stop() {
  if alive app; then
    kill "$(cat "$state/app.pid")" 2>/dev/null
    for _ in $(seq 100); do alive app || break; sleep 0.05; done
    alive app && kill -9 "$(cat "$state/app.pid")" 2>/dev/null
  fi
  [ -d "$state/jack" ] && bash "$here/tests/audio/jack/jack-server.sh" stop "$state/jack" >/dev/null 2>&1
  if alive xvfb; then kill "$(cat "$state/xvfb.pid")" 2>/dev/null; fi
  # The owner's watcher has nothing left to stop.
  alive watch && kill "$(cat "$state/watch.pid")" 2>/dev/null
  rm -f "$state/app.pid" "$state/xvfb.pid" "$state/watch.pid"
  return 0
}

cmd=${1:-}
[ -n "$cmd" ] || die "usage: $0 COMMAND [ARGS] (see the head of this file)"
shift
case "$cmd" in
  start) start "$@" ;;
  press) [ $# -eq 1 ] || die "press NAME"; hold "$1" 100 ;;
  hold) [ $# -ge 1 ] || die "hold NAME [MS]"; hold "$1" "${2:-1500}" ;;
  down|up)
    [ $# -eq 1 ] || die "$cmd NAME"; check_name "$1"
    control "$([ "$cmd" = down ] && echo press || echo release) $1" ;;
  wheel) [[ ${1:-} =~ ^-?[0-9]+$ ]] || die "wheel N"; control "wheel $1" ;;
  touch) [ $# -eq 2 ] || die "touch X Y"; xdo mousemove "$1" "$(screen_y "$2")" click 1 ;;
  touch-press) [ $# -eq 2 ] || die "touch-press X Y"; xdo mousemove "$1" "$(screen_y "$2")" mousedown 1 ;;
  touch-move) [ $# -eq 2 ] || die "touch-move X Y"; xdo mousemove "$1" "$(screen_y "$2")" ;;
  touch-release) xdo mouseup 1 ;;
  wait) number "${1:-}" "wait MS"; sleep "$(awk "BEGIN { print $1 / 1000 }")" ;;
  screenshot) [ $# -eq 1 ] || die "screenshot FILE"; screenshot "$1" ;;
  expect-screen-change) expect_screen change "$@" ;;
  expect-screen-steady) expect_screen steady "$@" ;;
  expect-screen-changes) expect_screen changes "$@" ;;
  log) cat "$state/app.log" ;;
  expect-log)
    [ $# -ge 1 ] || die "expect-log TEXT [MS]"
    number "${2:-10000}" "expect-log TEXT [MS]"
    wait_for_log "$1" "${2:-10000}" || die "no log line with '$1' within ${2:-10000} ms" ;;
  mark) log_lines >"$state/mark" ;;
  expect-new)
    [ $# -ge 1 ] || die "expect-new TEXT [MS]"
    number "${2:-10000}" "expect-new TEXT [MS]"
    [ -f "$state/mark" ] || die "expect-new without a mark"
    wait_for_log "$1" "${2:-10000}" "$(cat "$state/mark")" \
      || die "no new log line with '$1' within ${2:-10000} ms of the mark" ;;
  log-new)
    [ -f "$state/mark" ] || die "log-new without a mark"
    tail -n "+$(( $(cat "$state/mark") + 1 ))" "$state/app.log" ;;
  pause) control "pause close" ;;
  resume) control "pause open" ;;
  exit) [[ ${1:-} =~ ^-?[0-9]+$ ]] || die "exit CODE"; control "exit $1" ;;
  wait-exit)
    deadline=$(( $(now_ms) + 60000 ))
    until [ -f "$state/app.status" ] || [ "$(now_ms)" -ge "$deadline" ]; do sleep 0.05; done
    [ -f "$state/app.status" ] || die "the program did not end within 60 s"
    cat "$state/app.status" ;;
  kill) alive app || die "the program is not running"; kill -9 "$(cat "$state/app.pid")" ;;
  stop) stop ;;
  *) die "unknown command '$cmd'" ;;
esac
