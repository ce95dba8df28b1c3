#!/usr/bin/env python3
"""Writes the note files of every built-in song into assets/Level/.

For each song: "<id>.json" (normal), "<id>-easy.json" and "<id>-hard.json", built from the same
plan as the audio (song_plan.py), so each box falls on a sung (or played) note:
- normal: one box per melody note; a note held 1.5 beats or more becomes a long box;
- easy: only notes on a beat, at least a beat apart (two in the sparsest song; held notes stay);
- hard: normal, plus a box on the off-beat inside gaps of a beat or more, and a second, short
  box beside the start of every long box (a row of two).
The opponent's phrases are opponent sections ("playerSection" false), the player's are the
player's. One segment per phrase. Files use the game's short keys where one exists.

    python3 tools/make_charts.py                # every song, into assets/
    python3 tools/make_charts.py --check        # also re-read each file and check its shape
    python3 tools/make_charts.py tutorial --length 180 --out /tmp/x   # a long take of one song
"""
from __future__ import annotations

import argparse
import json
import math
import os
import sys

sys.dont_write_bytecode = True  # no __pycache__ left beside the tools
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

import song_plan  # noqa: E402

# Full key -> short key, in the order the game expands them when it loads a file.
SHORT_KEYS = [
    ("singer", "a1"), ("start_time", "b1"), ("min_length", "c1"), ("max_length", "d1"),
    ("num_note", "e1"), ("playerSection", "f1"), ("track_1", "g1"), ("note_id", "h1"),
    ("sub_size_y", "i1"), ("size_y", "k1"), ("extra_notes", "l1"), ("length", "n1"),
    ("notes", "o1"), ("num", "p1"),
]

DEFAULT_BOX_SPEED = 8.0       # field units per second at speed multiple 1
DEFAULT_BOX_SIZE = 1.6        # height of a short box
LONG_NOTE_BEATS = 1.5         # a note held this long or longer is a long box
SHORT_LENGTH = 0.1            # seconds: well under what makes a box long at any speed multiple


def r3(x: float) -> float:
    return round(x, 3)


def choose_notes(plan, difficulty: str):
    """(start beat, length beats, lane, pitch, side, long) for each box, in time order."""
    boxes = []
    notes = plan.notes
    for i, n in enumerate(notes):
        lane = n.degree % 4
        is_long = n.length >= LONG_NOTE_BEATS
        if difficulty == "easy":
            on_beat = abs(n.start - round(n.start)) < 1e-9
            if not is_long and not on_beat:
                continue
            # The sparsest song is all quarter notes already; its easy chart halves them.
            gap = 2.0 if plan.song["density"] == 0 else 1.0
            if boxes and not is_long and n.start - boxes[-1][0] < gap - 1e-9:
                continue
        boxes.append((n.start, n.length, lane, n.pitch, n.side, is_long))
        if difficulty == "hard":
            if is_long:
                # A row of two: a short box in the opposite lane at the hold's start.
                boxes.append((n.start, 0.5, (lane + 2) % 4, n.pitch + 7, n.side, False))
            nxt = notes[i + 1] if i + 1 < len(notes) else None
            if (not is_long and nxt is not None and nxt.phrase == n.phrase
                    and nxt.start - n.start >= 1.0 - 1e-9):
                fill = n.start + 0.5 if (n.start * 2) % 2 == 1 else math.floor(n.start) + 0.5
                if n.start < fill < nxt.start - 0.25:
                    boxes.append((fill, 0.5, (lane + 1) % 4, n.pitch, n.side, False))
    boxes.sort(key=lambda b: (b[0], not b[5]))  # in a row, the long box comes first
    return boxes


def section(plan, box) -> dict:
    start, length, lane, pitch, side, is_long = box
    seconds = plan.seconds(start)
    held = plan.seconds(length - 0.25) if is_long else SHORT_LENGTH
    size_y = max(held * DEFAULT_BOX_SPEED, DEFAULT_BOX_SIZE)
    return {
        "num": 2 if is_long else 1,
        "note_id": lane,
        "playerSection": side == "player",
        "length": r3(held),
        "size_y": r3(size_y),
        "start_time": r3(seconds),
        # The sound note the box gives when hit: the melody note, at the box's start.
        "notes": [{"note_id": pitch, "start_time": r3(seconds), "vol": 1.0, "length": r3(held), "sub_size_y": 0.0}],
        "extra_notes": [],
    }


