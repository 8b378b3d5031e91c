#!/usr/bin/env bash
# Runs every fuzz target for a fixed time on a scratch copy of its seed corpus, a few at once, and
# fails when any of them stops on a crash, a leak, a timeout or a sanitizer report. New inputs stay
# in the scratch folder, so the committed corpus never changes; failing inputs are copied to
# BUILD_FOLDER/crashes.
#
#   scripts/fuzz-ci.sh BUILD_FOLDER [SECONDS [PARALLEL]]
set -euo pipefail
cd "$(dirname "$0")/.."

build=${1:?usage: fuzz-ci.sh BUILD_FOLDER [SECONDS [PARALLEL]]}
seconds=${2:-60}
parallel=${3:-$(nproc)}
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT

run_target() {
  local name=$1 dir=$scratch/$1 status=0
  mkdir -p "$dir/corpus" "$dir/crashes"
  if [ -d "fuzz/corpus/$name" ]; then cp -R "fuzz/corpus/$name/." "$dir/corpus/"; fi
  "$build/fuzz/$name" -max_total_time="$seconds" -print_final_stats=1 -artifact_prefix="$dir/crashes/" \
    "$dir/corpus" >"$dir/log" 2>&1 || status=$?
  echo "$status" >"$dir/status"
}

names=()
for source in fuzz/*_fuzz.cpp; do
  name=$(basename "$source" .cpp)
  [ -x "$build/fuzz/$name" ] || { echo "fuzz-ci: $build/fuzz/$name is not built" >&2; exit 1; }
  names+=("$name")
done

for name in "${names[@]}"; do
  while [ "$(jobs -rp | wc -l)" -ge "$parallel" ]; do wait -n || true; done
  echo "fuzz-ci: $name for ${seconds}s"
  run_target "$name" &
done
wait

failed=0
for name in "${names[@]}"; do
  dir=$scratch/$name
  runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$dir/log")
  if [ "$(cat "$dir/status")" = 0 ]; then
    echo "fuzz-ci: $name passed, ${runs:-?} runs, corpus $(find "$dir/corpus" -type f | wc -l) files"
  else
    failed=1
    echo "fuzz-ci: $name FAILED (exit $(cat "$dir/status")); the end of its log:" >&2
    tail -n 60 "$dir/log" >&2
    if [ -n "$(ls -A "$dir/crashes")" ]; then
      mkdir -p "$build/crashes/$name"
      cp "$dir"/crashes/* "$build/crashes/$name/"
      echo "fuzz-ci: the failing inputs are kept in $build/crashes/$name" >&2
    fi
  fi
done
exit "$failed"
