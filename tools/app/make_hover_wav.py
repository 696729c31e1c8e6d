#!/usr/bin/env python3
"""Writes data/app/hover.wav, the short sound the navigation buttons play on hover.

A soft wooden "tock": 52 ms of 8-bit mono PCM at 8000 Hz (418 samples, 462 bytes with the header).
The tone is a 1175 Hz sine (D6) with a quieter octave above it, a 2 ms raised-cosine attack and an
exponential decay, so that it stays unobtrusive when the pointer runs down the button column.
Run from the repository root: python3 tools/app/make_hover_wav.py
"""
import math
import pathlib
import struct

RATE = 8000
SAMPLES = 418
BASE_HZ = 1175.0
VOLUME = 0.42          # of full scale
ATTACK = int(0.002 * RATE)
DECAY = 0.011          # seconds for the amplitude to fall to 1/e


def sample(i: int) -> int:
    t = i / RATE
    envelope = math.exp(-t / DECAY)
    if i < ATTACK:
        envelope *= 0.5 - 0.5 * math.cos(math.pi * i / ATTACK)
    tone = 0.8 * math.sin(2 * math.pi * BASE_HZ * t) + 0.2 * math.sin(4 * math.pi * BASE_HZ * t)
    value = 128 + round(127 * VOLUME * envelope * tone)
    return max(0, min(255, value))


def main() -> None:
    data = bytes(sample(i) for i in range(SAMPLES))
    header = b"RIFF" + struct.pack("<I", 36 + len(data)) + b"WAVE"
    fmt = b"fmt " + struct.pack("<IHHIIHH", 16, 1, 1, RATE, RATE, 1, 8)
    wav = header + fmt + b"data" + struct.pack("<I", len(data)) + data
    out = pathlib.Path(__file__).resolve().parents[2] / "data" / "app" / "hover.wav"
    out.parent.mkdir(parents=True, exist_ok=True)
    out.write_bytes(wav)
    print(f"{out}: {len(wav)} bytes")


if __name__ == "__main__":
    main()
