#!/usr/bin/env bash
# How far the reference frames move between runs and between machines: runs the end-to-end tests
# once for each setting below (the renderer's thread count and vector width as other machines
# have them, the other SDL 1.2 library, the sanitizer build), keeps every frame that a reference
# check compared (out/reference-spread/SETTING/) and prints, per setting, the frames that differ
# from their references and by how much. The tolerances in tests/references/PROGRAM/tolerances.txt
# come from these figures. The sanitizer build (clang) is the one tools/test.sh makes
# (build-sanitize/, or tools/build.sh --sanitize); its settings are skipped when it is not there.
# The OpenGL implementations other than llvmpipe are settings too (zink, softpipe: see
# tools/test.sh); each setting's rows end with the tolerance lines they call for, per reference,
# in the form of tests/references/PROGRAM/tolerances.txt.
# SPREAD_SETTINGS picks settings by name (e.g. "once zink"); TEST_REGEX narrows the tests run (a
# CTest regular expression); TEST_JOBS sets how many run at once (default: one per core).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${BUILD_DIR:-$root/build}
sanitize_build=${SANITIZE_BUILD_DIR:-$root/build-sanitize}
output=$root/out/reference-spread
# The layer over SDL 2 wherever it is (the default on Debian 13, which has no classic library).
layer=$(BUILD_DIR=$build "$root/tools/sdl_library.sh" sdl2)
# The layer over SDL 3, where the release has it (Debian 13 on).
sdl3=$(BUILD_DIR=$build "$root/tools/sdl_library.sh" sdl3 2>/dev/null) || sdl3=none
zink=$("$root/tools/test.sh" --renderer-environment zink)
softpipe=$("$root/tools/test.sh" --renderer-environment softpipe)

# name, build folder, environment
settings=(
  "once|$build|"
  "again|$build|"
  "one-thread|$build|LP_NUM_THREADS=1"
  "two-threads|$build|LP_NUM_THREADS=2"
  "no-threads|$build|LP_NUM_THREADS=0"
  "128-bit-vectors|$build|LP_NATIVE_VECTOR_WIDTH=128"
  "two-threads-128-bit|$build|LP_NUM_THREADS=2 LP_NATIVE_VECTOR_WIDTH=128"
  "sdl12-compat|$build|LD_LIBRARY_PATH=$layer"
  "sanitizer-build|$sanitize_build|"
  "sanitizer-build-sdl12-compat|$sanitize_build|LD_LIBRARY_PATH=$layer"
  "sanitizer-build-sdl12-compat-two-threads|$sanitize_build|LD_LIBRARY_PATH=$layer LP_NUM_THREADS=2"
  "sdl3|$build|LD_LIBRARY_PATH=$sdl3"
  "zink|$build|$zink"
  "zink-sdl3|$build|$zink LD_LIBRARY_PATH=$sdl3"
  "softpipe|$build|$softpipe"
)

BUILD_DIR=$build "$root/tools/build.sh" >/dev/null
filter=(-L e2e)
[ -n "${TEST_REGEX:-}" ] && filter=(-R "$TEST_REGEX")
for setting in "${settings[@]}"; do
  IFS='|' read -r name folder environment <<<"$setting"
  [ -n "${SPREAD_SETTINGS:-}" ] && [[ " $SPREAD_SETTINGS " != *" $name "* ]] && continue
  if [[ $environment == *LD_LIBRARY_PATH=none* ]]; then
    echo "== $name: no layer over SDL 3 here, skipped"
    continue
  fi
  if [ ! -f "$folder/CMakeCache.txt" ]; then
    echo "== $name: no build in $folder, skipped"
    continue
  fi
  echo "== $name: ${environment:-as it is}, $(basename "$folder")"
  run=(env REFERENCE_FRAMES_DIR="$output/$name" $environment
       ctest "${filter[@]}" -j "${TEST_JOBS:-$(nproc)}")
  log=$output/$name.log
  rm -rf "${output:?}/$name" "$log"
  mkdir -p "$output"
  if [ -n "${DISPLAY:-}" ]; then status=0; (cd "$folder" && "${run[@]}") >"$log" 2>&1 || status=$?
  else status=0; (cd "$folder" && xvfb-run -a -s "-screen 0 1600x1200x24 -noreset" "${run[@]}") >"$log" 2>&1 || status=$?
  fi
  [ "$status" -ne 0 ] && echo "(some tests failed: $log)"
  renderer=llvmpipe
  [[ $name == zink* || $name == softpipe* ]] && renderer=${name%%-*}
  "$build/bin/reference_diff" "$output/$name" "$root/tests/references" "$renderer"
done
