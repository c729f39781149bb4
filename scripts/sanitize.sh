#!/usr/bin/env bash
# Builds a Debug tree with AddressSanitizer and UndefinedBehaviorSanitizer in
# ./build-asan and runs every test in it. Not part of CI: it is a slower,
# separate sweep. Extra arguments go to ctest (scripts/sanitize.sh -R GameRun).
set -euo pipefail
cd "$(dirname "$0")/.."
root=$(pwd)
scripts/setup.sh >/dev/null # the Debian packages and the normal build
# Also the library's own bounds checks, which see reads past a container's size.
flags="-fsanitize=address,undefined -fno-omit-frame-pointer -D_GLIBCXX_ASSERTIONS"
if [ ! -f build-asan/build.ninja ]; then
  cmake -S . -B build-asan -G Ninja -DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_FLAGS="$flags" \
    -DCMAKE_EXE_LINKER_FLAGS="-fsanitize=address,undefined" -DVREL_BUILD_BENCH=OFF
fi
cmake --build build-asan --parallel "${VREL_JOBS:-$(nproc)}"

export ALSOFT_DRIVERS=null
# Mesa's llvmpipe JIT deadlocks the sanitizers' full unwinder; softpipe does not JIT.
export GALLIUM_DRIVER=softpipe
# Full stacks on every allocation, so that the suppressions can name the
# third-party function a leak comes from even after its library was unloaded.
# Ogre 1.12's STBI codec frees the pixels stb_image malloc'd with delete[] (every PNG the
# game loads); ASan cannot suppress that one pairing alone, so the pairing check is off.
export ASAN_OPTIONS=detect_leaks=1:detect_stack_use_after_return=1:fast_unwind_on_malloc=0:malloc_context_size=30:alloc_dealloc_mismatch=0
export LSAN_OPTIONS=suppressions=$root/tests/lsan.supp
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1:suppressions=$root/tests/ubsan.supp
cd build-asan
xvfb-run -a -s "-screen 0 1280x1024x24 -noreset" \
  ctest --output-on-failure --parallel "${VREL_JOBS:-$(nproc)}" --timeout 600 "$@"
