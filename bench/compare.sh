#!/usr/bin/env bash
# Kalvora beside cp and other tools: one row per job, each time as a ratio to a baseline that moves
# the same bytes, measured in the same round. See bench/README.md ("make bench-compare").
#
# Environment:
#   CORPUS         corpus folder, made by the shared kit's make-corpus.sh when files are missing
#                  (default ${TMPDIR:-/tmp}/kalvora-corpus); SIZE_MIB and SMALL_COUNT go to it
#   ROUNDS         measured rounds per job (default 5)
#   ROWS           job ids to run, separated by commas (default: all; ROWS=list names them)
#   WORK           scratch folder for outputs (default ${TMPDIR:-/tmp}/kalvora-compare)
#   KALVORA_BIN    the program (default build/bench/apps/kalvora)
#   KALVORA_JOBS   jobs= of the batch runs over the small files (default auto)
#   BENCH_KIT      the shared benchmark kit (default ../shared/bench beside the main checkout)
# Exit status 1 when Kalvora failed or an output check differs; a missed goal is only reported.
set -uo pipefail
shopt -u patsub_replacement 2>/dev/null || true # a "&" in a path stays a "&"

ROOT=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
CORPUS=${CORPUS:-${TMPDIR:-/tmp}/kalvora-corpus}
WORK=${WORK:-${TMPDIR:-/tmp}/kalvora-compare}
ROUNDS=${ROUNDS:-5}
ROWS=${ROWS:-all}
KALVORA_BIN=${KALVORA_BIN:-$ROOT/build/bench/apps/kalvora}
KALVORA_JOBS=${KALVORA_JOBS:-auto}
NPROC=$(nproc)
SMALL_FILES=20000
export LC_ALL=C.UTF-8

have() { command -v "$1" >/dev/null 2>&1; }
q() { printf '%q' "$1"; }
load_avg() { cut -d' ' -f1 /proc/loadavg; }
median() { sort -g | awk '{a[NR] = $1} END {print NR ? (NR % 2 ? a[(NR + 1) / 2] : (a[NR / 2] + a[NR / 2 + 1]) / 2) : "nan"}'; }

# ------------------------------------------------------------------ job model
# A job: its input, a baseline, Kalvora, the peers, a goal for Kalvora's ratio and an optional
# output check. Every tool is a template run by `sh -c`: {in} is the input, {out} the output, which
# does not exist before the run (mode new) or is a copy of the input made and synced before the
# timing (mode inplace).
J_ID=() J_LABEL=() J_IN=() J_GOAL=() J_CHECK=() J_CHECK_NAME=() J_TOOLS=()
T_NAME=() T_MODE=() T_NEED=() T_CMD=()

