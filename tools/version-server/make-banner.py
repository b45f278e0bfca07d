#!/usr/bin/env python3
"""Draws samples/banner.png, the 2:1 promotion picture the local version server hands out.

Run once when the picture should change; the PNG is kept in the repository. Standard library only.
"""

import pathlib
import struct
import zlib

WIDTH, HEIGHT = 480, 240
TILE, GAP, RADIUS = 80, 24, 14
TOP, BOTTOM = (24, 92, 74), (12, 52, 60)
TILE_FILL, TILE_EDGE, PATH = (250, 240, 214), (214, 168, 72), (236, 120, 64)


def background(y):
    t = y / (HEIGHT - 1)
    return tuple(round(a + (b - a) * t) for a, b in zip(TOP, BOTTOM))


def tile_origins():
    row_width = 4 * TILE + 3 * GAP
    left, top = (WIDTH - row_width) // 2, (HEIGHT - TILE) // 2
    return [(left + i * (TILE + GAP), top) for i in range(4)]


def inside_rounded(x, y, left, top, size, radius):
    """Whether (x, y) lies in the square at (left, top) whose corners are rounded by `radius`."""
    dx = max(left + radius - x, 0, x - (left + size - 1 - radius))
    dy = max(top + radius - y, 0, y - (top + size - 1 - radius))
    return dx * dx + dy * dy <= radius * radius


def on_path(x, y, tiles):
    """The word path: a stop at every tile's centre, joined by one line from the first to the last."""
    centres = [(left + TILE // 2, top + TILE // 2) for left, top in tiles]
    if any((x - cx) ** 2 + (y - cy) ** 2 <= 13 * 13 for cx, cy in centres):
        return True
    return abs(y - centres[0][1]) <= 4 and centres[0][0] <= x <= centres[-1][0]


def pixel(x, y, tiles):
    if on_path(x, y, tiles):
        return PATH
    for left, top in tiles:
        if inside_rounded(x, y, left, top, TILE, RADIUS):
            inner = inside_rounded(x, y, left + 4, top + 4, TILE - 8, RADIUS - 4)
            return TILE_FILL if inner else TILE_EDGE
    if x < 6 or y < 6 or x >= WIDTH - 6 or y >= HEIGHT - 6:
        return TILE_EDGE
    return background(y)


def png(width, height, rows):
    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body))

    raw = b"".join(b"\x00" + bytes(channel for rgb in row for channel in rgb) for row in rows)
    header = struct.pack(">IIBBBBB", width, height, 8, 2, 0, 0, 0)  # 8-bit RGB
    return b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b"")


def main():
    tiles = tile_origins()
    rows = [[pixel(x, y, tiles) for x in range(WIDTH)] for y in range(HEIGHT)]
    target = pathlib.Path(__file__).resolve().parent / "samples" / "banner.png"
    target.write_bytes(png(WIDTH, HEIGHT, rows))
    print(f"wrote {target} ({WIDTH}x{HEIGHT})")


if __name__ == "__main__":
    main()
