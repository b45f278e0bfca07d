#!/usr/bin/env python3
"""Synthesises the game's sound effects and its music as 16-bit mono WAV files (44.1 kHz unless noted).

    tools/sfx/make_sounds.py [OUTPUT_FOLDER]     (default: assets/sfx of this repository)

Standard library only, and deterministic: every run writes the same bytes, so the files in assets/sfx can
always be rebuilt from here and a change to them shows up as a change to this script.

  button   a soft wooden mallet tap, played for every tile the finger drags over: short and mellow, so a
           quick run of them patters rather than nags
  click    a gentler, shorter tick for UI buttons
  success  three rising bell notes (G5 C6 E6) with a light shimmer, for a word found
  coin     a two-note ding (B5 then E6) for rewards
  miss     a soft, low two-note bump (A3 falling to F3) for a text that is no word: felt more than heard
  music    the looping background track: a slow pentatonic tune on a soft bell over a warm bass, whose
           ringing tails wrap around its end so the loop has no seam; written at
           half the rate (its highest partials are far below 11 kHz), which halves the file
"""

import math
import os
import struct
import sys
import wave

RATE = 44100


def silence(seconds):
    return [0.0] * int(round(seconds * RATE))


def mix_into(track, sound, at_seconds, gain=1.0):
    """Adds `sound` into `track` starting at `at_seconds`, growing the track when needed."""
    start = int(round(at_seconds * RATE))
    if len(track) < start + len(sound):
        track.extend([0.0] * (start + len(sound) - len(track)))
    for i, value in enumerate(sound):
        track[start + i] += gain * value


def struck(frequency, seconds, partials, attack=0.001, glide=0.0):
    """A struck tone: each partial (ratio, amplitude, decay time constant in s) rings down on its own.

    The attack is a short raised-cosine ramp, so the tone starts without a click. `glide` bends the pitch
    down by that fraction over the first 30 ms, which makes a tap sound struck rather than switched on.
    """
    samples = []
    phases = [0.0] * len(partials)
    for n in range(int(round(seconds * RATE))):
        t = n / RATE
        bend = 1.0 - glide * min(t / 0.03, 1.0)
        ramp = 0.5 - 0.5 * math.cos(math.pi * t / attack) if t < attack else 1.0
        value = 0.0
        for k, (ratio, amplitude, decay) in enumerate(partials):
            phases[k] += 2.0 * math.pi * frequency * ratio * bend / RATE
            value += amplitude * math.exp(-t / decay) * math.sin(phases[k])
        samples.append(ramp * value)
    return samples


def mallet_noise(seconds, decay, smoothing, seed):
    """The thud of the mallet: noise from a fixed-seed generator, low-passed and decaying fast."""
    state = seed
    smoothed = 0.0
    samples = []
    for n in range(int(round(seconds * RATE))):
        state = (1103515245 * state + 12345) % 2**31  # a plain LCG: the same noise on every machine
        white = state / 2**30 - 1.0
        smoothed += smoothing * (white - smoothed)
        samples.append(smoothed * math.exp(-n / RATE / decay))
    return samples


def fade_in(samples, seconds):
    """A raised-cosine ramp over the first `seconds`, so the mallet's noise does not start on a step."""
    length = int(round(seconds * RATE))
    for i in range(length):
        samples[i] *= 0.5 - 0.5 * math.cos(math.pi * i / length)
    return samples


def fade_out(samples, seconds):
    """A raised-cosine fade over the last `seconds`, so every sound ends on silence."""
    length = int(round(seconds * RATE))
    for i in range(length):
        samples[-length + i] *= 0.5 + 0.5 * math.cos(math.pi * (i + 1) / length)
    return samples


def normalised(samples, peak_dbfs):
    peak = max(abs(value) for value in samples)
    gain = 10 ** (peak_dbfs / 20) / peak
    return [value * gain for value in samples]


def button():
    # Marimba-like bar: the overtones near 4× and 10× the fundamental die away first.
    tap = struck(659.26, 0.07, [(1.0, 1.0, 0.018), (3.93, 0.22, 0.007), (9.2, 0.05, 0.003)], glide=0.015)
    mix_into(tap, mallet_noise(0.012, 0.002, 0.35, seed=7), 0.0, gain=0.18)
    return normalised(fade_out(fade_in(tap, 0.0005), 0.012), -3.0)


def click():
    tick = struck(1396.91, 0.045, [(1.0, 1.0, 0.009), (2.76, 0.12, 0.004)], attack=0.0008, glide=0.04)
    mix_into(tick, mallet_noise(0.006, 0.0012, 0.5, seed=11), 0.0, gain=0.12)
    return normalised(fade_out(fade_in(tick, 0.0005), 0.008), -6.0)