job() { # ID LABEL INPUT GOAL
  J_ID+=("$1") J_LABEL+=("$2") J_IN+=("$CORPUS/$3") J_GOAL+=("$4")
  J_CHECK+=("") J_CHECK_NAME+=("") J_TOOLS+=("")
}
tool() { # NAME MODE NEED TEMPLATE (the job's first tool is its baseline, the second Kalvora)
  local j=$((${#J_ID[@]} - 1))
  J_TOOLS[j]+="${#T_NAME[@]} "
  T_NAME+=("$1") T_MODE+=("$2") T_NEED+=("$3") T_CMD+=("$4")
}
kalvora() { # MODE BATCH_ARGUMENTS
  tool Kalvora "$1" "" "$(q "$KALVORA_BIN") $2"
}
# check NAME SNIPPET: bash code that succeeds when Kalvora's output {kout} is what NAME makes of {in}.
check() {
  local j=$((${#J_ID[@]} - 1))
  J_CHECK_NAME[j]=$1 J_CHECK[j]=$2
}

# NEED is a program, or iconv:ENCODING for an iconv that can write ENCODING.
available() {
  case $1 in
    "") return 0 ;;
    iconv:*) printf a | iconv -f UTF-8 -t "${1#iconv:}" >/dev/null 2>&1 ;;
    *) have "$1" ;;
  esac
}

# The folder skeleton of {in} under {out}, then the work in {out}.
MKTREE='mkdir -p {out} && cd {in} && find . -type d -print0 | (cd {out} && xargs -0 mkdir -p) && cd {out}'
# The relative paths of a tree's files, then their bytes in the same order: two trees give the
# same stream when they hold the same names with the same bytes.
tree_stream() {
  (cd "$1" && find . -type f | sort && find . -type f -print0 | sort -z | xargs -0 cat)
}

define_jobs() {
  local batch="-batch enc-read=auto"
  local tree_batch="$batch jobs=$KALVORA_JOBS lb=lf"

  job crlf2lf "CRLF→LF ASCII" en-ascii-crlf.txt 1.5
  tool cp new "" 'cp {in} {out}'
  kalvora new "$batch lb=lf save={out} {in}"
  tool "tr -d '\\r'" new "" "tr -d '\\r' < {in} > {out}"
  tool dos2unix new dos2unix 'dos2unix -q -n {in} {out}'
  check tr "tr -d '\\r' < {in} | cmp -s - {kout}"

  job lf2crlf "LF→CRLF mixed UTF-8" mixed-utf8-lf.txt 1.8
  tool cp new "" 'cp {in} {out}'
  kalvora new "$batch lb=crlf save={out} {in}"
  tool "sed 's/\$/\\r/'" new "" "sed 's/\$/\\r/' {in} > {out}"
  tool unix2dos new unix2dos 'unix2dos -q -n {in} {out}'
  check sed "sed 's/\$/\\r/' {in} | cmp -s - {kout}"

  job u16-to-u8 "UTF-16LE→UTF-8" mixed-utf16le-bom.txt 2.0
  tool cp new "" 'cp {in} {out}'
  kalvora new "$batch enc=utf-8 bom=no save={out} {in}"
  tool uconv new uconv 'uconv -f UTF-16LE -t UTF-8 -o {out} {in}'
  tool iconv new iconv 'iconv -f UTF-16LE -t UTF-8 {in} > {out}'
  # -f UTF-16 takes the byte order mark as one, so neither output has it
  check "iconv -f UTF-16" "iconv -f UTF-16 -t UTF-8 {in} | cmp -s - {kout}"

  job u8-to-u16 "UTF-8→UTF-16LE mixed" mixed-utf8-lf.txt 2.5
  tool cp new "" 'cp {in} {out}'
  kalvora new "$batch enc=utf-16le bom=no save={out} {in}"
  tool iconv new iconv 'iconv -f UTF-8 -t UTF-16LE {in} > {out}'
  tool uconv new uconv 'uconv -f UTF-8 -t UTF-16LE -o {out} {in}'
  check iconv "iconv -f UTF-8 -t UTF-16LE {in} | cmp -s - {kout}"

  job cp1252-to-u8 "Windows-1252→UTF-8" western-cp1252-crlf.txt 2.0
  tool cp new "" 'cp {in} {out}'
  kalvora new "-batch enc-read=windows-1252 enc=utf-8 bom=no save={out} {in}"
  tool iconv new iconv 'iconv -f CP1252 -t UTF-8 {in} > {out}'
  check iconv "iconv -f CP1252 -t UTF-8 {in} | cmp -s - {kout}"

  job u8-to-cp1251 "UTF-8→Windows-1251 Russian" ru-utf8-crlf.txt 2.0
  tool cp new "" 'cp {in} {out}'
  kalvora new "$batch enc=windows-1251 bom=no save={out} {in}"
  tool iconv new iconv 'iconv -f UTF-8 -t CP1251 {in} > {out}'
  check iconv "iconv -f UTF-8 -t CP1251 {in} | cmp -s - {kout}"

  # UTF-7 has several valid spellings of one text, so the check decodes Kalvora's back.
  job u8-to-utf7 "UTF-8→UTF-7" mixed-utf8-lf.txt 5
  tool cp new "" 'cp {in} {out}'
  kalvora new "$batch enc=utf-7 bom=no save={out} {in}"
  tool uconv new uconv 'uconv -f UTF-8 -t UTF-7 -o {out} {in}'
  tool iconv new iconv:UTF-7 'iconv -f UTF-8 -t UTF-7 {in} > {out}'
  check "uconv decodes it back" "uconv -f UTF-7 -t UTF-8 {kout} | cmp -s - {in}"

  job info "--info mixed UTF-8 (base: cat >/dev/null)" mixed-utf8-lf.txt 1.5
  tool "cat >/dev/null" new "" 'cat {in} > /dev/null'
  kalvora new "--info {in} > {out}"
  tool "dos2unix --info" new dos2unix 'dos2unix --info {in} > {out}'

  job inplace "in place, one big file CRLF→LF (base: cp+fsync+mv)" en-ascii-crlf.txt 1.3
  tool "cp+fsync+mv" inplace "" 'cp {in} {out}.new && sync {out}.new && mv {out}.new {out}'
  kalvora inplace "$batch lb=lf {out}"
  tool "dos2unix" inplace dos2unix 'dos2unix -q {out}'
  check tr "tr -d '\\r' < {in} | cmp -s - {kout}"

  job tree "$SMALL_FILES small files CRLF→LF, new files (base: cp -r)" small 0.7
  tool "cp -r" new "" 'cp -r {in} {out}'
  kalvora new "$tree_batch save-folder={out}/%folder-2%/%folder-1% {in}"
  tool "dos2unix -P$NPROC" new dos2unix \
    "$MKTREE && find {in} -type f -printf '%p\\0%P\\0' | xargs -0 -n 512 -P $NPROC dos2unix -q -n"
  check tr "cmp -s <(tree_stream {in} | tr -d '\\r') <(tree_stream {kout})"

  job tree-inplace "$SMALL_FILES small files CRLF→LF, in place (base: cp -r)" small 3
  tool "cp -r" new "" 'cp -r {in} {out}'
  kalvora inplace "$tree_batch {out}"
  tool "dos2unix -P$NPROC" inplace dos2unix \
    "find {out} -type f -print0 | xargs -0 -n 512 -P $NPROC dos2unix -q"
  check tr "cmp -s <(tree_stream {in} | tr -d '\\r') <(tree_stream {kout})"
}

# ------------------------------------------------------------------ corpus
find_kit() {
  local common
  if [[ -n ${BENCH_KIT:-} ]]; then
    echo "$BENCH_KIT"
  elif [[ -x $ROOT/../shared/bench/make-corpus.sh ]]; then
    echo "$ROOT/../shared/bench"
  else # a worktree: beside the main checkout
    common=$(git -C "$ROOT" rev-parse --path-format=absolute --git-common-dir 2>/dev/null) &&
      echo "$(dirname "$common")/../shared/bench"
  fi
}

# Makes the corpus files that are missing (the shared kit names them; its 1 GiB file is not used).
ensure_corpus() {
  local kinds="" kind file kit
  for kind in ascii:en-ascii-crlf.txt mixed:mixed-utf8-lf.txt utf16:mixed-utf16le-bom.txt \
    cp1252:western-cp1252-crlf.txt cp1251:ru-utf8-crlf.txt small:small; do
    file=${kind#*:}
    [[ -e $CORPUS/$file ]] || kinds+="${kind%%:*} "
  done
  [[ -z $kinds ]] && return 0
  kit=$(find_kit)
  [[ -x $kit/make-corpus.sh ]] || {
    echo "compare: the shared benchmark kit is not at '$kit' (set BENCH_KIT)" >&2
    return 1
  }
  echo "# making the corpus in $CORPUS ($kinds)"
  ONLY=$kinds HUGE_MIB=0 "$kit/make-corpus.sh" "$CORPUS" >/dev/null
}

# ------------------------------------------------------------------ runs
expand() { # TEMPLATE IN OUT
  local s=$1
  s=${s//\{in\}/$(q "$2")}
  s=${s//\{out\}/$(q "$3")}
  printf '%s' "$s"
}

read_input() {
  if [[ -d $1 ]]; then find "$1" -type f -print0 | xargs -0 cat >/dev/null; else cat "$1" >/dev/null; fi
}

# Outside the timing: the old output goes, an in-place tool gets its synced copy, and the input is
# read into the page cache.
prepare() { # MODE IN OUT
  # The sync keeps the removal's own cost out of the next timing: where freed blocks are discarded,
  # the file system would otherwise do that work during the next run.
  rm -rf -- "$3" "$3.new"
  [[ $1 == inplace ]] && cp -r -- "$2" "$3"
  sync
  [[ $1 == inplace ]] && read_input "$3"
  read_input "$2"
}

# Sets RUN_US (wall time of the whole process) and RUN_RC.
timed() { # COMMAND ERRFILE
  local t0 t1
  t0=${EPOCHREALTIME/[.,]/}
  sh -c "$1" >/dev/null 2>"$2"
  RUN_RC=$?
  t1=${EPOCHREALTIME/[.,]/}
  RUN_US=$((t1 - t0))
}

# Kalvora once before the rounds, with its output compared by the job's check.
check_output() { # JOB IN OUT
  local j=$1 in=$2 out=$3 k snippet
  read -r _ k _ <<<"${J_TOOLS[j]}"
  prepare "${T_MODE[k]}" "$in" "$out"
  timed "$(expand "${T_CMD[k]}" "$in" "$out")" "$WORK/err"
  if ((RUN_RC != 0)); then
    CHECK_RESULT="Kalvora failed (exit $RUN_RC)" WRONG=1
    sed 's/^/#   /' "$WORK/err" | head -5
  elif [[ -z ${J_CHECK[j]} ]]; then
    CHECK_RESULT=-
  else
    snippet=${J_CHECK[j]//\{kout\}/$(q "$out")}
    snippet=${snippet//\{in\}/$(q "$in")}
    if eval "$snippet"; then
      CHECK_RESULT="identical (${J_CHECK_NAME[j]})"
    else
      CHECK_RESULT="differs (${J_CHECK_NAME[j]})" WRONG=1
    fi
  fi
  rm -rf -- "$out"
}

# Rounds of every available tool once, the order rotated by one each round; adds the job's row.
# shellcheck disable=SC2034 # report_row reads the arrays by name
run_job() {
  local j=$1 in=${J_IN[$1]} r k n i idx out
  local -a tools times skip failed
  read -r -a tools <<<"${J_TOOLS[j]}"
  n=${#tools[@]}
  for ((i = 0; i < n; i++)); do
    times[i]='' failed[i]=0 skip[i]=0
    available "${T_NEED[tools[i]]}" || skip[i]=1
  done
  # a file's target needs an extension
  out=$WORK/out
  [[ -d $in ]] || out+=.txt
  check_output "$j" "$in" "$out"
  for ((r = 0; r < ROUNDS; r++)); do
    for ((k = 0; k < n; k++)); do
      i=$(((k + r) % n))
      ((skip[i])) && continue
      idx=${tools[i]}
      prepare "${T_MODE[idx]}" "$in" "$out"
      timed "$(expand "${T_CMD[idx]}" "$in" "$out")" "$WORK/err.$i"
      ((RUN_RC != 0)) && failed[i]=$RUN_RC
      times[i]+="$RUN_US "
    done
  done
  rm -rf -- "$out" "$out.new"
  report_row "$j" tools times skip failed
}

# The median over rounds of TIME / BASELINE TIME, both of the same round.
ratio() { # TIMES BASE_TIMES
  local r
  local -a a b
  read -r -a a <<<"$1"
  read -r -a b <<<"$2"
  for ((r = 0; r < ${#a[@]}; r++)); do echo "${a[r]} ${b[r]}"; done |
    awk '{printf "%.6f\n", $1 / $2}' | median
}

report_row() { # JOB TOOLS TIMES SKIP FAILED (names of the caller's arrays)
  local j=$1 i n rt best='' best_name='' kalvora peer goal met
  local -n tools_=$2 times_=$3 skip_=$4 failed_=$5
  n=${#tools_[@]}
  for ((i = 0; i < n; i++)); do
    ((skip_[i])) && { echo "#   ${T_NAME[tools_[i]]}: skipped (not installed)"; continue; }
    printf '#   %-22s median %8.3f s%s\n' "${T_NAME[tools_[i]]}" \
      "$(tr ' ' '\n' <<<"${times_[i]}" | grep . | median | awk '{print $1 / 1e6}')" \
      "$( ((failed_[i])) && echo " (FAILED, exit ${failed_[i]})")"
    ((failed_[i])) && sed 's/^/#     /' "$WORK/err.$i" | head -3
  done
  if ((failed_[0])); then
    kalvora="baseline failed"
  elif ((failed_[1])); then
    kalvora="failed (exit ${failed_[1]})"
  else
    kalvora=$(printf '%.2f' "$(ratio "${times_[1]}" "${times_[0]}")")
  fi
  for ((i = 2; i < n; i++)); do
    ((skip_[i] || failed_[i])) && continue
    rt=$(ratio "${times_[i]}" "${times_[0]}")
    if [[ -z $best ]] || awk -v a="$rt" -v b="$best" 'BEGIN{exit !(a < b)}'; then
      best=$rt best_name=${T_NAME[tools_[i]]}
    fi
  done
  if [[ -n $best ]]; then
    peer=$(printf '%.2f (%s)' "$best" "$best_name")
  else
    peer="skipped (not installed)"
    for ((i = 2; i < n; i++)); do ((failed_[i])) && peer="failed"; done
  fi
  goal=${J_GOAL[j]}
  if [[ $kalvora =~ ^[0-9.]+$ ]]; then
    awk -v a="$kalvora" -v g="$goal" 'BEGIN{exit !(a <= g)}' && met=met || met=missed
    goal="≤ $goal ($met)"
  else
    goal="≤ $goal"
  fi
  ROW_TEXT+="| ${J_LABEL[j]} | $kalvora | $peer | $goal | $CHECK_RESULT |"$'\n'
}

selected() { [[ $ROWS == all || ",$ROWS," == *",$1,"* ]]; }

main() {
  if [[ $ROWS == list ]]; then
    define_jobs
    printf '%s\n' "${J_ID[@]}"
    return 0
  fi
  [[ -x $KALVORA_BIN ]] || {
    echo "compare: no program at $KALVORA_BIN (make bench-compare builds it)" >&2
    return 2
  }
  ensure_corpus || return 2
  CORPUS=$(cd "$CORPUS" && pwd)
  SMALL_FILES=$(find "$CORPUS/small" -type f | wc -l)
  define_jobs
  mkdir -p "$WORK"
  WORK=$(cd "$WORK" && pwd)

  local load_start load_end j
  load_start=$(load_avg)
  echo "# $(date -u '+%Y-%m-%d %H:%M UTC'), $NPROC processors, $ROUNDS rounds, load average $load_start"
  echo "# corpus $CORPUS: $(du -sh --apparent-size "$CORPUS" | cut -f1)," \
    "$(du -h --apparent-size "$CORPUS/en-ascii-crlf.txt" | cut -f1) per big file," \
    "$SMALL_FILES small files"
  ROW_TEXT='' WRONG=0
  for ((j = 0; j < ${#J_ID[@]}; j++)); do
    selected "${J_ID[j]}" || continue
    echo "# ${J_ID[j]}: ${J_LABEL[j]}"
    run_job "$j"
  done
  load_end=$(load_avg)
  echo
  echo "| Job | Kalvora / cp | best peer / cp (which) | goal | output check |"
  echo "|---|---|---|---|---|"
  printf '%s' "$ROW_TEXT"
  echo
  echo "load average: $load_start at the start, $load_end at the end"
  if awk -v a="$load_start" -v b="$load_end" 'BEGIN{exit !(a > 1.2 || b > 1.2)}'; then
    echo "warning: load average above 1.2; other work was running, the ratios are less certain"
  fi
  # a missed goal is a figure to read; a wrong or missing output is a fault
  return "$WRONG"
}

main
