#!/usr/bin/env bash
# Builds everything (benchmarks included) and runs every test. Tests that
# render share a virtual display; sound goes to OpenAL's null device. The
# display must not reset when its last client leaves: it refuses
# connections while it resets, and test programs come and go all the time.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh
export ALSOFT_DRIVERS=null
cd build
xvfb-run -a -s "-screen 0 1280x1024x24 -noreset" \
  ctest --output-on-failure --parallel "${VREL_JOBS:-$(nproc)}" --timeout 600 "$@"
