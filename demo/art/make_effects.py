#!/usr/bin/env python3
# Writes the demo game's particle effects in the engine's binary effect format (".tovikeffect") into
# demo/Game/effects, and the soft dot they draw with into demo/Game/textures. Run it again after changing an
# effect; its output is committed. The tests read these files too, and they are the seeds of the effect
# file's fuzz target (fuzz/seeds/effect_file).
#
# The format, little-endian: u32 0xFFFF3701, f32 offset start time, f32 x2 GenMap size, string GenMap;
# u32 emitter count; per emitter: string texture, a 108-byte settings block, then the curve parameters
# Size, Gravity, Dump Force (vec2: 28 bytes), Rotation Speed (float: 16 bytes) and Color (colour: 52 bytes),
# each followed by a u32 curve mask and one curve record per set bit. A string is a u32 length and bytes.
import math
import os
import struct
import zlib

HERE = os.path.dirname(os.path.abspath(__file__))
EFFECTS = os.path.join(HERE, "..", "Game", "effects")
# The effect file reader's fuzz target starts from the same files.
SEEDS = os.path.join(HERE, "..", "..", "fuzz", "seeds", "effect_file")
TEXTURES = os.path.join(HERE, "..", "Game", "textures")
TAG = 0xFFFF3701


def string(text):
    data = text.encode("utf-8")
    return struct.pack("<I", len(data)) + data


def spline(points, samples=32):
    """A Catmull-Rom curve record (kind 1) through (x, y) points; its size field is 52 + 8 per point."""
    xs = [p[0] for p in points]
    ys = [p[1] for p in points]
    body = string("") + struct.pack("<I", samples)
    body += struct.pack("<4f", min(xs), max(xs), min(ys), max(ys))
    body += struct.pack("<I", len(points)) + b"".join(struct.pack("<2f", x, y) for x, y in points)
    return struct.pack("<II", 1, 52 + 8 * len(points)) + body


def curve_list(curves):
    mask = 0
    records = b""
    for i, curve in enumerate(curves):
        if curve is not None:
            mask |= 1 << i
            records += curve
    return struct.pack("<I", mask) + records


def vec2_param(value, lo=None, hi=None, use_curve=False, use_random=False, proportional=False, curves=(None, None)):
    lo = lo if lo is not None else value
    hi = hi if hi is not None else value
    raw = struct.pack("<6f", value[0], value[1], lo[0], lo[1], hi[0], hi[1])
    raw += struct.pack("<4B", use_curve, use_random, proportional, 0)
    return raw + curve_list(curves)


def float_param(value, lo=None, hi=None, use_curve=False, use_random=False, curves=(None,)):
    lo = lo if lo is not None else value
    hi = hi if hi is not None else value
    raw = struct.pack("<3f", value, lo, hi) + struct.pack("<4B", use_curve, use_random, 0, 0)
    return raw + curve_list(curves)


def colour_param(value, lo=None, hi=None, use_curve=False, use_random=False, proportional=False,
                 curves=(None, None, None, None)):
    lo = lo if lo is not None else value
    hi = hi if hi is not None else value
    raw = struct.pack("<12f", *value, *lo, *hi) + struct.pack("<4B", use_curve, use_random, proportional, 0)
    return raw + curve_list(curves)


def random_param(value, lo=None, hi=None, use_random=False):
    lo = lo if lo is not None else value
    hi = hi if hi is not None else value
    return struct.pack("<3f2B2x", value, lo, hi, use_random, 0)


def emitter(texture, speed, direction, shape, field, frequency, max_particles, life, duration=0.0,
            start=0.0, direction_type=0, on_edge=False, blend=1, position=(0.0, 0.0), rotation=0.0,
            world_space=False, per_axis=True, size=None, gravity=None, damping=None, spin=None, colour=None):
    block = random_param(*speed) + random_param(*direction)
    block += struct.pack("<3f", position[0], position[1], rotation) + struct.pack("<B3x", world_space)
    block += struct.pack("<4i", blend, direction_type, shape, max_particles)
    block += struct.pack("<3f", frequency, start, duration) + struct.pack("<B3x", on_edge)
    block += struct.pack("<2f", field[0], field[1]) + random_param(*life) + struct.pack("<B3x", per_axis)
    assert len(block) == 108
    return (string(texture) + block + (size or vec2_param((10.0, 10.0))) + (gravity or vec2_param((0.0, 0.0))) +
            (damping or vec2_param((0.0, 0.0))) + (spin or float_param(0.0)) +
            (colour or colour_param((1.0, 1.0, 1.0, 1.0))))


def effect(name, emitters, offset=0.0):
    data = struct.pack("<I3f", TAG, offset, 0.0, 0.0) + string("")
    data += struct.pack("<I", len(emitters)) + b"".join(emitters)
    for folder in (EFFECTS, SEEDS):
        with open(os.path.join(folder, name + ".tovikeffect"), "wb") as f:
            f.write(data)


