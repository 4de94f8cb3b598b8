#!/usr/bin/env bash
# Makes the ticket sounds: assets/sfx/ticket/<name>.wav, five cues for each of
# the four eras (a_ medieval, b_ industrial, c_ modern, d_ future) and the
# shared tuck, 21 in all. Short 16-bit mono 44.1 kHz WAVs, quiet, synthesised
# with sox in its repeatable mode so that a run gives the same bytes again.
#
#   bash tools/make-ticket-sfx.sh [output folder]
set -euo pipefail
cd "$(dirname "$0")/.."
out=${1:-assets/sfx/ticket}
mkdir -p "$out"
command -v sox >/dev/null || { echo "sox is not installed (scripts/install-deps.sh)" >&2; exit 1; }

tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT

fmt=(-r 44100 -c 1 -b 16)
# sox -R: a fixed seed for noise and dither.
s() { sox -R -q "$@"; }
# A part: a generator and its effects into $tmp/<name>.wav at the output
# format, with headroom (finish sets the level).
part() { local name=$1; shift; s -n "${fmt[@]}" "$tmp/$name.wav" "$@" gain -6; }
# The finished sound: parts mixed or joined, trimmed, faded and brought to a quiet level.
finish() {
  local name=$1 level=$2; shift 2
  s "$@" "${fmt[@]}" "$out/$name.wav" fade q 0.004 -0 0.03 norm "$level"
}
join() { s "$@"; }

# --- a: medieval. A quill on parchment, a wax seal, a little hand bell.
# A quill: strokes of filtered noise, each swelling and fading.
for i in 1 2 3; do
  part "quill$i" synth 0.09 brownnoise gain -10 sinc 2500-7000 fade t 0.02 0.09 0.05
  part "gap$i" trim 0 0.035
done
join "$tmp/quill1.wav" "$tmp/gap1.wav" "$tmp/quill2.wav" "$tmp/gap2.wav" "$tmp/quill3.wav" "$tmp/a_print_raw.wav"
finish a_print -14 "$tmp/a_print_raw.wav"
# Parchment folded and sent: a soft rustle.
part a_send synth 0.32 pinknoise gain -10 sinc 1200-6000 tremolo 18 60 fade h 0.05 0.32 0.18
finish a_send -16 "$tmp/a_send.wav"
# Parchment torn: a rough, jittering rip.
part a_tear synth 0.34 whitenoise gain -10 sinc 900-5000 tremolo 47 90 fade t 0.01 0.34 0.12
finish a_tear -14 "$tmp/a_tear.wav"
# A wax seal pressed: a dull thud with a little crackle.
part a_stamp_low synth 0.22 sine 95 fade q 0 0.22 0.2
part a_stamp_crack synth 0.22 brownnoise gain -10 sinc 300-1800 fade q 0.002 0.22 0.2
s -m "$tmp/a_stamp_low.wav" "$tmp/a_stamp_crack.wav" "$tmp/a_stamp_raw.wav"
finish a_stamp -12 "$tmp/a_stamp_raw.wav"
# A hand bell.
part a_arrive synth 0.6 pluck 880 synth 0.6 sine mix 1320 gain -6 fade q 0 0.6 0.5
finish a_arrive -16 "$tmp/a_arrive.wav"

# --- b: industrial. Brass telegraph keys, a ratchet, a brass bell.
click() { part "$1" synth 0.012 square "$2" fade q 0 0.012 0.01; }
click k1 1800
click k2 1500
part kg trim 0 0.05
part kgl trim 0 0.11
join "$tmp/k1.wav" "$tmp/kg.wav" "$tmp/k2.wav" "$tmp/kgl.wav" "$tmp/k1.wav" "$tmp/kg.wav" "$tmp/k2.wav" \
     "$tmp/kg.wav" "$tmp/k1.wav" "$tmp/kgl.wav" "$tmp/k2.wav" "$tmp/b_print_raw.wav"
finish b_print -14 "$tmp/b_print_raw.wav"
# A message keyed out: dit-dah-dit at 700 Hz.
part dit synth 0.05 sine 700
part dah synth 0.14 sine 700
part bg trim 0 0.04
join "$tmp/dit.wav" "$tmp/bg.wav" "$tmp/dah.wav" "$tmp/bg.wav" "$tmp/dit.wav" "$tmp/b_send_raw.wav"
finish b_send -18 "$tmp/b_send_raw.wav"
# A ratchet tearing along the bar.
part r1 synth 0.01 square 2400 fade q 0 0.01 0.008
part rg trim 0 0.018
join "$tmp/r1.wav" "$tmp/rg.wav" "$tmp/r1.wav" "$tmp/rg.wav" "$tmp/r1.wav" "$tmp/rg.wav" "$tmp/r1.wav" \
     "$tmp/rg.wav" "$tmp/r1.wav" "$tmp/rg.wav" "$tmp/r1.wav" "$tmp/rg.wav" "$tmp/r1.wav" "$tmp/b_tear_raw.wav"
