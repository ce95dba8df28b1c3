#!/usr/bin/env python3
"""Synthesises the three star sounds of the results screen into assets/Audio/.

starResult1.wav .. starResult3.wav: a bright chime per star, each a step higher, the third with
a short sparkle, so the reveal climbs as the stars pop in.

    python3 tools/make_result_sounds.py            # into assets/
    python3 tools/make_result_sounds.py --out /tmp/x
"""
from __future__ import annotations

import argparse
import os
import sys

sys.dont_write_bytecode = True
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

import synth  # noqa: E402
from synth import RATE, midi_hz, tone  # noqa: E402


def chime(root: int, sparkle: bool):
    parts = [tone(midi_hz(root), 0.5, 7, harmonics=(1.0, 0.4, 0.15, 0.05)),
             tone(midi_hz(root + 7), 0.45, 8, harmonics=(1.0, 0.2))]
    if sparkle:
        parts.append([0.0] * int(0.08 * RATE) + tone(midi_hz(root + 12), 0.4, 9, harmonics=(1.0, 0.3)))
    out = [0.0] * max(len(p) for p in parts)
    for p in parts:
        for i, x in enumerate(p):
            out[i] += x
    top = max(abs(x) for x in out) or 1.0
    return [x * 0.6 / top for x in out]


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--out", default=os.path.join(os.path.dirname(__file__), "..", "assets"))
    args = parser.parse_args()
    for k, root in enumerate((76, 79, 84), start=1):
        samples = chime(root, sparkle=k == 3)
        synth.write_wav(os.path.join(args.out, "Audio", f"starResult{k}.wav"), samples)
        print(f"Audio/starResult{k}.wav: {len(samples) / RATE:.2f} s")


if __name__ == "__main__":
    main()
