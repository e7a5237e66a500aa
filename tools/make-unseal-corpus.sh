#!/usr/bin/env bash
# Writes the seed corpus of the unseal fuzz target: small texts sealed with
# and without compression by tolvik-tool, a damaged one, a plain one and a
# raw compressed body.
# Usage: tools/make-unseal-corpus.sh TOLVIK_TOOL [CORPUS_DIR]
set -euo pipefail

tool=${1:?usage: $0 TOLVIK_TOOL [CORPUS_DIR]}
corpus=${2:-$(dirname "$0")/../tests/fuzz/corpus/unseal}
mkdir -p "$corpus"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

printf '' >"$work/empty"
printf '<settings>\n  <key name="volume" value="80"/>\n  <key name="language" value="en"/>\n</settings>\n' >"$work/settings"
for i in $(seq 1 12); do printf '<score name="player %d" value="%d00"/>\n' $((i % 3)) "$i"; done >"$work/scores"
printf 'zero \000 and ff \377 bytes\n' >"$work/binary"

for name in empty settings scores binary; do
  "$tool" seal "$work/$name" "$corpus/${name}_plain"
  "$tool" seal --compress "$work/$name" "$corpus/${name}_compressed"
done
"$tool" seal --key q7Lm2xR9vTb "$work/settings" "$corpus/settings_query_key"

# One body byte changed after sealing: the checksum no longer matches.
cp "$corpus/settings_plain" "$corpus/settings_damaged"
printf '#' | dd of="$corpus/settings_damaged" bs=1 seek=0 conv=notrunc status=none
cp "$work/settings" "$corpus/settings_unsealed"
# A compressed body (header, then a literal and an overlapping reference) for the decompressor.
printf '\000\000\000\012\000\000\000\002a\034\001' >"$corpus/body_overlapping_reference"
