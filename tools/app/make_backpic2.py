#!/usr/bin/env python3
"""Write data/app/backpic2.gif, the background of the English-name page: four soft warm bands,
light enough for grey text on top.  A plain GIF encoder (a clear code every two pixels keeps the
codes at three bits), so that no image library is needed."""
import pathlib

OUT = pathlib.Path(__file__).resolve().parents[2] / "data/app/backpic2.gif"
PALETTE = [(0xFF, 0xFD, 0xF8), (0xFC, 0xF8, 0xEF), (0xFA, 0xF3, 0xE7), (0xF7, 0xEF, 0xE0)]
WIDTH, HEIGHT = 4, 48


def lzw(pixels):
    clear, end, bits, acc, nbits, out = 4, 5, 3, 0, 0, bytearray()
    codes = []
    for k in range(0, len(pixels), 2):
        codes += [clear] + pixels[k:k + 2]
    codes.append(end)
    for c in codes:
        acc |= c << nbits
        nbits += bits
        while nbits >= 8:
            out.append(acc & 0xFF)
            acc >>= 8
            nbits -= 8
    if nbits:
        out.append(acc & 0xFF)
    return bytes(out)


def main():
    pixels = [min(3, y * 4 // HEIGHT) for y in range(HEIGHT) for _ in range(WIDTH)]
    data = lzw(pixels)
    gif = bytearray(b"GIF89a")
    gif += WIDTH.to_bytes(2, "little") + HEIGHT.to_bytes(2, "little") + bytes([0x81, 0, 0])
    for rgb in PALETTE:
        gif += bytes(rgb)
    gif += b"," + bytes(4) + WIDTH.to_bytes(2, "little") + HEIGHT.to_bytes(2, "little") + b"\x00"
    gif += b"\x02"
    for k in range(0, len(data), 255):
        block = data[k:k + 255]
        gif += bytes([len(block)]) + block
    gif += b"\x00;"
    OUT.write_bytes(bytes(gif))
    print(f"{OUT.name}: {len(gif)} bytes")


if __name__ == "__main__":
    main()
