#!/usr/bin/env bash
# Starts or stops the JACK server that the audio end-to-end tests play through. There is no sound card
# on the build machines: the server's dummy driver paces the stream in real time, and the tests' own
# ALSA configuration (AudioTestEnvironment) writes what is played to a file and reads the capture
# from one.
#
#   jack-server.sh start <state folder> <server name> [OWNER]
#       waits at most 10 s for the server to answer, and up to CANTORA_JACK_TABLE_WAIT seconds (120)
#       for a place in JACK's table of servers; with OWNER (a process id, or "parent" for the caller),
#       the server is also stopped once that process has ended, however it ended
#   jack-server.sh stop  <state folder>
#       stops the server it started, by its pid
set -uo pipefail
action=${1:-}
state=${2:-}
[ -n "$state" ] || { echo "usage: $0 start|stop <state folder> [server name [owner pid]]" >&2; exit 2; }

# Ends the recorded server: TERM, then KILL after 5 s.
stop_recorded() {
  [ -f "$state/jackd.pid" ] || return 1
  local pid
  pid=$(cat "$state/jackd.pid")
  kill "$pid" 2>/dev/null
  for _ in $(seq 50); do
    kill -0 "$pid" 2>/dev/null || break
    sleep 0.1
  done
  if kill -0 "$pid" 2>/dev/null; then
    echo "JACK server pid $pid did not stop within 5 s, killing it" >&2
    kill -9 "$pid" 2>/dev/null
  fi
  rm -f "$state/jackd.pid"
  echo "JACK server pid $pid stopped"
}

# The watcher of the owner has nothing left to watch.
stop_watcher() {
  [ -f "$state/watch.pid" ] || return 0
  kill "$(cat "$state/watch.pid")" 2>/dev/null
  rm -f "$state/watch.pid"
}

case "$action" in
start)
  name=${3:?server name}
  owner=${4:-}
  [ "$owner" = parent ] && owner=$PPID
  mkdir -p "$state"
  # A server left over from an interrupted run of this build tree would hold the name.
  stop_watcher
  stop_recorded >/dev/null && echo "stopped the server an earlier run left in $state"
  export JACK_DEFAULT_SERVER="$name" JACK_NO_AUDIO_RESERVATION=1 JACK_NO_START_SERVER=1
  # JACK keeps a table of at most eight servers in shared memory and frees a dead server's entry only
  # when a server of the same name starts again, so servers that died without stopping (a killed run)
  # fill it for good ("Too many servers already active"). With no JACK server alive on the machine
  # nothing uses the table or the files beside it: start from a clean one.
  if ! pgrep -x jackd >/dev/null 2>&1; then
    rm -rf /dev/shm/jack-shm-registry /dev/shm/jack-[0-9]* /dev/shm/jack_* 2>/dev/null
  fi
  command -v jackd >/dev/null || { echo "FAIL: jackd is not installed (package jackd2)" >&2; exit 1; }
  # The device's period (2048 frames) and real-time scheduling where the machine grants it: a server
  # thread that a busy machine delays skips a client's cycle, and the two directions are separate
  # clients here (unlike the board's one I2S link), so a skip shifts capture against playback.
  period=${CANTORA_JACK_PERIOD:-2048}
  # 0 once the server answers, 1 when it has ended (its log says why), 2 when it neither answers nor
  # ends within 10 s.
  start_server() {
    # Line-buffered: the log is read while the server runs (its xruns count), not only once it ends.
    setsid stdbuf -oL -eL jackd -n "$name" "$@" -d dummy -r 48000 -p "$period" -C 2 -P 2 \
      >"$state/jackd.log" 2>&1 </dev/null &
    local pid=$!
    echo $pid >"$state/jackd.pid"
    for _ in $(seq 100); do
      kill -0 $pid 2>/dev/null || return 1
      # jack_wait exits with 0 either way; only its word tells whether the server takes clients.
      [ "$(timeout 5 jack_wait -c 2>/dev/null)" = running ] && kill -0 $pid 2>/dev/null && return 0
      sleep 0.1
    done
    return 2
  }
  echo "$name" >"$state/server-name"
  table_wait=${CANTORA_JACK_TABLE_WAIT:-120}
  deadline=$(( SECONDS + table_wait ))
  realtime=(-R -P 70)
  while :; do
    start_server "${realtime[@]}"
    started=$?
    [ $started = 0 ] && break
    stop_recorded >/dev/null
    if grep -qF "Too many servers already active" "$state/jackd.log"; then
      # Other runs on this machine hold every entry; one frees when its run ends.
      if [ $SECONDS -ge $deadline ]; then
        echo "FAIL: JACK's table of servers stayed full for $table_wait s (Too many servers already active)" >&2
        exit 1
      fi
      echo "JACK's table of servers is full (Too many servers already active): other runs hold every" \
        "entry; trying again for up to $(( deadline - SECONDS )) s"
      sleep 2
      continue
    fi
    if [ "${realtime[0]}" = -R ] && [ $started = 1 ]; then
      echo "real-time scheduling refused, the server runs without it:" >&2
      cat "$state/jackd.log" >&2
      realtime=(--no-realtime)
      continue
    fi
    echo "FAIL: the JACK server '$name' did not start within 10 s; its log:" >&2
    cat "$state/jackd.log" >&2
    exit 1
  done
  if [ -n "$owner" ]; then
    setsid bash -c 'while kill -0 "$1" 2>/dev/null; do sleep 1; done; rm -f "$3/watch.pid"; bash "$2" stop "$3"' \
      _ "$owner" "$0" "$state" >/dev/null 2>&1 </dev/null &
    echo $! >"$state/watch.pid"
  fi
  echo "JACK server '$name' running, pid $(cat "$state/jackd.pid")"
  ;;
stop)
  stop_watcher
  stop_recorded || echo "no JACK server recorded in $state"
  ;;
*)
  echo "usage: $0 start|stop <state folder> [server name [owner pid]]" >&2
  exit 2
  ;;
esac
