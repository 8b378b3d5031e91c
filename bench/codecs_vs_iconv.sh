#!/usr/bin/env bash
# Puts the codecs beside iconv on the same data in one run: codecs_bench writes its inputs to a
# work folder, iconv converts each of them (median of RUNS runs, the input read once beforehand so
# it comes from the page cache, the output to /dev/null), then codecs_bench measures the same
# conversions in memory. Both are printed in GB/s of input, by wall time and by CPU time (user +
# system): on a shared machine the CPU figures are the ones to compare.
#
#   bench/codecs_vs_iconv.sh BUILD_DIR [WORK_DIR]
#
# BUILD_DIR is a build with -DKALVORA_BENCH=ON (make bench builds build/bench). KALVORA_BENCH_MIB
# sets the size of each text (default 256), RUNS the iconv repetitions (default 5). The inputs
# (about 5.5 GB at the default size) stay in WORK_DIR, a new temporary folder unless given.
set -euo pipefail

build=${1:?usage: $0 BUILD_DIR [WORK_DIR]}
work=${2:-$(mktemp -d -t kalvora-codecs-bench.XXXXXX)}
runs=${RUNS:-5}
bench="$build/bench/codecs_bench"
[ -x "$bench" ] || { echo "no $bench: build with -DKALVORA_BENCH=ON" >&2; exit 1; }
command -v iconv >/dev/null || { echo "iconv is missing" >&2; exit 1; }

mkdir -p "$work"
echo "writing inputs to $work"
"$bench" --dump="$work"

# "wall-ns cpu-ns" of one run of a command, output to /dev/null.
measure() {
  local start end cpu
  start=$(date +%s%N)
  cpu=$(/usr/bin/time -f '%U %S' "$@" 2>&1 >/dev/null | tail -1)
  end=$(date +%s%N)
  awk -v wall="$(( end - start ))" -v cpu="$cpu" 'BEGIN { split(cpu, t, " "); printf "%d %d\n", wall, (t[1] + t[2]) * 1e9 }'
}

median() { sort -n | awk '{ a[NR] = $1 } END { print a[int((NR + 1) / 2)] }'; }

rate() { awk -v bytes="$1" -v ns="$2" 'BEGIN { if (ns > 0) printf "%.2f", bytes / ns; else print "-" }'; }

printf '\n%-24s %-8s %12s %12s\n' "iconv (whole process)" "" "GB/s wall" "GB/s CPU"
while read -r name encoding; do
  for direction in decode encode; do
    if [ "$direction" = decode ]; then
      input="$work/$name.bin" from=$encoding to=UTF-8
    else
      input="$work/$name.utf8" from=UTF-8 to=$encoding
    fi
    cat "$input" >/dev/null
    results=$(for _ in $(seq "$runs"); do measure iconv -f "$from" -t "$to" "$input"; done)
    size=$(stat -c %s "$input")
    wall=$(awk '{ print $1 }' <<<"$results" | median)
    cpu=$(awk '{ print $2 }' <<<"$results" | median)
    printf '%-24s %-8s %12s %12s\n' "$name" "$direction" "$(rate "$size" "$wall")" "$(rate "$size" "$cpu")"
  done
done <"$work/datasets.txt"

echo
printf '%-24s %-8s %12s %12s\n' "codecs (in memory)" "" "GB/s wall" "GB/s CPU"
"$bench" --benchmark_repetitions=3 --benchmark_report_aggregates_only=true 2>/dev/null |
  awk '/_median/ {
    split($1, part, "/"); mib = 0
    for (i = 1; i <= NF; i++) if ($i ~ /^MiB=/) { mib = substr($i, 5) }
    scale = ($3 == "ms") ? 1e6 : ($3 == "us") ? 1e3 : ($3 == "s") ? 1e9 : 1
    bytes = mib * 1048576
    printf "%-24s %-8s %12.2f %12.2f\n", part[2], tolower(part[1]), bytes / ($2 * scale), bytes / ($4 * scale)
  }'
