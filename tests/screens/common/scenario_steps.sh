# Steps that wait for what they change, for the scenarios that work the screens by the switches, the
# wheel and touch; sourced after scenario_common.sh. A step returns once the program has taken its
# input (its event line in the log) or once the picture shows it, and fails past a bound: on a busy
# machine a fixed pause is either too long or too short. Each step sets the driver's log mark.

# The event list a switch puts on the bus, without its gesture.
event_of() {
  case "$1" in
    button_start_stop) echo 5 ;;
    button_next) echo 6 ;;
    button_previous) echo 7 ;;
    valid) echo 8 ;;
    power) echo 9 ;;
    track[1-4]) echo "4, $(( ${1#track} - 1 ))" ;;
    *) return 1 ;;
  esac
}
# A press of NAME held MS (a short press without), once the program has taken it: the short press's
# event line, or for a hold the line of its end (next and previous) or of its long press (the others).
press() {
  local name=$1 ms=${2:-} event gesture=1
  event=$(event_of "$name") || fail "no event for $name"
  if [ -n "$ms" ]; then
    case "$name" in button_next|button_previous) gesture=8 ;; *) gesture=2 ;; esac
  fi
  s mark || return 1
  if [ -n "$ms" ]; then s hold "$name" "$ms"; else s press "$name"; fi || return 1
  s expect-new "Simulator event [$event, $gesture]"
}
# N wheel steps, once the program has taken them all.
wheel() {
  local line="Simulator event [10, 1]"
  [ "$1" -lt 0 ] && line="Simulator event [10, -1]"
  s mark && s wheel "$1" || return 1
  poll_until 20000 logged_since_mark "$line" "${1#-}"
}
# Whether the log holds COUNT lines with TEXT since the driver's mark.
logged_since_mark() { [ "$(s log-new | grep -cF -- "$1")" -ge "$2" ]; }
# A round trip through the program's event loop: what was queued before it (an input's handling, the
# repaint it asked for) has run once it returns.
sync() { s mark && s wheel 0 && s expect-new "Simulator command wheel 0"; }

# Screenshots in $work/shots, by name.
shot() { s screenshot "$work/shots/$1.png" || fail "screenshot $1"; }
# How many pixels of the box X Y W H differ between two named screenshots.
differ() {
  "$measure" differ "$work/shots/$1.png" "$work/shots/$2.png" "$3" "$4" "$5" "$6" || fail "differ $1 $2"
}
# The screenshot NAME once the box X Y W H (the panel) differs from the screenshot BEFORE and has
# stopped changing: the box is one that only the awaited change redraws.
shown() {
  local name=$work/shots/$1.png before=$work/shots/$2.png
  shift 2
  s expect-screen-change "$before" "$name" 20000 "$@" && s expect-screen-steady "$name" 20000 "$@"
}
# The screenshot NAME once the panel (the box X Y W H of it) has stopped changing.
steady() { s expect-screen-steady "$work/shots/$1.png" 20000 "${@:2}"; }
# Whether the box X Y W H of the picture FILE differs from the one of the screenshot BEFORE in more
# than MIN pixels: a check for shoot_until.
more_than() {
  [ "$("$measure" differ "$2" "$work/shots/$3.png" "$4" "$5" "$6" "$7" 2>/dev/null || echo 0)" -gt "$1" ]
}
# The screenshot NAME once its box X Y W H differs from the screenshot BEFORE in more than MIN pixels,
# for pictures that never come to rest (a progress wheel, a countdown); fails after 20 s.
differs_by() {
  local name=$1 min=$2 before=$3
  shift 3
  shoot_until "$work/shots/$name.png" 20000 more_than "$min" "$work/shots/$name.png" "$before" "$@"
}