def write_png(name, size, pixel):
    rows = bytearray()
    for y in range(size):
        rows.append(0)
        for x in range(size):
            rows.extend(bytes(max(0, min(255, int(round(c)))) for c in pixel(x, y)))

    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)

    data = b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", size, size, 8, 6, 0, 0, 0))
    data += chunk(b"IDAT", zlib.compress(bytes(rows), 9)) + chunk(b"IEND", b"")
    with open(os.path.join(TEXTURES, name), "wb") as f:
        f.write(data)


def soft_dot(x, y):
    # White, its alpha falling smoothly from the centre to the rim.
    d = math.hypot(x - 15.5, y - 15.5) / 16.0
    return (255, 255, 255, 255 * max(0.0, 1.0 - d) ** 1.5)


TEXTURE = "particle_dot.png"
# Fade in quickly, hold, fade out: an alpha curve over the particle's life.
FADE = spline([(0.0, 0.0), (0.2, 1.0), (0.7, 1.0), (1.0, 0.0)])


def main():
    os.makedirs(EFFECTS, exist_ok=True)
    os.makedirs(SEEDS, exist_ok=True)
    write_png("particle_dot.png", 32, soft_dot)
    # Fireflies: a few yellow-green sparks drifting slowly over a wide field, without end, each fading in
    # and out; looped in the garden.
    effect("fireflies", [emitter(
        TEXTURE, speed=(8.0, 4.0, 14.0, True), direction=(0.0, 0.0, 6.2831855, True), shape=4,
        field=(400.0, 160.0), frequency=6.0, max_particles=24, life=(4.0, 3.0, 5.0, True), direction_type=2,
        size=vec2_param((10.0, 10.0), (6.0, 6.0), (12.0, 12.0), use_random=True, proportional=True),
        colour=colour_param((1.0, 0.95, 0.4, 1.0), (0.8, 0.9, 0.3, 1.0), (1.0, 1.0, 0.5, 1.0), use_curve=True,
                            use_random=True, proportional=True, curves=(None, None, None, FADE)))])
    # A one-shot burst of sparkles: thirty stars thrown out of a small circle in a tenth of a second,
    # falling under gravity and shrinking; the effect ends when the last one has died.
    shrink = spline([(0.0, 1.0), (1.0, 0.2)])
    effect("sparkle_burst", [emitter(
        TEXTURE, speed=(120.0, 80.0, 180.0, True), direction=(0.0,), shape=2, field=(20.0, 20.0),
        frequency=300.0, max_particles=30, life=(0.8, 0.6, 1.0, True), duration=0.1, direction_type=0,
        on_edge=True, blend=2,
        size=vec2_param((14.0, 14.0), use_curve=True, curves=(shrink, shrink)),
        gravity=vec2_param((0.0, 200.0)), damping=vec2_param((60.0, 60.0)), per_axis=False,
        spin=float_param(2.0, -4.0, 4.0, use_random=True),
        colour=colour_param((1.0, 0.9, 0.5, 1.0), use_curve=True, curves=(None, None, None, FADE)))])
    # A warm glow: large soft dots born at the centre that swell and fade, without end; for the lantern.
    swell = spline([(0.0, 0.6), (1.0, 1.4)])
    effect("glow", [emitter(
        TEXTURE, speed=(0.0,), direction=(0.0,), shape=0, field=(0.0, 0.0), frequency=4.0, max_particles=8,
        life=(1.5,), size=vec2_param((90.0, 90.0), use_curve=True, curves=(swell, swell)),
        colour=colour_param((1.0, 0.8, 0.45, 0.5), use_curve=True, curves=(None, None, None, FADE)))],
        offset=1.5)
    write_garden_ambience()


def write_garden_ambience():
    # The garden's night sky: faint blue-white stars that come and go at random points of a wide band and
    # hardly move, without end; started a few seconds in, so the sky is already full when the garden opens.
    twinkle = spline([(0.0, 0.0), (0.35, 1.0), (0.55, 0.6), (0.75, 1.0), (1.0, 0.0)])
    effect("night_twinkle", [emitter(
        TEXTURE, speed=(2.0, 0.0, 4.0, True), direction=(0.0, 0.0, 6.2831855, True), shape=4,
        field=(760.0, 170.0), frequency=4.0, max_particles=16, life=(3.0, 2.0, 4.0, True), direction_type=2,
        blend=2,
        size=vec2_param((6.0, 6.0), (4.0, 4.0), (9.0, 9.0), use_random=True, proportional=True),
        colour=colour_param((0.85, 0.9, 1.0, 0.9), use_curve=True, curves=(None, None, None, twinkle)))],
        offset=4.0)


if __name__ == "__main__":
    main()
