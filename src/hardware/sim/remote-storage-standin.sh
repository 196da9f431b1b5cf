#!/bin/bash
# The storage script on the simulated platform, installed as <root>/usr/bin/remote-storage.sh. It
# offers nothing to any computer; it answers "on" and "off" the way the system's script does, under the
# control of "remote-storage.control" beside it (key=value lines, the last one of a key counts):
#   on=N | off=N        exit code for that argument (default 0)
#   delay=S             seconds to wait before exiting, for every argument (default none)
#   on_delay=S | off_delay=S
#                       the same for one argument; wins over delay
#   on_hold=PATH | off_hold=PATH
#                       waits until PATH exists before exiting (after any delay)
# Each call appends "<argument> started" and, as it ends, "<argument> ended <code>" to
# "remote-storage.log" beside it, one write per line.
here=$(cd "$(dirname "$0")" && pwd)
control="$here/remote-storage.control"
log="$here/remote-storage.log"

value() {
    [ -f "$control" ] && sed -n "s/^$1=//p" "$control" | tail -n 1
}

argument="$*"
printf '%s started\n' "$argument" >> "$log"
case "$argument" in
    on | off) ;;
    *)
        printf '%s ended 1\n' "$argument" >> "$log"
        exit 1
        ;;
esac

wait=$(value "${argument}_delay")
wait=${wait:-$(value delay)}
[ -n "$wait" ] && sleep "$wait"
hold=$(value "${argument}_hold")
if [ -n "$hold" ]; then
    while [ ! -e "$hold" ]; do sleep 0.02; done
fi

code=$(value "$argument")
code=${code:-0}
printf '%s ended %s\n' "$argument" "$code" >> "$log"
exit "$code"
