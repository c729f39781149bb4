#!/usr/bin/env bash
# Builds everything (benchmarks included) and runs every test. Tests that
# render get a virtual display; sound goes to OpenAL's null device.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh
export ALSOFT_DRIVERS=null
cd build
xvfb-run -a -s "-screen 0 1280x1024x24" \
  ctest --output-on-failure --parallel "${VREL_JOBS:-$(nproc)}" --timeout 600 "$@"
