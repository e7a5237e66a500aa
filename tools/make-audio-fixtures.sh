#!/usr/bin/env bash
# Rebuilds the audio test fixtures and fuzz corpora from generated tones:
#   tests/fixtures/audio/short_mono.ogg   0.2 s, 440 Hz, mono, 22050 Hz (shorter than one stream chunk)
#   tests/fixtures/audio/tone_stereo.ogg  0.8 s, 330/440 Hz, stereo, 44100 Hz (between two and three chunks)
#   tests/fixtures/audio/empty.ogg        a valid stream without a single sample
#   tests/fuzz/corpus/wav/                small PCM WAV files, whole and cut short
#   tests/fuzz/corpus/ogg/                the short song, whole and cut short
# Needs sox and oggenc (Debian: sox, vorbis-tools); the outputs are committed,
# so the tests themselves need neither.
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
fixtures=$root/tests/fixtures/audio
wav_corpus=$root/tests/fuzz/corpus/wav
ogg_corpus=$root/tests/fuzz/corpus/ogg
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$fixtures" "$wav_corpus" "$ogg_corpus"

encode() { # encode OUT.ogg RATE CHANNELS SECONDS SYNTH...
  local out=$1 rate=$2 channels=$3 seconds=$4
  shift 4
  sox -q -R -D -n -r "$rate" -b 16 -c "$channels" "$work/tone.wav" synth "$seconds" "$@" vol 0.5
  oggenc -Q -q 0 --serial 1 -o "$out" "$work/tone.wav"
}

encode "$fixtures/short_mono.ogg" 22050 1 0.2 sine 440
encode "$fixtures/tone_stereo.ogg" 44100 2 0.8 sine 330 sine 440
# A 16-bit mono 22050 Hz WAV header whose data chunk is empty.
printf 'RIFF\x24\0\0\0WAVEfmt \x10\0\0\0\x01\0\x01\0\x22\x56\0\0\x44\xac\0\0\x02\0\x10\0data\0\0\0\0' \
  >"$work/empty.wav"
oggenc -Q -q 0 --serial 1 -o "$fixtures/empty.ogg" "$work/empty.wav"

cp "$fixtures/short_mono.ogg" "$ogg_corpus/short_mono.ogg"
head -c 1200 "$fixtures/short_mono.ogg" >"$ogg_corpus/short_mono_cut.ogg"

sox -q -R -D -n -r 8000 -b 8 -c 1 "$wav_corpus/mono8.wav" synth 0.01 sine 440
sox -q -R -D -n -r 11025 -b 16 -c 2 "$wav_corpus/stereo16.wav" synth 0.01 sine 440
head -c 60 "$wav_corpus/stereo16.wav" >"$wav_corpus/stereo16_cut.wav"
