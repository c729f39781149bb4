#!/usr/bin/env bash
# Builds the game and runs it on the demo data in data/. Without a display it
# runs on a virtual one: it saves a screenshot after a few seconds, quits the
# game with Q and the left Windows key, and says where the screenshot is.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh
root=$(pwd)

if [ -n "${DISPLAY:-}" ]; then
  cd data
  exec ../build/vrel "$@"
fi

shots="$root/out"
mkdir -p "$shots"
shot="$shots/screenshot.png"
rm -f "$shot"
export ALSOFT_DRIVERS=${ALSOFT_DRIVERS:-null}
export VREL_NO_MESSAGEBOX=1

status=0
xvfb-run -a -s "-screen 0 1280x1024x24" bash -c '
  set -u
  cd "$1/data"
  ../build/vrel &
  game=$!
  sleep "${VREL_SCREENSHOT_DELAY:-5}"
  import -window root "$2" || echo "The screenshot could not be taken." >&2
  # The game reads keys only once its main loop runs, so keep asking it to stop.
  for _ in $(seq 1 40); do
    kill -0 "$game" 2>/dev/null || break
    xdotool key super+q 2>/dev/null || true
    sleep 0.5
  done
  if kill -0 "$game" 2>/dev/null; then
    echo "The game did not stop on Q with the left Windows key." >&2
    kill "$game"
  fi
  wait "$game"
' run "$root" "$shot" || status=$?
if [ -f "$shot" ]; then
  echo "Screenshot of the running game: $shot"
fi
exit $status
