#!/bin/bash
# The container tool on the simulated platform, installed as <root>/usr/bin/docker. It never runs a
# container or the script it is given; it answers the two commands the stem separation uses, the way
# the real tool and image would, under the control of "docker.control" beside it (key=value lines):
#   exit=N          exit code of `run` (default 0)
#   hang=1          `run` becomes a sleep that only a kill (or `rm -f`) ends
#   stems=N         number of stem files `run` writes (default 6)
#   pipe=NAME       the stem NAME ("bass") is written as a named pipe, an entry no copy takes
#   link=NAME       the stem NAME is written as a link to the first stem
#                   (both may be given more than once)
#   chunk=TEXT      printed to standard error, followed by a carriage return (in file order)
#   hold=PATH       `run` waits here until PATH exists (in file order, between chunks)
#   data=PATH models=PATH image=REF suffix=S rate=R
#                   the expected mount sources, image and script placeholders; `run` exits 125 when an
#                   argument differs
# Every call is appended to "docker.log" as one line of quoted arguments; the last `run`'s arguments
# are kept in "docker.run.args", separated by zero bytes.
here=$(cd "$(dirname "$0")" && pwd)
control="$here/docker.control"
log="$here/docker.log"
pidfile="$here/docker.run.pid"

value() {
    [ -f "$control" ] && sed -n "s/^$1=//p" "$control" | tail -n 1
}

# One write per call, so that calls running at the same time never mix their lines.
call=$(printf '%q ' "$@")
printf '%s\n' "$call" >> "$log"

if [ "$1" = "rm" ]; then
    if [ -f "$pidfile" ]; then
        kill "$(cat "$pidfile")" 2> /dev/null
        rm -f "$pidfile"
    fi
    exit 0
fi

[ "$1" = "run" ] || exit 1

echo $$ > "$pidfile"
args=("$@")
printf '%s\0' "$@" > "$here/docker.run.args"

differs() {
    echo "argument $1 differs" >&2
    echo "argument $1 differs" >> "$log"
    exit 125
}

expect() {
    local index=$1 wanted=$2
    [ -z "$wanted" ] && return
    [ "${args[index - 1]}" = "$wanted" ] || differs "$index"
}

[ $# -eq 15 ] || differs count
fixed=(run --rm --name docker-cantora-demucs --network none -v "" -v "" --entrypoint /bin/sh "" -c)
for i in "${!fixed[@]}"; do
    expect $((i + 1)) "${fixed[$i]}"
done
data=$(value data)
models=$(value models)
expect 8 "${data:+$data:/data}"
expect 10 "${models:+$models:/root/.cache/torch/hub/checkpoints}"
expect 13 "$(value image)"
suffix=$(value suffix)
rate=$(value rate)
if [ -n "$suffix" ] || [ -n "$rate" ]; then
    script="set -e
demucs -n htdemucs_6s /data/in/source.$suffix --out /data/out
SR=$rate
if [ \"\$SR\" != \"44100\" ]; then
  for f in /data/out/htdemucs_6s/source/*.wav; do
    [ -f \"\$f\" ] || continue
    ffmpeg -y -i \"\$f\" -ar \"\$SR\" \"\${f}.rs.wav\" && mv \"\${f}.rs.wav\" \"\$f\"
  done
fi
"
    [ "${15}" = "$script" ] || differs 15
fi

if [ "$(value hang)" = "1" ]; then
    exec sleep 100000
fi

# Progress and holds, in the control file's order.
if [ -f "$control" ]; then
    while IFS= read -r line; do
        case "$line" in
            chunk=*) printf '%s\r' "${line#chunk=}" >&2; sleep 0.05 ;;
            hold=*) while [ ! -e "${line#hold=}" ]; do sleep 0.05; done ;;
        esac
    done < "$control"
fi

le32() {
    printf '\\x%02x\\x%02x\\x%02x\\x%02x' $(($1 & 255)) $(($1 >> 8 & 255)) $(($1 >> 16 & 255)) $(($1 >> 24 & 255))
}

# Six small stems (16-bit mono, 32 frames of silence) at the rate the script names.
host="${8%:/data}"
out="$host/out/htdemucs_6s/source"
stemRate=$(printf '%s\n' "${15}" | sed -n 's/^SR=//p')
stemRate=${stemRate:-44100}
count=$(value stems)
count=${count:-6}
mkdir -p "$out"
names=(drums bass other vocals guitar piano)
listed() {
    [ -f "$control" ] && grep -qx "$1=$2" "$control"
}
for ((i = 0; i < count && i < 6; i++)); do
    if listed pipe "${names[$i]}"; then
        mkfifo "$out/${names[$i]}.wav"
        continue
    fi
    if listed link "${names[$i]}"; then
        ln -s "${names[0]}.wav" "$out/${names[$i]}.wav"
        continue
    fi
    {
        printf 'RIFF'; printf "$(le32 100)"; printf 'WAVEfmt '; printf "$(le32 16)"
        printf '\x01\x00\x01\x00'; printf "$(le32 "$stemRate")"; printf "$(le32 $((stemRate * 2)))"
        printf '\x02\x00\x10\x00data'; printf "$(le32 64)"
        head -c 64 /dev/zero
    } > "$out/${names[$i]}.wav"
done

rm -f "$pidfile"
code=$(value exit)
exit "${code:-0}"
