"""Small synthesiser for our own music and sound effects (Python standard library only).

Signals are plain lists of floats at RATE samples per second, mono. Instruments render one hit or
one note into a list; Track.add() mixes a list in at a time. Rendered notes are cached by their
parameters because songs repeat them a lot, which keeps a whole song to a few seconds of work.
"""
from __future__ import annotations

import array
import math
import os
import random
import shutil
import subprocess
import tempfile
import wave

RATE = 22050
TWO_PI = 2.0 * math.pi


class Track:
    def __init__(self, seconds: float):
        self.samples = [0.0] * int(round(seconds * RATE))

    def add(self, signal, at_seconds: float, gain: float = 1.0):
        start = int(round(at_seconds * RATE))
        if start >= len(self.samples) or start + len(signal) <= 0:
            return
        if start < 0:
            signal = signal[-start:]
            start = 0
        end = min(len(self.samples), start + len(signal))
        seg = self.samples[start:end]
        self.samples[start:end] = [a + b * gain for a, b in zip(seg, signal)]

    def normalise(self, peak: float):
        top = max((abs(x) for x in self.samples), default=0.0)
        if top > 0:
            k = peak / top
            self.samples = [x * k for x in self.samples]

    def fade_out(self, seconds: float):
        n = min(len(self.samples), int(seconds * RATE))
        total = len(self.samples)
        for i in range(n):
            self.samples[total - n + i] *= (n - i) / n


def envelope(n: int, attack: float, release: float, decay_rate: float = 0.0, sustain: float = 1.0):
    """Attack-decay-release gain curve over n samples (attack/release in seconds)."""
    a = max(1, int(attack * RATE))
    r = max(1, int(release * RATE))
    out = []
    for i in range(n):
        g = 1.0 if i >= a else i / a
        if decay_rate > 0 and i >= a:
            g = sustain + (1.0 - sustain) * math.exp(-(i - a) / RATE * decay_rate)
        if i >= n - r:
            g *= max(0.0, (n - i) / r)
        out.append(g)
    return out


def poly_blep(t: float, dt: float) -> float:
    # Band-limits the saw's jump so high notes do not alias into harshness at our low rate.
    if t < dt:
        t /= dt
        return t + t - t * t - 1.0
    if t > 1.0 - dt:
        t = (t - 1.0) / dt
        return t * t + t + t + 1.0
    return 0.0


def saw(freqs):
    """A band-limited saw following a per-sample frequency list."""
    out = []
    phase = 0.0
    for f in freqs:
        dt = f / RATE
        out.append(2.0 * phase - 1.0 - poly_blep(phase, dt))
        phase += dt
        if phase >= 1.0:
            phase -= 1.0
    return out


def lowpass(signal, cutoff: float):
    k = 1.0 - math.exp(-TWO_PI * cutoff / RATE)
    y = 0.0
    out = []
    for x in signal:
        y += k * (x - y)
        out.append(y)
    return out


def bandpass(signal, centre: float, q: float):
    """RBJ band-pass biquad (constant peak gain), used for the voice's formants."""
    w = TWO_PI * centre / RATE
    alpha = math.sin(w) / (2.0 * q)
    b0, b2 = alpha, -alpha
    a0, a1, a2 = 1.0 + alpha, -2.0 * math.cos(w), 1.0 - alpha
    b0, b2, a1, a2 = b0 / a0, b2 / a0, a1 / a0, a2 / a0
    x1 = x2 = y1 = y2 = 0.0
    out = []
    for x in signal:
        y = b0 * x + b2 * x2 - a1 * y1 - a2 * y2
        x2, x1 = x1, x
        y2, y1 = y1, y
        out.append(y)
    return out


def midi_hz(note: float) -> float:
    return 440.0 * math.pow(2.0, (note - 69) / 12.0)


_cache: dict = {}


def cached(key, make):
    if key not in _cache:
        _cache[key] = make()
    return _cache[key]


# ---- drums -----------------------------------------------------------------------------------

def kick():
    def make():
        n = int(0.30 * RATE)
        out = []
        phase = 0.0
        for i in range(n):
            t = i / RATE
            f = 45.0 + 95.0 * math.exp(-t * 28.0)
            phase += TWO_PI * f / RATE
            out.append(math.sin(phase) * math.exp(-t * 8.0))
        # A short click makes the beat readable on small speakers.
        rng = random.Random(1)
        for i in range(int(0.004 * RATE)):
            out[i] += (rng.random() * 2 - 1) * 0.4 * (1 - i / (0.004 * RATE))
        return out
    return cached("kick", make)


def snare():
    def make():
        n = int(0.22 * RATE)
        rng = random.Random(2)
        noise = [rng.random() * 2 - 1 for _ in range(n)]
        body = bandpass(noise, 1800.0, 0.8)
        out = []
        for i in range(n):
            t = i / RATE
            tone = math.sin(TWO_PI * 185.0 * t) * math.exp(-t * 30.0)
            out.append(body[i] * 1.6 * math.exp(-t * 16.0) + tone * 0.5)
        return out
    return cached("snare", make)


def hat(open_: bool = False):
    def make():
        n = int((0.20 if open_ else 0.05) * RATE)
        rng = random.Random(3)
        noise = [rng.random() * 2 - 1 for _ in range(n)]
        low = lowpass(noise, 5000.0)
        rate = 14.0 if open_ else 70.0
        return [(x - l) * math.exp(-i / RATE * rate) for i, (x, l) in enumerate(zip(noise, low))]
    return cached(("hat", open_), make)


