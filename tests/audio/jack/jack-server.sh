#!/usr/bin/env bash
# Starts or stops the JACK server that the audio end-to-end tests play through. There is no sound card
# on the build machines: the server's dummy driver paces the stream in real time, and the tests' own
# ALSA configuration (AudioTestEnvironment) writes what is played to a file and reads the capture
# from one.
#
#   jack-server.sh start <state folder> <server name>   waits at most 10 s for the server
#   jack-server.sh stop  <state folder>                 stops the server it started, by its pid
set -uo pipefail
action=${1:-}
state=${2:-}
[ -n "$state" ] || { echo "usage: $0 start|stop <state folder> [server name]" >&2; exit 2; }

case "$action" in
start)
  name=${3:?server name}
  mkdir -p "$state"
  # A server left over from an interrupted run of this build tree would hold the name.
  if [ -f "$state/jackd.pid" ]; then
    old=$(cat "$state/jackd.pid")
    kill "$old" 2>/dev/null && sleep 1
    rm -f "$state/jackd.pid"
  fi
  export JACK_DEFAULT_SERVER="$name" JACK_NO_AUDIO_RESERVATION=1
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
  start_server() {
    setsid jackd -n "$name" "$@" -d dummy -r 48000 -p "$period" -C 2 -P 2 >"$state/jackd.log" 2>&1 </dev/null &
    echo $! >"$state/jackd.pid"
    timeout 15 jack_wait -w -t 10 >/dev/null 2>&1 && kill -0 "$(cat "$state/jackd.pid")" 2>/dev/null
  }
  echo "$name" >"$state/server-name"
  if ! start_server -R -P 70; then
    kill "$(cat "$state/jackd.pid")" 2>/dev/null && sleep 1
    echo "real-time scheduling refused, the server runs without it:" >&2
    cat "$state/jackd.log" >&2
    start_server --no-realtime
  fi
  if ! timeout 15 jack_wait -w -t 10 >/dev/null 2>&1; then
    echo "FAIL: the JACK server '$name' did not start within 10 s; its log:" >&2
    cat "$state/jackd.log" >&2
    kill "$(cat "$state/jackd.pid")" 2>/dev/null
    rm -f "$state/jackd.pid"
    exit 1
  fi
  if ! kill -0 "$(cat "$state/jackd.pid")" 2>/dev/null; then
    echo "FAIL: another JACK server answers to '$name'; ours exited:" >&2
    cat "$state/jackd.log" >&2
    rm -f "$state/jackd.pid"
    exit 1
  fi
  echo "JACK server '$name' running, pid $(cat "$state/jackd.pid")"
  ;;
stop)
  [ -f "$state/jackd.pid" ] || { echo "no JACK server recorded in $state"; exit 0; }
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
  ;;
*)
  echo "usage: $0 start|stop <state folder> [server name]" >&2
  exit 2
  ;;
esac