def build_level(plan, difficulty: str) -> dict:
    song = plan.song
    boxes = choose_notes(plan, difficulty)
    segments = []
    for index, phrase in enumerate(plan.phrases):
        start_beat = phrase.start_bar * 4
        end_beat = (phrase.start_bar + phrase.bars) * 4
        rows = []
        for box in boxes:
            if start_beat <= box[0] < end_beat:
                sec = section(plan, box)
                # Boxes due at the same time share a row: the field lines them up side by side.
                if rows and rows[-1][0]["start_time"] == sec["start_time"]:
                    rows[-1].append(sec)
                else:
                    rows.append([sec])
        if rows:
            segments.append({
                "start_time": int(math.floor(plan.seconds(start_beat))),
                "end_time": int(math.ceil(plan.seconds(end_beat))),
                "speed": 1.0,
                "offset_time": 0,
                "segment_name": phrase.side,
                "notes": rows,
            })
    count = sum(len(row) for seg in segments for row in seg["notes"])
    longest = max((s["length"] for seg in segments for row in seg["notes"] for s in row), default=1.0)
    return {
        "songName": song["name"],
        "singer": song["singer"],
        "bpm": song["bpm"],
        "min_length": 1,
        "max_length": int(math.ceil(longest)),
        "num_note": count,
        "speed_offset": 0.0,
        "track_1": segments,
    }


def shorten(value):
    """The same value with every full key that has a short form replaced by it."""
    table = dict(SHORT_KEYS)
    if isinstance(value, dict):
        return {table.get(k, k): shorten(v) for k, v in value.items()}
    if isinstance(value, list):
        return [shorten(v) for v in value]
    return value


def expand(text: str) -> str:
    """What the game does to a file's text before parsing it."""
    for full, short in SHORT_KEYS:
        text = text.replace(short, full)
    return text


def check(level: dict, text: str, name: str):
    # The game rewrites the short keys across the whole text, values included, so the file
    # must expand back to exactly the level we meant.
    if json.loads(expand(text)) != level:
        raise SystemExit(f"{name}: short-key expansion does not give the level back")
    sections = [s for seg in level["track_1"] for row in seg["notes"] for s in row]
    if level["num_note"] != len(sections):
        raise SystemExit(f"{name}: num_note {level['num_note']} != {len(sections)} sections")
    times = [s["start_time"] for s in sections]
    if times != sorted(times):
        raise SystemExit(f"{name}: sections out of time order")
    lanes = {s["note_id"] for s in sections}
    if lanes != {0, 1, 2, 3}:
        raise SystemExit(f"{name}: lanes used {sorted(lanes)}, want all four")
    kinds = {s["num"] for s in sections}
    sides = {s["playerSection"] for s in sections}
    if kinds != {1, 2} or sides != {True, False}:
        raise SystemExit(f"{name}: needs short and long boxes for both sides")
    if any(not s["notes"] for s in sections):
        raise SystemExit(f"{name}: a section without a sound note")


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--out", default=os.path.join(os.path.dirname(__file__), "..", "assets"))
    parser.add_argument("--check", action="store_true", help="re-read and check every file written")
    parser.add_argument("ids", nargs="*", help="song ids (default: all)")
    # For measuring the game on songs longer than the catalogue's; never for the committed assets.
    parser.add_argument("--length", type=float, help="seconds each song lasts instead of its catalogue length")
    args = parser.parse_args()
    if args.length is not None and not 8 <= args.length <= 3600:
        raise SystemExit("--length must be from 8 to 3600 seconds")
    songs = song_plan.pick_songs(args.ids)
    if args.length is not None:
        songs = [dict(s, length=args.length) for s in songs]
    level_dir = os.path.join(args.out, "Level")
    os.makedirs(level_dir, exist_ok=True)
    for song in songs:
        plan = song_plan.make_plan(song)
        for difficulty, suffix in (("normal", ""), ("easy", "-easy"), ("hard", "-hard")):
            level = build_level(plan, difficulty)
            text = json.dumps(shorten(level), separators=(",", ":"), ensure_ascii=False)
            name = song["id"] + suffix + ".json"
            with open(os.path.join(level_dir, name), "w", encoding="utf-8") as f:
                f.write(text)
                f.write("\n")
            if args.check:
                check(level, text, name)
            print(f"{name}: {level['num_note']} boxes in {len(level['track_1'])} segments")


if __name__ == "__main__":
    main()
