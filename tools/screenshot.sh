#!/usr/bin/env bash
# Under an X server: starts PROGRAM, waits for its window, lets it run DELAY seconds, saves the
# window as a PNG, then quits the program with Escape as a user would (6 s after its window
# appeared at the earliest), and passes on its status.
set -uo pipefail
program=$1
screenshot=$2
delay=${3:-4}
# The pointer waits in the screen's far corner, outside the window (placed at the top left):
# a pointer over it would turn a mouse-look camera away from its start-up view.
read -r screen_width screen_height < <(xdotool getdisplaygeometry)
xdotool mousemove $((screen_width - 1)) $((screen_height - 1))
"$program" &
pid=$!
window=$(timeout 60 xdotool search --sync --onlyvisible --name "by Zabrin" 2>/dev/null | head -n 1)
if [ -z "$window" ]; then
  wait "$pid"
  status=$?
  echo "the program showed no window (status $status)" >&2
  exit 1
fi
shown=$(date +%s%N)
sleep "$delay"
saved=0
import -window "$window" "png:$screenshot" || saved=$?
# The program prints its frame rate every five seconds: it runs long enough for one line.
while [ $(($(date +%s%N) - shown)) -lt 6000000000 ]; do
  sleep 0.2
done
xdotool windowfocus "$window" 2>/dev/null
xdotool key Escape
for _ in $(seq 20); do
  kill -0 "$pid" 2>/dev/null || break
  sleep 0.5
done
if kill -0 "$pid" 2>/dev/null; then
  echo "the program did not quit on Escape" >&2
  kill "$pid"
fi
wait "$pid"
status=$?
if [ "$saved" -ne 0 ]; then
  echo "the window could not be saved as $screenshot" >&2
  exit 1
fi
exit "$status"
