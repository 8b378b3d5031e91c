# Candidate file for the anchor harness (run-anchors.sh -c bench/kalvora.bench.sh): every job as a
# `kalvora -batch` run, the way a user would type it.
#
# KALVORA_BIN   the program; default build/bench/apps/kalvora, else build/release/apps/kalvora
#               (both below the folder that holds this file's folder).
# KALVORA_TREE  where the tree jobs write:
#               mirror (default)  new files in the mirror tree {out}/dNN/sM/
#               beside            new files next to the sources (%name%-out)
#               inplace           over the sources
#               beside and inplace work on a copy that `cp -r` makes and `sync` puts on disk
#               inside the timed command; compare them with the same copy plus the other tool
#               (bench/README.md).
CAND_NAME=kalvora
if [[ -z ${KALVORA_BIN:-} ]]; then
  _kalvora_root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
  KALVORA_BIN=$_kalvora_root/build/bench/apps/kalvora
  [[ -x $KALVORA_BIN ]] || KALVORA_BIN=$_kalvora_root/build/release/apps/kalvora
fi

candidate() {
  local job=$1 enc_read=$2 enc=$3 lb=$4 bom=$5
  local k options
  k=$(printf '%q' "$KALVORA_BIN")
  options="enc-read=$enc_read enc=$enc lb=$lb bom=$bom"
  case $job in
    detect | tree-detect) ;;
    tree-*)
      case ${KALVORA_TREE:-mirror} in
        mirror) echo "$k -batch $options save-folder={out}/%folder-2%/%folder-1% {in}" ;;
        beside) echo "cp -r {in} {out} && sync && $k -batch $options save-name=%name%-out {out}" ;;
        inplace) echo "cp -r {in} {out} && sync && $k -batch $options {out}" ;;
      esac
      ;;
    *) echo "$k -batch $options save={out} {in}" ;;
  esac
}
