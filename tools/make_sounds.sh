#!/usr/bin/env bash
# Remakes the demo game's sounds in data/ with vrel_makesounds (built by
# scripts/setup.sh). The files are committed; run this after changing the tool.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh >/dev/null
build/tools/vrel_makesounds data
