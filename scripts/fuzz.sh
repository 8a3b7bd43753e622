#!/usr/bin/env bash
# Builds the fuzz targets of fuzz/ with libFuzzer in the sanitizer build (build-asan/, clang; what
# ./test --sanitize built is reused) and runs each of them for SECONDS seconds (default 60) from its
# seed inputs in fuzz/corpus/<target>/.
#   scripts/fuzz.sh [SECONDS [TARGET...]]
# New inputs the fuzzer finds are kept in build-asan/fuzz/corpus/<target>/. A crash, a sanitizer
# report, a broken invariant, an input that takes more than 2 s or a leak stops the run with an
# error; the input is kept in build-asan/fuzz/findings/ to be made into a regression test.
# CMAKE_BUILD_PARALLEL_LEVEL, when set, caps the parallel build jobs (default: one per core).
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-60}
shift || true

scripts/deps.sh
QOR_BUILD_TARGET=fuzz_targets scripts/build.sh --sanitize

targets=("$@")
if ((${#targets[@]} == 0)); then
  for dir in fuzz/corpus/*/; do targets+=("$(basename "$dir")"); done
fi
mkdir -p build-asan/fuzz/findings

# One target for its time; on a failure the end of its output and where its input lies.
run_target() {
  local target=$1 seconds=$2
  local log="build-asan/fuzz/findings/$target.log"
  local options=(-max_total_time="$seconds" -timeout=2 -rss_limit_mb=2048 -malloc_limit_mb=1024
                 -print_final_stats=1 -artifact_prefix="build-asan/fuzz/findings/$target-")
  [[ -f fuzz/dict/$target.dict ]] && options+=(-dict="fuzz/dict/$target.dict")
  mkdir -p "build-asan/fuzz/corpus/$target"
  if ! build-asan/fuzz/"$target" "${options[@]}" "build-asan/fuzz/corpus/$target" "fuzz/corpus/$target" >"$log" 2>&1; then
    { grep -v -E '^#[0-9]+' "$log" | tail -n 80
      echo "fuzz target $target failed; its input is in build-asan/fuzz/findings/, the whole output in $log"; } >&2
    return 1
  fi
  echo "$target: $(grep -E '^(Done|stat::(new_units_added|peak_rss_mb))' "$log" | tr '\n' ' ')" \
       "corpus: $(ls "build-asan/fuzz/corpus/$target" | wc -l) found, $(ls "fuzz/corpus/$target" | wc -l) seeds"
}
export -f run_target

# Two targets at a time (one where the machine has one core): each has a core of its own.
parallel=$(( $(nproc) >= 2 ? 2 : 1 ))
echo "fuzzing ${#targets[@]} targets for ${seconds} s each, ${parallel} at a time"
printf '%s\n' "${targets[@]}" | xargs -P "$parallel" -I{} bash -c 'run_target "$1" "$2"' _ {} "$seconds"
echo "fuzzing done: ${#targets[@]} targets, ${seconds} s each"
