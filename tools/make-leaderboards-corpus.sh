#!/usr/bin/env bash
# Writes the seed corpus of the leaderboards fuzz target: a leaderboards.dat
# text with entries, achievements and the player (plain, sealed and compressed,
# damaged), one whose entry was edited, a reply of the score service with
# ranked rows, one online sync with a placeholder row and a message, and a text cut short.
# Usage: tools/make-leaderboards-corpus.sh TOLVIK_TOOL [CORPUS_DIR]
set -euo pipefail

tool=${1:?usage: $0 TOLVIK_TOOL [CORPUS_DIR]}
corpus=${2:-$(dirname "$0")/../tests/fuzz/corpus/leaderboards}
mkdir -p "$corpus"

# The tamper hash of an entry: name hash of the name plus that of the score.
entry_hash() {
  echo $(( (0x$("$tool" hash "$1") + 0x$("$tool" hash "$2")) & 0xFFFFFFFF ))
}

# entry TABLE SCORE DATE NAME [HASH]
entry() {
  local hash=${5:-$(entry_hash "$4" "$2")}
  printf '<entry value="%s"><score value="%s"/><date value="%s"/>' "$1" "$2" "$3"
  printf '<name value="%s"/><hash value="%s"/></entry>' "$4" "$hash"
}

{
  printf '<leaderboard>'
  entry 0 25400 1700000000 '2023-11-14,  22:13'
  entry 0 1000 4294967294 fixed
  entry 0 1000 1700000100 'tie &amp; more' "$(entry_hash 'tie & more' 1000)"
  entry 1 1069547520 1700000200 fast
  printf '<achievement value="1"/><achievement value="2"/>'
  printf '<online_id value="ann@example.org"/><player value="Ann"/></leaderboard><salt value="12345"/>'
} >"$corpus/saved"

"$tool" seal --compress "$corpus/saved" "$corpus/saved_sealed"
# One body byte changed after sealing: the checksum no longer matches.
cp "$corpus/saved_sealed" "$corpus/saved_damaged"
printf '#' | dd of="$corpus/saved_damaged" bs=1 seek=3 conv=notrunc status=none

{
  printf '<leaderboard>'
  entry 0 99999999 1700000000 cheat "$(entry_hash cheat 500)"
  entry 0 500 1700000000 honest
  entry 0 0 1700000000 zero
  entry 7 500 1700000000 'no table'
  printf '</leaderboard>'
} >"$corpus/edited"

{
  printf '<reply>'
  for rank in 3 1 2; do
    printf '<online_entry value="CASH"><rank value="%s"/><score value="%s"/>' $rank $((1000 - rank))
    printf '<date value="1700000000"/><name value="row %s"/></online_entry>' $rank
  done
  printf '<online_entry value="CASH"><rank value="4"/><score value="997"/><name value="row 3"/></online_entry>'
  printf '</reply>'
} >"$corpus/reply"

{
  printf '<reply><onlinesync value="1"/><achievement value="AID_ONE"/>'
  printf '<online_entry value="TIME"><filler value="1"/></online_entry>'
  printf '<online_entry value="CASH"><rank value="1"/><filler value="1"/><score value="5"/></online_entry>'
  printf '<online_entry value="CASH"><rank value="2"/><score value="4"/><name value="b"/></online_entry>'
  printf '<code value="2"/><message value="Welcome back"/><online_id value="b@example.org"/></reply>'
} >"$corpus/sync"

head -c 150 "$corpus/saved" >"$corpus/cut_short"
