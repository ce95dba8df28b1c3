#!/usr/bin/env python3
"""Synthesises the game's sound effects, menu music and menu melody into assets/.

Writes under assets/Audio/ the clips the audio manager asks for by name (effects as short WAV
files, the longer music as MP3), and assets/bg_music_data.json, the menu note melody: the notes
of the menu theme's tune, one group per tune note, with the chord's root added on each downbeat.

    python3 tools/make_sounds.py                # into assets/
    python3 tools/make_sounds.py --out /tmp/x
"""
from __future__ import annotations

import argparse
import json
import os
import sys

sys.dont_write_bytecode = True  # no __pycache__ left beside the tools
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

import song_plan  # noqa: E402
import synth  # noqa: E402
from synth import RATE, midi_hz, noise_burst, tone  # noqa: E402

MENU_KEY = 65  # F major
MENU_BPM = 100
MENU_CHORDS = [0, 5, 3, 4, 0, 5, 3, 4]  # scale degrees, one per bar
# The menu tune: (scale degree, beats) per bar; eight bars that lead back into the first.
MENU_TUNE = [
    [(4, 1), (2, 1), (0, 2)],
    [(5, 1), (4, 1), (2, 2)],
    [(3, 1), (5, 1), (7, 2)],
    [(6, 1), (4, 1), (1, 2)],
    [(4, 1), (2, 1), (0, 1), (2, 1)],
    [(5, 2), (4, 2)],
    [(3, 1), (2, 1), (1, 1), (3, 1)],
    [(1, 2), (6, 2)],
]


def mix(*parts):
    """Sums (signal, offset seconds, gain) parts into one signal."""
    end = max(int(round(at * RATE)) + len(sig) for sig, at, _ in parts)
    out = [0.0] * end
    for sig, at, gain in parts:
        start = int(round(at * RATE))
        for i, x in enumerate(sig):
            out[start + i] += x * gain
    return out


def peak(signal, level):
    top = max(abs(x) for x in signal) or 1.0
    return [x * level / top for x in signal]


def bell(pitch: int, seconds: float):
    return tone(midi_hz(pitch), seconds, decay=3.5, harmonics=(1.0, 0.35, 0.12, 0.05))


def effects() -> dict:
    """name -> samples of every short effect."""
    fx = {}
    fx["menuConfirm"] = peak(mix((tone(midi_hz(76), 0.18, 14), 0, 1.0), (tone(midi_hz(83), 0.3, 9), 0.09, 1.0)), 0.7)
    fx["dialogueTap"] = peak(tone(1250.0, 0.06, 60, harmonics=(1.0, 0.2)), 0.5)
    fx["loseConfirm"] = peak(mix((noise_burst(0.12, 500, 30), 0, 0.8),
                                 (tone(midi_hz(57), 0.2, 10), 0, 0.7), (tone(midi_hz(52), 0.35, 7), 0.14, 0.8)), 0.7)
    for i, low in enumerate((150.0, 133.0, 118.0), start=1):
        # Three slightly different dull thuds so repeated misses do not sound mechanical.
        fx[f"missTap{i}"] = peak(mix((noise_burst(0.16, 900, 28, seed=10 + i), 0, 0.9),
                                     (tone(low, 0.16, 22, harmonics=(1.0, 0.5, 0.3)), 0, 0.8),
                                     (tone(low * 1.06, 0.16, 22), 0, 0.4)), 0.65)
    # The count-in plays count1 .. count5, half a second apart; the last one is the "go".
    for i, note in enumerate((69, 71, 73, 74), start=1):
        fx[f"count{i}"] = peak(tone(midi_hz(note), 0.16, 16, harmonics=(1.0, 0.25, 0.1)), 0.6)
    fx["count5"] = peak(mix(*[(tone(midi_hz(n), 0.45, 6, harmonics=(1.0, 0.3, 0.1)), 0, 1.0) for n in (69, 73, 76, 81)]),
                        0.7)
    fx["se_bt"] = peak(mix((noise_burst(0.02, 4000, 200, seed=20), 0, 0.5), (tone(900.0, 0.05, 70), 0, 1.0)), 0.5)
    fx["se_bt_ok"] = peak(mix((tone(midi_hz(79), 0.07, 35), 0, 1.0), (tone(midi_hz(84), 0.1, 30), 0.05, 1.0)), 0.55)
    fx["se_bt_cancel"] = peak(mix((tone(midi_hz(76), 0.07, 35), 0, 1.0), (tone(midi_hz(69), 0.11, 28), 0.05, 1.0)), 0.55)
    # typeBlip loops while dialogue text types out: one blip per loop, about eleven a second.
    blip = tone(1600.0, 0.025, 90, harmonics=(1.0, 0.3))
    fx["typeBlip"] = peak(blip + [0.0] * (int(0.09 * RATE) - len(blip)), 0.35)
    return fx


