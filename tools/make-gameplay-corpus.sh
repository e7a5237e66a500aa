#!/usr/bin/env bash
# Writes the seed corpus of the gameplay fuzz target: the text of a fresh
# gameplay.dat, a played one (plain, sealed, sealed and compressed, damaged),
# one with a block of an unknown mode, one with values that do not convert or
# overflow, and one cut short.
# Usage: tools/make-gameplay-corpus.sh TOLVIK_TOOL [CORPUS_DIR]
set -euo pipefail

tool=${1:?usage: $0 TOLVIK_TOOL [CORPUS_DIR]}
corpus=${2:-$(dirname "$0")/../tests/fuzz/corpus/gameplay}
mkdir -p "$corpus"

# block MODE CASH BET M1 M2 FACTOR FRUST LOSTCASH LOSTGAMES HANDS TIME FINISHED EXP TOTAL START PLAYED
block() {
  printf '<controller value="%s"><cash value="%s"/><bet value="%s"/><multiplier value="%s"/>' "$1" "$2" "$3" "$4"
  printf '<multiplier2 value="%s"/><bet_factor value="%s"/><frustometer value="%s"/>' "$5" "$6" "$7"
  printf '<lost_cash_in_a_row value="%s"/><lost_games_in_a_row value="%s"/>' "$8" "$9"
  printf '<poker_hands_count value="%s"/><game_time value="%s"/><game_finished value="%s"/>' "${10}" "${11}" "${12}"
  printf '<experience value="%s"/><total_play_time value="%s"/><start_date value="%s"/>' "${13}" "${14}" "${15}"
  printf '<current_play_time value="%s"/></controller>' "${16}"
}

{
  printf '<controllers>'
  for mode in 0 1 2 3; do
    block $mode 100 1 1 1 0.000000 0.100000 0 0 0 0.000000 1 0 0.000000 0 0.000000
  done
  printf '</controllers>'
} >"$corpus/fresh"

{
  printf '<controllers>'
  block 0 25400 120 1 1 0.119119 0.350000 240 2 87 3120.500000 0 12 5230.250000 1700000000 3120.500000
  block 1 100 1 1 1 0.000000 0.100000 0 0 0 600.000000 1 12 5230.250000 0 0.000000
  block 2 0 1 1 1 0.000000 0.900000 40 1 33 912.000000 1 12 5230.250000 1699990000 888.000000
  block 3 15000000 1000 2 3 0.010000 0.050000 0 0 412 41000.000000 0 12 5230.250000 1699900000 45400.000000
  printf '</controllers>'
} >"$corpus/played"

"$tool" seal "$corpus/played" "$corpus/played_sealed"
"$tool" seal --compress "$corpus/played" "$corpus/played_compressed"
# One body byte changed after sealing: the checksum no longer matches.
cp "$corpus/played_compressed" "$corpus/played_damaged"
printf '#' | dd of="$corpus/played_damaged" bs=1 seek=3 conv=notrunc status=none

{
  printf '<controllers>'
  block 7 5 5 5 5 0.5 0.5 5 5 5 5.0 0 50 5.0 5 5.0
  printf '<cash value="66"/>'
  block 1 300 10 1 1 0.03 0.2 0 0 4 420.0 0 3 99.0 1700000000 180.0
  printf '<unknown value="1"/></controllers>'
} >"$corpus/unknown_mode"

{
  printf '<controllers>'
  block 0 -9223372036854775808 9223372036854775807 -1 99999999999999999999 nan inf -9223372036854775808 \
    4294967295 4294967295 -1e30 maybe 4294967295 3e38 -2147483648 1e38
  block 3 1000000000000000000 -5 0 0 -1 7 9223372036854775807 4294967295 0 1e9 yes 98 -1 2147483647 -0
  printf '</controllers>'
} >"$corpus/odd_values"

head -c 300 "$corpus/played" >"$corpus/cut_short"
