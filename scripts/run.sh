#!/usr/bin/env bash
# Builds the game and runs it on the demo data in data/. Without a display it
# runs on a virtual one: it saves a screenshot of the closed book after a few
# seconds, starts the game through the book's pages, saves one of the intro's
# movie and one of the market after it, quits the game with Q and the left Windows key, and
# says where the screenshots are.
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
title="$shots/title.png"
movie="$shots/movie.png"
rm -f "$shot" "$title" "$movie"
export ALSOFT_DRIVERS=${ALSOFT_DRIVERS:-null}
export VREL_NO_MESSAGEBOX=1

status=0
xvfb-run -a -s "-screen 0 1280x1024x24" bash -c '
  set -u
  cd "$1/data"
  ../build/vrel &
  game=$!
  sleep "${VREL_SCREENSHOT_DELAY:-5}"
  import -window root "$3" || echo "The screenshot of the title could not be taken." >&2
  # Through the main menu into the market, whose intro opens with the 4-s
  # teaser movie: a click opens the book, then "Neues Spiel", the chapter's
  # row and "Spiel starten" on the right-hand page (the pointer rests on
  # each before the click, so that the entry is lit when it comes).
  xdotool mousemove 640 500 click 1 2>/dev/null || true
  sleep 2
  for at in "815 318" "815 334" "815 709"; do
    xdotool mousemove $at 2>/dev/null || true
    sleep 1
    xdotool click 1 2>/dev/null || true
    sleep 2
  done
  import -window root "$4" || echo "The screenshot of the movie could not be taken." >&2
  sleep 8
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
' run "$root" "$shot" "$title" "$movie" || status=$?
if [ -f "$title" ]; then
  echo "Screenshot of the title screen: $title"
fi
if [ -f "$movie" ]; then
  echo "Screenshot of the intro's movie: $movie"
fi
if [ -f "$shot" ]; then
  echo "Screenshot of the running game in the market: $shot"
fi
exit $status