def menu_theme():
    beat = 60.0 / MENU_BPM
    bars = len(MENU_TUNE)
    track = synth.Track(bars * 4 * beat)  # exactly eight bars, so the loop is seamless
    melody = []
    for bar, notes in enumerate(MENU_TUNE):
        t0 = bar * 4 * beat
        chord = song_plan.triad(MENU_KEY - 12, "major", MENU_CHORDS[bar])
        track.add(synth.pad_chord(chord, 4 * beat), t0, 0.3)
        for b in range(4):
            track.add(synth.kick(), t0 + b * beat, 0.35 if b % 2 == 0 else 0.2)
            track.add(synth.hat(False), t0 + (b + 0.5) * beat, 0.08)
        for start, length in ((0, 1.5), (1.5, 0.5), (2, 2)):
            track.add(synth.bass_note(chord[0] - 12, length * beat * 0.9), t0 + start * beat, 0.3)
        t = t0
        for i, (degree, beats) in enumerate(notes):
            pitch = song_plan.scale_note(MENU_KEY, "major", degree)
            track.add(bell(pitch, beats * beat * 0.98), t, 0.28)
            group = [{"note_id": pitch, "length": round(beats * beat, 3)}]
            if i == 0:
                group.append({"note_id": chord[0], "length": round(4 * beat, 3)})
            melody.append(group)
            t += beats * beat
    track.normalise(0.6)
    return track.samples, melody


def lose_theme():
    beat = 60.0 / 70
    track = synth.Track(6.0)
    for i, (note, beats) in enumerate(((69, 1), (67, 1), (65, 1), (64, 3))):
        at = sum(b for _, b in ((69, 1), (67, 1), (65, 1), (64, 3))[:i]) * beat
        track.add(bell(note, beats * beat), at, 0.4)
    track.add(synth.pad_chord([57, 60, 64], 6.0), 0.0, 0.3)
    track.add(synth.bass_note(45, 5.5), 0.0, 0.3)
    track.fade_out(1.5)
    track.normalise(0.6)
    return track.samples


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--out", default=os.path.join(os.path.dirname(__file__), "..", "assets"))
    args = parser.parse_args()
    audio_dir = os.path.join(args.out, "Audio")
    for name, samples in effects().items():
        synth.write_wav(os.path.join(audio_dir, name + ".wav"), samples)
        print(f"Audio/{name}.wav: {len(samples) / RATE:.2f} s")
    samples, melody = menu_theme()
    synth.write_mp3(os.path.join(audio_dir, "menuTheme.mp3"), samples, kbps=64)
    print(f"Audio/menuTheme.mp3: {len(samples) / RATE:.2f} s")
    samples = lose_theme()
    synth.write_mp3(os.path.join(audio_dir, "loseTheme.mp3"), samples, kbps=64)
    print(f"Audio/loseTheme.mp3: {len(samples) / RATE:.2f} s")
    with open(os.path.join(args.out, "bg_music_data.json"), "w", encoding="utf-8") as f:
        json.dump({"notes": melody}, f, separators=(",", ":"))
        f.write("\n")
    print(f"bg_music_data.json: {len(melody)} groups")


if __name__ == "__main__":
    main()
