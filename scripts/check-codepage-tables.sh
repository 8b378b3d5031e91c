#!/usr/bin/env bash
# Fails when regenerating the single-byte code-page tables does not give the committed header byte
# for byte, so an edit by hand or a change of the generator cannot slip in unnoticed.
set -euo pipefail
cd "$(dirname "$0")/.."

header=core/engine/SingleByteCodePageTables.h
fresh=$(mktemp)
trap 'rm -f "$fresh"' EXIT

python3 scripts/gen-codepage-tables.py | clang-format --assume-filename="$header" >"$fresh"
if ! cmp "$fresh" "$header"; then
  diff -u "$header" "$fresh" | head -40 || true
  echo "check-codepage-tables: $header differs from what scripts/gen-codepage-tables.py makes" >&2
  exit 1
fi
echo "check-codepage-tables: $header is up to date"