finish b_tear -15 "$tmp/b_tear_raw.wav"
# A brass stamp coming down: a clunk with a metallic ring.
part b_stamp_low synth 0.25 sine 130 fade q 0 0.25 0.22
part b_stamp_ring synth 0.25 sine 2100 fade q 0 0.25 0.24
s -m -v 1 "$tmp/b_stamp_low.wav" -v 0.25 "$tmp/b_stamp_ring.wav" "$tmp/b_stamp_raw.wav"
finish b_stamp -12 "$tmp/b_stamp_raw.wav"
# The counter's brass bell.
part b_arrive synth 0.7 pluck 1245 fade q 0 0.7 0.6
finish b_arrive -16 "$tmp/b_arrive.wav"

# --- c: modern. A thermal printer's buzz, a swish, a tear, a stamp, a chime.
part c_print synth 0.55 square 118 synth 0.55 sine amod 31 gain -10 sinc 200-3000 fade q 0.01 0.55 0.04
finish c_print -18 "$tmp/c_print.wav"
part c_send synth 0.28 whitenoise gain -10 sinc 1500-8000 fade h 0.12 0.28 0.14
finish c_send -18 "$tmp/c_send.wav"
part c_tear synth 0.22 whitenoise gain -10 sinc 2000-9000 tremolo 60 70 fade t 0.005 0.22 0.08
finish c_tear -15 "$tmp/c_tear.wav"
part c_stamp_low synth 0.14 sine 160 fade q 0 0.14 0.12
part c_stamp_tap synth 0.14 pinknoise gain -10 sinc 400-2500 fade q 0 0.14 0.13
s -m "$tmp/c_stamp_low.wav" "$tmp/c_stamp_tap.wav" "$tmp/c_stamp_raw.wav"
finish c_stamp -13 "$tmp/c_stamp_raw.wav"
part n1 synth 0.16 sine 988 fade q 0 0.16 0.12
part n2 synth 0.32 sine 1319 fade q 0 0.32 0.28
join "$tmp/n1.wav" "$tmp/n2.wav" "$tmp/c_arrive_raw.wav"
finish c_arrive -17 "$tmp/c_arrive_raw.wav"

# --- d: future. Synth blips and sweeps.
part d1 synth 0.05 square 1320 fade q 0 0.05 0.02
part d2 synth 0.05 square 1760 fade q 0 0.05 0.02
part d3 synth 0.05 square 2093 fade q 0 0.05 0.02
part dg trim 0 0.03
join "$tmp/d1.wav" "$tmp/dg.wav" "$tmp/d2.wav" "$tmp/dg.wav" "$tmp/d3.wav" "$tmp/dg.wav" "$tmp/d2.wav" \
     "$tmp/dg.wav" "$tmp/d3.wav" "$tmp/d_print_raw.wav"
finish d_print -19 "$tmp/d_print_raw.wav"
part d_send synth 0.3 sine 400-2400 fade q 0.01 0.3 0.1
finish d_send -18 "$tmp/d_send.wav"
part d_tear synth 0.18 square 3000-300 fade q 0 0.18 0.06
finish d_tear -20 "$tmp/d_tear.wav"
part d_stamp synth 0.2 sine 220-70 fade q 0 0.2 0.12
finish d_stamp -12 "$tmp/d_stamp.wav"
part e1 synth 0.09 sine 1047 fade q 0 0.09 0.04
part e2 synth 0.09 sine 1319 fade q 0 0.09 0.04
part e3 synth 0.22 sine 1568 fade q 0 0.22 0.18
join "$tmp/e1.wav" "$tmp/e2.wav" "$tmp/e3.wav" "$tmp/d_arrive_raw.wav"
finish d_arrive -18 "$tmp/d_arrive_raw.wav"

# --- tuck: a ticket slid into its holder, the same in every era.
part tuck synth 0.26 pinknoise gain -10 sinc 300-3500 fade h 0.06 0.26 0.15
finish tuck -18 "$tmp/tuck.wav"

ls "$out" | wc -l | xargs -I{} echo "{} sounds in $out"
