"""The musical plan of each built-in song: tempo, key, chords, phrases and the sung melody.

Both the synthesiser (make_songs.py) and the chart generator (make_charts.py) build on the same
plan, so every note of a chart falls on a note that is heard. Everything here is deterministic:
the random choices are seeded with the song id.

Times in the plan are in beats from the start of the file; Plan.seconds() converts.
"""
from __future__ import annotations

import math
import random
from dataclasses import dataclass, field

# The built-in catalogue (ids, tempo, length in seconds, vocals), in catalogue order.
# key: MIDI note of the tonic; mode: "major" or "minor"; progression: scale degrees, one per bar.
SONGS = [
    dict(id="tutorial", name="Tap Along", singer="Miss Metro", bpm=100, vocal=False, length=32,
         key=60, mode="major", progression=[0, 4, 5, 3], density=0, lead="square"),
    dict(id="sunrise_drive", name="Sunrise Drive", singer="Lio Vant", bpm=110, vocal=True, length=48,
         key=62, mode="major", progression=[0, 5, 3, 4], density=1, lead="voice"),
    dict(id="paper_lanterns", name="Paper Lanterns", singer="Mai Thu", bpm=96, vocal=True, length=52,
         key=57, mode="minor", progression=[0, 5, 2, 6], density=1, lead="voice"),
    dict(id="neon_tide", name="Neon Tide", singer="Lio Vant", bpm=128, vocal=True, length=56,
         key=64, mode="minor", progression=[0, 3, 5, 4], density=1, lead="voice"),
    dict(id="harbor_lights", name="Harbor Lights", singer="Captain Quill", bpm=120, vocal=True, length=50,
         key=55, mode="major", progression=[0, 3, 0, 4], density=2, lead="voice"),
    dict(id="clockwork_heart", name="Clockwork Heart", singer="Ada Spindle", bpm=140, vocal=False, length=54,
         key=62, mode="minor", progression=[0, 6, 5, 4], density=2, lead="square"),
    dict(id="midnight_market", name="Midnight Market", singer="Mai Thu & Lio Vant", bpm=132, vocal=True,
         length=60, key=58, mode="minor", progression=[0, 5, 6, 4], density=2, lead="voice"),
]

# Songs the game does not ship: the reference server's catalogue song ("copper_sky") and the two
# online songs of assets/catalogue/list_songs_youtube.json. Short, so their files stay small;
# tools/make_server_songs.sh writes them into server/sample/songs/.
SERVER_SONGS = [
    dict(id="copper_sky", name="Copper Sky", singer="Ruth Ember", bpm=140, vocal=True, length=18,
         key=60, mode="major", progression=[0, 5, 3, 4], density=1, lead="voice"),
    dict(id="glow_runner", name="Glow Runner", singer="Kiko Bell", bpm=144, vocal=True, length=18,
         key=63, mode="minor", progression=[0, 6, 5, 4], density=1, lead="voice"),
    dict(id="night_ferry", name="Night Ferry", singer="Captain Quill", bpm=136, vocal=True, length=18,
         key=55, mode="major", progression=[0, 3, 4, 0], density=0, lead="voice"),
]


def pick_songs(ids: list) -> list:
    """The built-in songs when no id is named; else the named ones, server songs included."""
    if not ids:
        return list(SONGS)
    songs = [s for s in SONGS + SERVER_SONGS if s["id"] in ids]
    unknown = set(ids) - {s["id"] for s in songs}
    if unknown:
        raise SystemExit("unknown song ids: " + ", ".join(sorted(unknown)))
    return songs


SCALES = {"major": [0, 2, 4, 5, 7, 9, 11], "minor": [0, 2, 3, 5, 7, 8, 10]}

# One bar of melody rhythm: (start, length) in eighth notes. Grouped by how busy a song is.
RHYTHMS = {
    0: [[(0, 2), (2, 2), (4, 2), (6, 2)], [(0, 2), (2, 2), (4, 2), (6, 2)], [(0, 2), (2, 2), (4, 4)],
        [(0, 4), (4, 2), (6, 2)]],
    1: [[(0, 2), (2, 2), (4, 2), (6, 2)], [(0, 1), (1, 1), (2, 2), (4, 4)], [(0, 3), (3, 1), (4, 4)],
        [(0, 2), (3, 1), (4, 2), (6, 2)], [(0, 4), (4, 2), (6, 2)]],
    2: [[(0, 1), (1, 1), (2, 1), (3, 1), (4, 4)], [(0, 2), (2, 1), (3, 1), (4, 2), (6, 2)],
        [(0, 3), (3, 1), (4, 1), (5, 1), (6, 2)], [(0, 1), (2, 1), (3, 1), (4, 4)],
        [(0, 2), (2, 2), (4, 1), (5, 1), (6, 2)]],
}
# The last bar of a phrase ends on a held note, so every phrase closes with a long box.
CADENCES = [[(0, 2), (2, 6)], [(0, 1), (1, 1), (2, 6)], [(0, 4), (4, 4)]]

