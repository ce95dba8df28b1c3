#!/usr/bin/env python3
"""Synthesises every built-in song into assets/MusicData/.

A song with vocals gets "<id>_Backing.mp3" (drums, bass, chords) and "<id>_Vocals.mp3" (the sung
melody of song_plan.py); a song without gets one "<id>.mp3" where a synth lead plays the melody.
Both tracks of a song have exactly the same number of samples, so they play in lockstep.

    python3 tools/make_songs.py                 # every song, into assets/
    python3 tools/make_songs.py neon_tide --out /tmp/x
    python3 tools/make_songs.py tutorial --length 180 --vocal --out /tmp/x   # a long two-track take
"""
from __future__ import annotations

import argparse
import os
import sys
import time

sys.dont_write_bytecode = True  # no __pycache__ left beside the tools
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

import song_plan  # noqa: E402
import synth  # noqa: E402

VOWEL_CYCLE = ["ah", "oh", "ee", "ah", "eh", "oo"]


def render_backing(plan) -> synth.Track:
    song = plan.song
    track = synth.Track(plan.length)
    beat = plan.beat
    last_bar = plan.bars - 1
    for bar in range(plan.bars):
        t0 = bar * 4 * beat
        chord = plan.chords[bar]
        if bar == last_bar:
            # The ending: one hit on the downbeat and the tonic chord ringing into the fade.
            tonic = song_plan.triad(song["key"], song["mode"], 0)
            track.add(synth.kick(), t0, 0.9)
            track.add(synth.hat(True), t0, 0.25)
            track.add(synth.bass_note(tonic[0] - 24, plan.length - t0), t0, 0.45)
            track.add(synth.pad_chord(tonic, plan.length - t0), t0, 0.35)
            break
        for b in range(4):
            tb = t0 + b * beat
            track.add(synth.kick(), tb, 0.9)  # every beat: the beat must be unmistakable
            if bar > 0 and b in (1, 3):
                track.add(synth.snare(), tb, 0.45)
            for half in (0, 1):
                is_open = half == 1 and b == 3 and bar % 2 == 1
                track.add(synth.hat(is_open), tb + half * beat / 2, 0.22 if is_open else 0.16)
        # Bass: roots on the eighths, jumping an octave on the offbeats in the busier songs.
        root = chord[0] - 24
        if song["density"] == 0:
            pattern = [(0, 1, 0), (1, 1, 0), (2, 1, 0), (3, 1, 0)]
        else:
            pattern = [(i * 0.5, 0.5, 12 if (i % 2 == 1 and song["density"] == 2) else 0) for i in range(8)]
        for start, length, octave in pattern:
            track.add(synth.bass_note(root + octave, length * beat * 0.92), t0 + start * beat, 0.42)
        track.add(synth.pad_chord(chord, 4 * beat), t0, 0.32)
    track.fade_out(1.5)
    return track


def render_melody(plan, track: synth.Track, as_voice: bool):
    beat = plan.beat
    for i, note in enumerate(plan.notes):
        seconds = note.length * beat * 0.94  # a breath between notes keeps the onsets clear
        at = note.start * beat
        if as_voice:
            vowel = VOWEL_CYCLE[i % len(VOWEL_CYCLE)]
            # The two sides sound like two singers: the opponent darker, the player brighter.
            bright = 0.85 if note.side == "opponent" else 1.1
            track.add(synth.voice_note(note.pitch, seconds, vowel, bright), at, 0.5)
        else:
            track.add(synth.square_lead(note.pitch, seconds), at, 0.3)


def make_song(song: dict, out_dir: str):
    plan = song_plan.make_plan(song)
    music_dir = os.path.join(out_dir, "MusicData")
    backing = render_backing(plan)
    if song["vocal"]:
        vocals = synth.Track(plan.length)
        render_melody(plan, vocals, as_voice=True)
        vocals.fade_out(1.5)
        backing.normalise(0.6)
        vocals.normalise(0.55)
        synth.write_mp3(os.path.join(music_dir, song["id"] + "_Backing.mp3"), backing.samples)
        synth.write_mp3(os.path.join(music_dir, song["id"] + "_Vocals.mp3"), vocals.samples)
    else:
        render_melody(plan, backing, as_voice=False)
        backing.fade_out(1.5)
        backing.normalise(0.75)
        synth.write_mp3(os.path.join(music_dir, song["id"] + ".mp3"), backing.samples)


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("ids", nargs="*", help="song ids (default: all)")
    parser.add_argument("--out", default=os.path.join(os.path.dirname(__file__), "..", "assets"))
    # For measuring the game on songs longer than the catalogue's; never for the committed assets.
    parser.add_argument("--length", type=float, help="seconds each song lasts instead of its catalogue length")
    parser.add_argument("--vocal", action="store_true", help="backing and vocals tracks even for a song without")
    args = parser.parse_args()
    if args.length is not None and not 8 <= args.length <= 3600:
        raise SystemExit("--length must be from 8 to 3600 seconds")
    songs = song_plan.pick_songs(args.ids)
    overrides = {k: v for k, v in (("length", args.length), ("vocal", args.vocal or None)) if v is not None}
    songs = [dict(s, **overrides) for s in songs]
    for song in songs:
        started = time.time()
        make_song(song, args.out)
        print(f"{song['id']}: {song['length']} s at {song['bpm']} bpm ({time.time() - started:.1f} s)")


if __name__ == "__main__":
    main()
