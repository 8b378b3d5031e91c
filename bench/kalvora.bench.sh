# Candidate file for the anchor harness (run-anchors.sh -c bench/kalvora.bench.sh): the jobs as
# `kalvora -batch` runs, the way a user would type them.
#
# KALVORA_BIN   the program; default build/bench/apps/kalvora, else build/release/apps/kalvora,
#               beside this file's folder.
# KALVORA_TREE  how the tree jobs store their results:
#               mirror (default)  new files in the mirror tree {out}/dNN/sM/
#               beside            new files next to the sources (%name%-out), in a copy made by cp -r
#               inplace           over the sources, in a copy made by cp -r
#               The last two include the cp -r, so compare them with the same copy plus the other
#               tool (see bench/README.md).
CAND_NAME=kalvora
if [[ -z ${KALVORA_BIN:-} ]]; then
  _kalvora_root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
  KALVORA_BIN=$_kalvora_root/build/bench/apps/kalvora
  [[ -x $KALVORA_BIN ]] || KALVORA_BIN=$_kalvora_root/build/release/apps/kalvora
fi

candidate() {
  local job=$1 enc_read=$2 enc=$3 lb=$4 bom=$5
  local k
  k=$(printf '%q' "$KALVORA_BIN")
  local options="enc-read=$enc_read enc=$enc lb=$lb bom=$bom"
  case $job in
    detect | tree-detect) ;;
    tree-*)
      case ${KALVORA_TREE:-mirror} in
        mirror) echo "$k -batch $options 'save-folder={out}/%folder-2%/%folder-1%' {in}" ;;
        beside) echo "cp -r {in} {out} && $k -batch $options save-name=%name%-out {out}" ;;
        inplace) echo "cp -r {in} {out} && $k -batch $options {out}" ;;
      esac
      ;;
    *) echo "$k -batch $options save={out} {in}" ;;
  esac
}
