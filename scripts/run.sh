#!/usr/bin/env bash
# Builds the game and runs it on the demo data in data/.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh
if [ ! -x build/vrel ]; then
  echo "The game does not start yet: the application frame is not built."
  exit 0
fi
cd data
exec ../build/vrel "$@"