def bell(frequency, seconds, ring):
    """A small bell: a near-harmonic spectrum plus a copy of the fundamental 3.5 Hz sharp, whose slow
    beating is the shimmer."""
    partials = [
        (1.0, 1.0, ring),
        (1.0 + 3.5 / frequency, 0.3, ring),
        (2.0, 0.28, ring * 0.45),
        (3.01, 0.08, ring * 0.25),
        (4.17, 0.03, ring * 0.15),
    ]
    return struck(frequency, seconds, partials, attack=0.002)


def success():
    chime = silence(0.62)
    for at, frequency, ring, gain in ((0.0, 783.99, 0.16, 0.75), (0.085, 1046.50, 0.18, 0.8),
                                      (0.17, 1318.51, 0.22, 1.0)):
        mix_into(chime, bell(frequency, 0.62 - at, ring), at, gain)
    del chime[int(0.62 * RATE):]
    return normalised(fade_out(chime, 0.1), -3.0)


def coin():
    ding = silence(0.36)
    partials = [(1.0, 1.0, 0.12), (2.0, 0.18, 0.05), (3.0, 0.1, 0.03)]
    mix_into(ding, struck(987.77, 0.075, partials, attack=0.0015), 0.0, 0.8)
    mix_into(ding, struck(1318.51, 0.285, partials, attack=0.0015), 0.075)
    return normalised(fade_out(ding, 0.04), -3.0)


def miss():
    bump = silence(0.26)
    partials = [(1.0, 1.0, 0.07), (2.0, 0.12, 0.03)]
    mix_into(bump, struck(220.0, 0.12, partials, attack=0.006, glide=0.03), 0.0, 0.9)
    mix_into(bump, struck(174.61, 0.18, partials, attack=0.006, glide=0.03), 0.08)
    return normalised(fade_out(bump, 0.05), -9.0)


# The tune: 32 eighth notes at 84 beats a minute on the C major pentatonic, then the bass, one note a bar.
TEMPO = 84
EIGHTH = 60 / TEMPO / 2
TUNE = "E5 G5 A5 . G5 E5 D5 . C5 D5 E5 G5 E5 . . . A5 C6 A5 G5 E5 . G5 . D5 E5 D5 C5 D5 . . ."
BASS = "C3 A2 F2 G2"
NOTE = {"C": -9, "D": -7, "E": -5, "F": -4, "G": -2, "A": 0, "B": 2}


def pitch(name):
    return 440.0 * 2 ** ((NOTE[name[0]] + 12 * (int(name[1:]) - 4)) / 12)


def mix_looped(track, sound, at_seconds, gain):
    """Adds `sound` at `at_seconds`, its part past the end of the track wrapped round to its start."""
    start = int(round(at_seconds * RATE))
    for i, value in enumerate(sound):
        track[(start + i) % len(track)] += gain * value


def music():
    length = int(round(32 * EIGHTH * RATE))
    loop = [0.0] * length
    for step, name in enumerate(TUNE.split()):
        if name != ".":
            mix_looped(loop, bell(pitch(name), 1.6, 0.5), step * EIGHTH, 0.5)
    bar = 8 * EIGHTH
    warm = [(1.0, 1.0, 1.2), (2.0, 0.25, 0.6), (3.0, 0.06, 0.3)]
    for index, name in enumerate(BASS.split()):
        mix_looped(loop, struck(pitch(name), bar * 1.5, warm, attack=0.03), index * bar, 0.6)
    # Each pair of samples averaged: a gentle low-pass on the way down to half the rate, the loop still
    # whole since it holds an even number of samples.
    return normalised([(loop[i] + loop[i + 1]) / 2 for i in range(0, len(loop) - 1, 2)], -12.0)


def write_wav(path, samples, rate=RATE):
    frames = b"".join(struct.pack("<h", max(-32767, min(32767, int(round(v * 32767))))) for v in samples)
    with wave.open(path, "wb") as out:
        out.setnchannels(1)
        out.setsampwidth(2)
        out.setframerate(rate)
        out.writeframes(frames)


SOUNDS = {"button": button, "click": click, "success": success, "coin": coin, "miss": miss, "music": music}
RATES = {"music": RATE // 2}  # the rest at RATE


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    folder = sys.argv[1] if len(sys.argv) > 1 else os.path.join(here, "..", "..", "assets", "sfx")
    os.makedirs(folder, exist_ok=True)
    for name, make in SOUNDS.items():
        samples = make()
        path = os.path.join(folder, name + ".wav")
        rate = RATES.get(name, RATE)
        write_wav(path, samples, rate)
        peak = max(abs(v) for v in samples)
        print(f"{os.path.normpath(path)}: {len(samples) / rate * 1000:.0f} ms, "
              f"peak {20 * math.log10(peak):.1f} dBFS")


if __name__ == "__main__":
    main()
