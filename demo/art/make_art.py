#!/usr/bin/env python3
# Draws the demo game's pictures (simple shapes and gradients) and writes them as PNG files into
# demo/Game/textures. Run it again after changing a picture; its output is committed.
import math
import os
import struct
import zlib

OUT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "Game", "textures")


def write_png(name, width, height, pixel):
    """pixel(x, y) -> (r, g, b, a), each 0..255."""
    rows = bytearray()
    for y in range(height):
        rows.append(0)
        for x in range(width):
            rows.extend(bytes(max(0, min(255, int(round(c)))) for c in pixel(x, y)))

    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)

    data = b"\x89PNG\r\n\x1a\n"
    data += chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0))
    data += chunk(b"IDAT", zlib.compress(bytes(rows), 9))
    data += chunk(b"IEND", b"")
    with open(os.path.join(OUT, name), "wb") as f:
        f.write(data)


def mix(a, b, t):
    return tuple(a[i] + (b[i] - a[i]) * t for i in range(len(a)))


def sky(x, y):
    # Dusk: deep blue at the top, warm orange at the horizon.
    t = y / 63.0
    top, middle, bottom = (20, 24, 70, 255), (90, 60, 120, 255), (240, 150, 80, 255)
    return mix(top, middle, t * 2) if t < 0.5 else mix(middle, bottom, (t - 0.5) * 2)


def hill(x, y):
    # A dark hill whose crest is a gentle curve; transparent above it.
    crest = 20 + 10 * math.sin(x / 127.0 * math.pi * 1.5)
    if y < crest - 1:
        return (0, 0, 0, 0)
    edge = min(1.0, max(0.0, y - crest + 1))
    return (28, 40, 30, 255 * edge)


def lantern(x, y):
    # A lantern 32x48: a yellow glass body in a dark frame with a handle on top.
    if 12 <= x <= 19 and 0 <= y <= 5 and not (14 <= x <= 17 and 2 <= y <= 5):
        return (50, 40, 30, 255)
    if 8 <= x <= 23 and 6 <= y <= 9:
        return (60, 45, 30, 255)
    if 6 <= x <= 25 and 10 <= y <= 41:
        if x in (6, 7, 24, 25) or y in (10, 11, 40, 41) or x in (15, 16):
            return (60, 45, 30, 255)
        return (255, 220, 90, 255)
    if 8 <= x <= 23 and 42 <= y <= 47:
        return (60, 45, 30, 255)
    return (0, 0, 0, 0)


def glow(x, y):
    # A soft round halo, white with alpha falling off from the centre.
    d = math.hypot(x - 31.5, y - 31.5) / 32.0
    return (255, 240, 180, 255 * max(0.0, 1.0 - d) ** 2)


def star(x, y):
    # A small four-pointed star.
    dx, dy = abs(x - 7.5), abs(y - 7.5)
    inside = dx * dy < 2.0 and dx + dy < 8
    return (255, 255, 230, 255 if inside else 0)


def button(x, y):
    # A rounded plate 96x32: warm brown with a lighter rim, for the menu's buttons.
    w, h, r = 96, 32, 10
    cx = min(max(x, r), w - 1 - r)
    cy = min(max(y, r), h - 1 - r)
    d = math.hypot(x - cx, y - cy)
    if d > r:
        return (0, 0, 0, 0)
    edge = min(1.0, r - d)
    rim = d > r - 2.5 or y < 2
    base = (150, 100, 50) if rim else (90, 55, 30)
    return base + (235 * edge,)


def black(x, y):
    # A solid black square for the fade curtains.
    return (0, 0, 0, 255)


def garden_sky(x, y):
    # Night over the garden: dark blue at the top, green-grey near the ground.
    t = y / 63.0
    return mix((10, 14, 40, 255), (50, 70, 70, 255), t)


def grass(x, y):
    # The garden's lawn with a wavy upper edge.
    crest = 10 + 4 * math.sin(x / 127.0 * math.pi * 3.0)
    if y < crest - 1:
        return (0, 0, 0, 0)
    edge = min(1.0, max(0.0, y - crest + 1))
    shade = 60 + 20 * math.sin(x * 0.7) * math.sin(y * 0.9)
    return (30, shade, 35, 255 * edge)


def tree(x, y):
    # A round crown on a trunk, 64x96.
    if 28 <= x <= 35 and y >= 56:
        return (70, 45, 25, 255)
    d = math.hypot(x - 31.5, y - 32)
    if d <= 30:
        edge = min(1.0, 30 - d)
        g = 90 + 40 * (1 - d / 30)
        return (25, g, 40, 255 * edge)
    return (0, 0, 0, 0)


def arrow(x, y):
    # A left-pointing arrow 48x32, the way back.
    if 14 <= x <= 44 and 11 <= y <= 20:
        return (240, 220, 170, 255)
    if x < 18 and abs(y - 15.5) <= x - 2:
        return (240, 220, 170, 255)
    return (0, 0, 0, 0)


def logo(x, y):
    # The splash emblem 64x64: a golden ring around a flame.
    d = math.hypot(x - 31.5, y - 31.5)
    if 24 <= d <= 29:
        return (230, 180, 70, 255 * min(1.0, min(d - 24, 29 - d) + 0.5))
    fx, fy = (x - 31.5) / 9.0, (y - 36.0) / 16.0
    if fx * fx + fy * fy <= 1.0 and y > 18:
        return (255, 200 - 4 * abs(x - 31.5) * 3, 60, 255)
    return (0, 0, 0, 0)


if __name__ == "__main__":
    os.makedirs(OUT, exist_ok=True)
    write_png("menu_sky.png", 16, 64, sky)
    write_png("menu_hill.png", 128, 48, hill)
    write_png("lantern.png", 32, 48, lantern)
    write_png("lantern_glow.png", 64, 64, glow)
    write_png("star.png", 16, 16, star)
    write_png("button.png", 96, 32, button)
    write_png("black.png", 4, 4, black)
    write_png("garden_sky.png", 16, 64, garden_sky)
    write_png("grass.png", 128, 32, grass)
    write_png("tree.png", 64, 96, tree)
    write_png("arrow.png", 48, 32, arrow)
    write_png("logo.png", 64, 64, logo)
