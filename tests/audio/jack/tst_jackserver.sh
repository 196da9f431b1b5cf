#!/usr/bin/env bash
# The fixture's start and stop against a stand-in jackd whose first starts find JACK's table of servers
# full: the start says so and tries again, gives up within its bound, and what it started is stopped by
# the stop and when its owner ends.
#   tst_jackserver.sh <jack-server.sh> <work folder>
set -uo pipefail
script=$1
work=$2
rm -rf "$work"
mkdir -p "$work/bin"
export FAKE=$work
fail() { echo "FAIL: $*" >&2; cleanup; exit 1; }
cleanup() {
  for f in "$work"/*/jackd.pid "$work"/*/watch.pid "$work/owner.pid"; do
    [ -f "$f" ] && kill "$(cat "$f")" 2>/dev/null
  done
}
trap cleanup EXIT

# The stand-in: the first $FAKE_FULL starts end as a full table ends them; later ones run until killed.
cat >"$work/bin/jackd" <<'SH'
#!/usr/bin/env bash
n=$(cat "$FAKE/calls" 2>/dev/null || echo 0)
echo $(( n + 1 )) >"$FAKE/calls"
if [ "$n" -lt "${FAKE_FULL:-0}" ]; then
  echo "Cannot create new server: Too many servers already active"
  exit 255
fi
echo $$ >"$FAKE/running"
exec sleep 600
SH
cat >"$work/bin/jack_wait" <<'SH'
#!/usr/bin/env bash
# As the real one: the answer is in the word, the exit code is 0 either way. The first $FAKE_LATE
# checks of a running server find it still setting up.
n=$(cat "$FAKE/checks" 2>/dev/null || echo 0)
echo $(( n + 1 )) >"$FAKE/checks"
if [ -f "$FAKE/running" ] && kill -0 "$(cat "$FAKE/running")" 2>/dev/null && [ "$n" -ge "${FAKE_LATE:-0}" ]; then
  echo running
else
  echo "not running"
fi
SH
# Another run's server alive, as far as the script can tell: it then leaves JACK's shared files alone.
printf '#!/bin/sh\nexit 0\n' >"$work/bin/pgrep"
chmod +x "$work/bin/jackd" "$work/bin/jack_wait" "$work/bin/pgrep"
export PATH="$work/bin:$PATH"

# Polls (10 s) until the process is gone.
gone() { for _ in $(seq 100); do kill -0 "$1" 2>/dev/null || return 0; sleep 0.1; done; return 1; }
fresh() { rm -f "$FAKE/calls" "$FAKE/running" "$FAKE/checks"; }

# 1. Full twice, then a place: the start says why it waited, before the server runs.
fresh
out=$(FAKE_FULL=2 bash "$script" start "$work/a" fake_a 2>&1) || fail "the start did not wait for a place: $out"
[ "$(cat "$FAKE/calls")" = 3 ] || fail "$(cat "$FAKE/calls") starts, not 3"
[ "$(grep -c "JACK's table of servers is full" <<<"$out")" = 2 ] || fail "the full table not said twice: $out"
[ "$(tail -1 <<<"$out")" = "JACK server 'fake_a' running, pid $(cat "$work/a/jackd.pid")" ] || fail "not running: $out"
pid=$(cat "$work/a/jackd.pid")
bash "$script" stop "$work/a" >/dev/null || fail "stop"
gone "$pid" || fail "the stop left pid $pid"
[ -f "$work/a/jackd.pid" ] && fail "the stop kept the pid file"

# 2. Full for good: the start gives up within its bound, saying so, and leaves nothing running.
fresh
out=$(FAKE_FULL=1000 CANTORA_JACK_TABLE_WAIT=3 bash "$script" start "$work/b" fake_b 2>&1) \
  && fail "a start into a full table succeeded: $out"
grep -qF "stayed full for 3 s" <<<"$out" || fail "no word of the full table: $out"
[ -f "$work/b/jackd.pid" ] && fail "a failed start kept a pid file"

# 3. An owner that ends takes the server with it, however it ended.
fresh
sleep 600 &
echo $! >"$work/owner.pid"
bash "$script" start "$work/c" fake_c "$(cat "$work/owner.pid")" >/dev/null 2>&1 || fail "start with an owner"
pid=$(cat "$work/c/jackd.pid")
kill -9 "$(cat "$work/owner.pid")"
wait "$(cat "$work/owner.pid")" 2>/dev/null
gone "$pid" || fail "the server outlived its owner"
for _ in $(seq 100); do [ -f "$work/c/watch.pid" ] || break; sleep 0.1; done
[ -f "$work/c/watch.pid" ] && fail "the watcher outlived the server"

# 4. A start over a server that an earlier run left stops that one first.
fresh
bash "$script" start "$work/d" fake_d >/dev/null 2>&1 || fail "first start"
left=$(cat "$work/d/jackd.pid")
rm -f "$FAKE/running"
out=$(bash "$script" start "$work/d" fake_d 2>&1) || fail "second start: $out"
gone "$left" || fail "the earlier server is still running"
bash "$script" stop "$work/d" >/dev/null
# 5. A server that takes a while to set up is said to run only once it answers.
fresh
FAKE_LATE=5 bash "$script" start "$work/e" fake_e >/dev/null 2>&1 || fail "start of a slow server"
[ "$(cat "$FAKE/checks")" -gt 5 ] || fail "said to run after $(cat "$FAKE/checks") checks, before it answered"
bash "$script" stop "$work/e" >/dev/null

echo "tst_jackserver: passed"
