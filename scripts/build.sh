#!/usr/bin/env bash
# Configures and builds everything with clang into build/ (program folder: build/program).
#   --sanitize  builds into build-asan/ with AddressSanitizer and UndefinedBehaviorSanitizer (the
#               fuzz targets of scripts/fuzz.sh are built there too, on request).
# CMAKE_BUILD_PARALLEL_LEVEL, when set, caps the parallel jobs (default: one per core).
set -euo pipefail
cd "$(dirname "$0")/.."
folder=build
# Clang: it compiles this code in about half the time GCC takes, which keeps a build from scratch on a
# two-core machine short.
compilers=(-DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++)
# Line tables only: backtraces and sanitizer reports name file and line, at a third less compile
# time than full debug information (a Debug build has it all).
options=(-DCMAKE_BUILD_TYPE=RelWithDebInfo "-DCMAKE_CXX_FLAGS_RELWITHDEBINFO=-O2 -g1 -DNDEBUG"
         "-DCMAKE_C_FLAGS_RELWITHDEBINFO=-O2 -g1 -DNDEBUG")
if [[ ${1:-} == --sanitize ]]; then
  folder=build-asan
  # No benchmarks there: they measure nothing worth knowing under a sanitizer.
  options=(-DCMAKE_BUILD_TYPE=Debug -DQOR_SANITIZE=ON -DCMAKE_DISABLE_FIND_PACKAGE_benchmark=ON)
elif [[ -n ${1:-} ]]; then
  echo "usage: scripts/build.sh [--sanitize]" >&2
  exit 2
fi
# Compiles go through ccache when it is there, by way of scripts/ccache-launch. The cache keys on paths
# relative to the checkout and on the precompiled headers' checksums (what made them, not their bytes,
# which name the checkout's folder), so a clone in another folder (a second work tree, a slip run,
# CI's clean clone) reuses what was compiled before.
if command -v ccache >/dev/null; then
  options+=(-DCMAKE_C_COMPILER_LAUNCHER=$PWD/scripts/ccache-launch
            -DCMAKE_CXX_COMPILER_LAUNCHER=$PWD/scripts/ccache-launch)
fi
# A folder configured for another compiler (GCC, before) is configured afresh.
if [[ -f $folder/CMakeCache.txt ]] && ! grep -q '^CMAKE_CXX_COMPILER:[A-Z]*=.*clang++$' "$folder/CMakeCache.txt"; then
  rm -f "$folder/CMakeCache.txt"
fi
cmake -S . -B "$folder" -G Ninja "${compilers[@]}" "${options[@]}" >/dev/null
cmake --build "$folder" -j"${CMAKE_BUILD_PARALLEL_LEVEL:-$(nproc)}" ${QOR_BUILD_TARGET:+--target "$QOR_BUILD_TARGET"}
