#!/usr/bin/env bash
# Builds everything and runs the whole benchmark program under a virtual
# display (several benchmarks render) with OpenAL's null device. Extra
# arguments go to the program (scripts/bench.sh --benchmark_filter=Navmesh).
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh
export ALSOFT_DRIVERS=null
exec xvfb-run -a -s "-screen 0 1280x1024x24 -noreset" build/bench/vrel_bench "$@"
