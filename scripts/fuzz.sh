#!/usr/bin/env bash
# Builds one libFuzzer target with clang, AddressSanitizer and
# UndefinedBehaviorSanitizer in build-fuzz/ and runs it on one core:
#
#   scripts/fuzz.sh NAME SECONDS [libFuzzer options...]
#
# NAME is one of statechart, globals, config, chapterdata, pool, gamestate,
# sounds, soundfile, scene, sequence, savegame, theora, puppet, controls,
# mainmenu, minigame.
# The run starts from the seeds in fuzz/corpus/NAME and keeps what it finds
# in build-fuzz/corpus/NAME; an input that crashes, leaks or takes over a
# second lands in build-fuzz/artifacts/NAME/ (copy it to
# fuzz/regressions/NAME/ so that the test suite replays it). Not part of CI.
set -euo pipefail
cd "$(dirname "$0")/.."

name=${1:?usage: scripts/fuzz.sh NAME SECONDS [libFuzzer options]}
seconds=${2:?usage: scripts/fuzz.sh NAME SECONDS [libFuzzer options]}
shift 2
if [ ! -d "fuzz/corpus/$name" ]; then
  echo "No fuzz target '$name' (see fuzz/corpus/)." >&2
  exit 2
fi

if [ ! -f build-fuzz/build.ninja ]; then
  CC=clang CXX=clang++ cmake -S . -B build-fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DVREL_BUILD_FUZZ=ON -DVREL_BUILD_TESTS=OFF -DVREL_BUILD_BENCH=OFF
fi
cmake --build build-fuzz --target "fuzz_$name" --parallel "${VREL_JOBS:-$(nproc)}"

work="build-fuzz/corpus/$name"
artifacts="build-fuzz/artifacts/$name"
mkdir -p "$work" "$artifacts"
export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=1}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}
exec "build-fuzz/fuzz/fuzz_$name" -max_total_time="$seconds" -timeout=1 -rss_limit_mb=2048 \
  -dict=fuzz/xml.dict -artifact_prefix="$artifacts/" -print_final_stats=1 "$@" \
  "$work" "fuzz/corpus/$name"