PHRASE_BARS = 4
INTRO_BARS = 2


@dataclass
class Note:
    start: float   # beats from the start of the file
    length: float  # beats
    pitch: int     # MIDI note
    side: str      # "opponent" or "player": who sings it (and whose box it is)
    phrase: int    # index into Plan.phrases
    degree: int    # scale degree counted from the lowest melody note (picks the lane)


@dataclass
class Phrase:
    start_bar: int
    bars: int
    side: str


@dataclass
class Plan:
    song: dict
    beat: float                      # seconds per beat
    bars: int                        # whole bars that fit in the song
    chords: list = field(default_factory=list)   # per bar: list of MIDI notes (triad, root first)
    phrases: list = field(default_factory=list)
    notes: list = field(default_factory=list)

    def seconds(self, beats: float) -> float:
        return beats * self.beat

    @property
    def length(self) -> float:
        return float(self.song["length"])


def scale_note(key: int, mode: str, degree: int) -> int:
    """MIDI note of a scale degree counted from the tonic (negative and above 6 allowed)."""
    scale = SCALES[mode]
    return key + scale[degree % 7] + 12 * (degree // 7)


def triad(key: int, mode: str, degree: int) -> list:
    return [scale_note(key, mode, degree + k) for k in (0, 2, 4)]


def make_plan(song: dict) -> Plan:
    rng = random.Random("tapfall-" + song["id"])
    beat = 60.0 / song["bpm"]
    bars = int(song["length"] // (4 * beat))
    plan = Plan(song=song, beat=beat, bars=bars)
    key, mode = song["key"], song["mode"]
    prog = song["progression"]
    plan.chords = [triad(key, mode, prog[b % len(prog)]) for b in range(bars)]

    # Intro, then phrases that alternate between the opponent and the player, then one bar to
    # end on (the song's final chord rings into the fade).
    bar = INTRO_BARS
    side = "opponent"
    while bar + 2 <= bars - 1:
        n = PHRASE_BARS if bar + PHRASE_BARS <= bars - 1 else 2
        plan.phrases.append(Phrase(bar, n, side))
        bar += n
        side = "player" if side == "opponent" else "opponent"

    # Melody range: scale degrees 0..9 above the tonic (a tenth), sung an octave as written.
    low_degree, high_degree = 0, 9
    previous_rhythm = None
    for index, phrase in enumerate(plan.phrases):
        # The player answers the opponent with the same rhythm and a melody of its own, which is
        # what makes the call and response readable on the note field.
        if phrase.side == "player" and previous_rhythm and len(previous_rhythm) == phrase.bars:
            rhythm = previous_rhythm
        else:
            pool = RHYTHMS[song["density"]]
            rhythm = [rng.choice(pool) for _ in range(phrase.bars - 1)] + [rng.choice(CADENCES)]
        previous_rhythm = rhythm
        degree = rng.choice([2, 4, 7])
        for b, bar_rhythm in enumerate(rhythm):
            bar_index = phrase.start_bar + b
            chord_root = prog[bar_index % len(prog)]
            chord_degrees = {(chord_root + k) % 7 for k in (0, 2, 4)}
            for i, (start8, len8) in enumerate(bar_rhythm):
                strong = start8 % 4 == 0
                last = b == len(rhythm) - 1 and i == len(bar_rhythm) - 1
                if last:
                    # Phrases resolve: the opponent's on the fifth (a question), the player's home.
                    target = 0 if phrase.side == "player" else 4
                    candidates = [d for d in range(low_degree, high_degree + 1) if d % 7 == target]
                    degree = min(candidates, key=lambda d: abs(d - degree))
                elif strong:
                    candidates = [d for d in range(low_degree, high_degree + 1) if d % 7 in chord_degrees]
                    near = sorted(candidates, key=lambda d: abs(d - degree))[:3]
                    degree = rng.choice(near)
                else:
                    degree = max(low_degree, min(high_degree, degree + rng.choice([-2, -1, -1, 1, 1, 2])))
                plan.notes.append(Note(
                    start=bar_index * 4 + start8 / 2.0,
                    length=len8 / 2.0,
                    pitch=scale_note(key, mode, degree),
                    side=phrase.side,
                    phrase=index,
                    degree=degree,
                ))
    return plan


def all_plans() -> list:
    return [make_plan(s) for s in SONGS]


def midi_hz(note: float) -> float:
    return 440.0 * math.pow(2.0, (note - 69) / 12.0)