# ---- pitched instruments ---------------------------------------------------------------------

def bass_note(pitch: int, seconds: float):
    def make():
        n = int(seconds * RATE)
        f = midi_hz(pitch)
        raw = saw([f] * n)
        tone = lowpass(lowpass(raw, 420.0), 900.0)
        env = envelope(n, 0.004, 0.03, decay_rate=6.0, sustain=0.6)
        return [x * g for x, g in zip(tone, env)]
    return cached(("bass", pitch, round(seconds, 4)), make)


def pad_chord(pitches, seconds: float):
    def make():
        n = int(seconds * RATE)
        out = [0.0] * n
        for p in pitches:
            w = TWO_PI * midi_hz(p) / RATE
            detune = w * 1.003
            for i in range(n):
                # Two slightly detuned sines and a touch of the third harmonic: soft and wide.
                out[i] += math.sin(w * i) + 0.6 * math.sin(detune * i) + 0.15 * math.sin(3 * w * i)
        env = envelope(n, 0.06, 0.12)
        k = 1.0 / (len(pitches) * 1.75)
        return [x * g * k for x, g in zip(out, env)]
    return cached(("pad", tuple(pitches), round(seconds, 4)), make)


def square_lead(pitch: int, seconds: float):
    def make():
        n = int(seconds * RATE)
        f = midi_hz(pitch)
        period = RATE / f
        raw = [1.0 if (i % period) < period * 0.3 else -1.0 for i in range(n)]
        tone = lowpass(lowpass(raw, 2600.0), 3400.0)
        env = envelope(n, 0.005, 0.05, decay_rate=3.0, sustain=0.45)
        return [x * g for x, g in zip(tone, env)]
    return cached(("lead", pitch, round(seconds, 4)), make)


# Vowel formants (F1, F2, F3) in Hz: the voice cycles through them syllable by syllable.
VOWELS = {"ah": (800, 1200, 2600), "oh": (500, 850, 2500), "ee": (320, 2300, 3000), "oo": (350, 700, 2400),
          "eh": (550, 1800, 2600)}


def voice_note(pitch: int, seconds: float, vowel: str, bright: float = 1.0):
    """A sung note: a saw with delayed vibrato through three formant band-passes."""
    def make():
        n = int(seconds * RATE)
        f0 = midi_hz(pitch)
        freqs = []
        for i in range(n):
            t = i / RATE
            depth = min(1.0, max(0.0, (t - 0.12) / 0.2)) * 0.022  # vibrato sets in after the onset
            scoop = 1.0 - 0.03 * math.exp(-t * 30.0)                # a small scoop up into the note
            freqs.append(f0 * scoop * (1.0 + depth * math.sin(TWO_PI * 5.6 * t)))
        src = saw(freqs)
        f1, f2, f3 = VOWELS[vowel]
        a = bandpass(src, f1, 6.0)
        b = bandpass(src, f2 * bright, 8.0)
        c = bandpass(src, f3, 10.0)
        body = lowpass(src, 500.0)
        env = envelope(n, 0.035, 0.07)
        return [(1.0 * x + 0.55 * y + 0.25 * z + 0.35 * w) * g for x, y, z, w, g in zip(a, b, c, body, env)]
    return cached(("voice", pitch, round(seconds, 4), vowel, bright), make)


def tone(freq: float, seconds: float, decay: float = 8.0, harmonics=(1.0, 0.3, 0.1), attack: float = 0.003):
    """A plain decaying tone for sound effects."""
    n = int(seconds * RATE)
    out = []
    for i in range(n):
        t = i / RATE
        s = sum(h * math.sin(TWO_PI * freq * (k + 1) * t) for k, h in enumerate(harmonics))
        out.append(s * math.exp(-t * decay) * min(1.0, t / attack))
    r = int(0.01 * RATE)
    for i in range(min(r, n)):
        out[n - 1 - i] *= i / r
    return out


def noise_burst(seconds: float, cutoff: float, decay: float, seed: int = 7):
    n = int(seconds * RATE)
    rng = random.Random(seed)
    sig = lowpass([rng.random() * 2 - 1 for _ in range(n)], cutoff)
    return [x * math.exp(-i / RATE * decay) for i, x in enumerate(sig)]


# ---- files -----------------------------------------------------------------------------------

def write_wav(path: str, samples, rate: int = RATE):
    os.makedirs(os.path.dirname(path) or ".", exist_ok=True)
    data = array.array("h", (max(-32767, min(32767, int(round(x * 32767)))) for x in samples))
    with wave.open(path, "wb") as w:
        w.setnchannels(1)
        w.setsampwidth(2)
        w.setframerate(rate)
        w.writeframes(data.tobytes())


def write_mp3(path: str, samples, kbps: int = 64):
    """Encodes with lame (scripts/setup.sh installs it): mono, constant bit rate, gapless tag.

    The file is written at 44 100 Hz, the game's mixing rate: decoded at that rate it comes out
    with exactly its samples, where a 22 050 Hz file can lose its last few milliseconds."""
    lame = shutil.which("lame")
    if not lame:
        raise SystemExit("lame is not installed: run scripts/setup.sh")
    os.makedirs(os.path.dirname(path) or ".", exist_ok=True)
    with tempfile.TemporaryDirectory() as tmp:
        wav = os.path.join(tmp, "in.wav")
        write_wav(wav, samples)
        subprocess.run([lame, "--quiet", "--noreplaygain", "-m", "m", "-b", str(kbps), "--resample", "44.1", wav, path], check=True)
