#!/usr/bin/env bash
# Installs every Debian package the build, the tests, the benchmarks, the fuzzers, the GUI and the CI
# checks need (python3 and uconv regenerate the code-page tables; the Qt translations let the tests
# see the toolkit's own texts in German and Russian, as users do).
# Idempotent: returns at once when nothing is missing. Runs as root (or through sudo), no prompts.
set -euo pipefail

packages=(
  build-essential cmake ninja-build pkg-config git
  qt6-base-dev qt6-base-dev-tools libgl-dev
  libpcre2-dev libicu-dev libssl-dev zlib1g-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  clang libclang-rt-14-dev clang-format
  xvfb xauth fonts-wqy-microhei
  time dos2unix icu-devtools python3
  desktop-file-utils libxml2-utils groff-base
  qt6-translations-l10n
)

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

echo "install-deps: installing ${missing[*]}"
sudo=""
[ "$(id -u)" -eq 0 ] || sudo="sudo"
export DEBIAN_FRONTEND=noninteractive
apt_opts=(-y -q -o DPkg::Lock::Timeout=300)
$sudo apt-get "${apt_opts[@]}" update
$sudo apt-get "${apt_opts[@]}" install --no-install-recommends "${missing[@]}"
