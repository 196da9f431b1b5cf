#!/usr/bin/env bash
# Installs what is needed, builds, and runs the application on the simulated platform of this
# machine: its files live under CANTORA_ROOT (by default ~/.cantora-sim, kept between runs), the GPIO
# chip and the I2C bus with its codec are simulated in the process.
#
# The window goes to your display, or to a virtual one (Xvfb) when there is none. Sound goes to ALSA's
# default device when the machine has a sound card; without one, to a JACK server with its dummy
# driver, and what is played is written to $CANTORA_ROOT/sim/played.raw (raw float32 stereo, 48 kHz).
# Keys: Space start/stop, Right next, Left previous, 1-4 the track switches, Return valid, Escape
# power; Up, Down and the mouse wheel turn the wheel; the mouse is the touch.
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
source "$here/scripts/env.sh"

bash "$here/scripts/install-deps.sh"
cantora_configure build -DCMAKE_BUILD_TYPE=RelWithDebInfo
cantora_build build --target cantora

app="$here/build/src/app/cantora"
export CANTORA_ROOT="${CANTORA_ROOT:-$HOME/.cantora-sim}"
mkdir -p "$CANTORA_ROOT/sim"

xvfb_pid=""
jack_state=""
cleanup() {
  [ -n "$jack_state" ] && bash "$here/tests/audio/jack/jack-server.sh" stop "$jack_state" >/dev/null 2>&1
  [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null
  return 0
}
trap cleanup EXIT

if [ -z "${DISPLAY:-}" ]; then
  n=90
  while [ -e "/tmp/.X11-unix/X$n" ] || [ -e "/tmp/.X$n-lock" ]; do n=$(( n + 1 )); done
  # -noreset: a restart closes the last client for a moment, which would reset the server under it.
  Xvfb ":$n" -screen 0 1280x540x24 -nolisten tcp -noreset >/dev/null 2>&1 &
  xvfb_pid=$!
  export DISPLAY=":$n"
  for _ in $(seq 100); do [ -e "/tmp/.X11-unix/X$n" ] && break; sleep 0.05; done
  echo "No display: running on the virtual display $DISPLAY"
fi

if ! grep -qE '^ *[0-9]+ ' /proc/asound/cards 2>/dev/null; then
  jack_state="$CANTORA_ROOT/sim/jack"
  # Named after the root, so that a server left by a killed run is replaced by the next one.
  export JACK_DEFAULT_SERVER="cantora_run_$(printf %s "$CANTORA_ROOT" | md5sum | cut -c1-10)" \
    JACK_NO_START_SERVER=1 JACK_NO_AUDIO_RESERVATION=1
  bash "$here/tests/audio/jack/jack-server.sh" start "$jack_state" "$JACK_DEFAULT_SERVER" >/dev/null
  # Captured input: silence, longer than any session (a file PCM repeats stale data after its end).
  rm -f "$CANTORA_ROOT/sim/capture.raw"
  truncate -s $(( 60 * 60 * 48000 * 8 )) "$CANTORA_ROOT/sim/capture.raw"
  mkdir -p "$CANTORA_ROOT/sim/alsa"
  cat >"$CANTORA_ROOT/sim/alsa/.asoundrc" <<ASOUND
pcm.cantora_jack {
    type jack
    playback_ports { 0 system:playback_1 1 system:playback_2 }
    capture_ports { 0 system:capture_1 1 system:capture_2 }
}
pcm.!default {
    type asym
    playback.pcm { type file slave.pcm "cantora_jack" file "$CANTORA_ROOT/sim/played.raw" format "raw" }
    capture.pcm { type file slave.pcm "cantora_jack" file "/dev/null" infile "$CANTORA_ROOT/sim/capture.raw" format "raw" }
}
ASOUND
  # ALSA reads ".asoundrc" from HOME; the program's own files follow CANTORA_ROOT, not HOME.
  export HOME="$CANTORA_ROOT/sim/alsa"
  echo "No sound card: playing through a JACK dummy server into $CANTORA_ROOT/sim/played.raw"
fi

status=0
"$app" "$@" || status=$?
exit $status
