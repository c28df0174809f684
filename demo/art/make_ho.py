#!/usr/bin/env python3
# Draws the pictures of the demo's hidden-object scene on the shed's workbench: the cluttered bench top,
# the twelve things hidden among the clutter, each as its own picture in the dull colours of the wood and the
# shavings around it (still recognisable by its shape), the clutter that lies over parts of them, the stroke
# that strikes a found name out of the list, and the carved lid puzzle played inside the scene (the carving
# of a candle, its frame, the glow round a chosen piece and the little candle box that opens it), and
# writes them as PNG files into demo/Game/textures. Run it again after changing a picture; its output is
# committed.
import math
import os

from make_art import OUT, mix, write_png

OUTLINE = (28, 20, 14, 255)
NONE = (0, 0, 0, 0)


def segment(px, py, ax, ay, bx, by):
    """The distance of the point from the segment a-b."""
    dx, dy = bx - ax, by - ay
    t = max(0.0, min(1.0, ((px - ax) * dx + (py - ay) * dy) / float(dx * dx + dy * dy or 1)))
    return math.hypot(px - ax - t * dx, py - ay - t * dy)


def stroke(d, width, colour):
    """A stroke of the width around a shape at distance d, with a dark rim; None outside."""
    if d <= width - 1.5:
        return colour
    if d <= width:
        return OUTLINE
    return None


def scatter(n, seed):
    """A deterministic number 0..1 for the integer n."""
    v = (n * 374761393 + seed * 668265263) & 0xFFFFFFFF
    v = ((v ^ (v >> 13)) * 1274126177) & 0xFFFFFFFF
    return (v & 0xFFFF) / 65535.0


def ho_bench(x, y):
    # The bench top 512x384, shown at twice its size: broad planks with their grain, knots and seams, and
    # clutter strewn over it (shavings, nails, screws, specks of paint and sawdust) to hide things in.
    X, Y = 2 * x, 2 * y
    plank = Y // 128
    grain = math.sin(X * 0.03 + plank * 2.1 + math.sin(Y * 0.05 + plank) * 2.0)
    base = 132 + 14 * grain + 10 * math.sin(plank * 1.7)
    colour = (base, base * 0.7, base * 0.42, 255)
    if Y % 128 < 4:
        colour = (60, 40, 24, 255)
    knot = math.hypot(X - (180 + plank * 310) % 1024, Y - plank * 128 - 64)
    if knot < 18:
        colour = mix(colour, (70, 44, 24, 255), max(0.0, 1.0 - knot / 18.0))
    # The clutter: cells of 48 pixels each holding one small thing, or nothing.
    cx, cy = X // 48, Y // 48
    n = cx * 131 + cy * 71
    kind = int(scatter(n, 1) * 7)
    ox = 48 * cx + 8 + 32 * scatter(n, 2)
    oy = 48 * cy + 8 + 32 * scatter(n, 3)
    angle = scatter(n, 4) * math.pi
    ux, uy = math.cos(angle), math.sin(angle)
    if kind == 0:  # a curled shaving
        r = math.hypot(X - ox, Y - oy)
        if 7 <= r <= 11 and math.atan2(Y - oy, X - ox) + math.pi > 1.5:
            return (220, 180, 120, 255) if r < 10 else (150, 110, 60, 255)
    elif kind == 1:  # a nail
        d = segment(X, Y, ox - 12 * ux, oy - 12 * uy, ox + 12 * ux, oy + 12 * uy)
        if d < 2.2:
            return (150, 150, 158, 255) if d < 1.2 else (70, 70, 78, 255)
        if math.hypot(X - ox + 12 * ux, Y - oy + 12 * uy) < 4:
            return (120, 120, 130, 255)
    elif kind == 2:  # a screw head
        r = math.hypot(X - ox, Y - oy)
        if r < 6:
            if abs((X - ox) * uy - (Y - oy) * ux) < 1.2:
                return (60, 60, 66, 255)
            return (175, 170, 150, 255) if r < 5 else (80, 76, 66, 255)
    elif kind == 3:  # a speck of paint
        r = math.hypot((X - ox) * 1.4, Y - oy)
        if r < 7 + 3 * math.sin(math.atan2(Y - oy, X - ox) * 3):
            palette = [(190, 60, 50, 255), (60, 110, 170, 255), (220, 190, 70, 255), (90, 150, 80, 255)]
            return palette[int(scatter(n, 5) * 4) % 4]
    elif kind == 4:  # sawdust
        if scatter(X * 7 + Y * 13, 6) > 0.8 and math.hypot(X - ox, Y - oy) < 18:
            return (225, 195, 140, 255)
    return colour


def ho_hammer(x, y):
    # A hammer 80x40: an iron head on a wooden handle.
    c = stroke(segment(x, y, 14, 9, 14, 31), 8, (120, 124, 132, 255))
    if c:
        return c
    c = stroke(segment(x, y, 20, 20, 76, 20), 4.5, (176, 124, 70, 255))
    return c or NONE


def ho_spoon(x, y):
    # A spoon 72x28: an oval bowl on a thin handle.
    d = math.hypot((x - 16) / 14.0, (y - 14) / 10.0)
    if d <= 1.0:
        return (200, 204, 214, 255) if d < 0.85 else OUTLINE
    c = stroke(segment(x, y, 28, 14, 69, 14), 3.2, (190, 194, 204, 255))
    return c or NONE


def ho_bell(x, y):
    # A brass bell 48x52: a flared dome, its rim and the clapper under it.
    if 18 <= y <= 46:
        half = 8 + (y - 18) * 0.6
        if abs(x - 24) <= half:
            return OUTLINE if abs(x - 24) > half - 1.5 or y > 44 else (222, 180, 60, 255)
    if math.hypot(x - 24, y - 12) <= 6:
        return (222, 180, 60, 255) if math.hypot(x - 24, y - 12) < 4.5 else OUTLINE
    c = stroke(math.hypot(x - 24, y - 48), 4, (150, 110, 40, 255))
    return c or NONE


def ho_feather(x, y):
    # A white feather 36x80 with its quill and vanes.
    t = y / 79.0
    centre = 18 + 6 * math.sin(t * 3.0)
    if segment(x, y, centre, 4, centre, 76) < 1.2:
        return (120, 100, 80, 255)
    width = 12 * math.sin(min(1.0, t * 1.25) * math.pi) if t < 0.8 else 0
    if abs(x - centre) < width:
        barb = (y + abs(x - centre) * 0.8) % 5 < 1
        return (200, 200, 210, 255) if barb else (245, 245, 250, 255)
    if abs(x - centre) < width + 1.5:
        return (120, 120, 130, 255)
    return NONE


def ho_scissors(x, y):
    # Scissors 64x48: two crossed blades and two red finger rings.
    for ring in ((14, 12), (14, 36)):
        r = math.hypot(x - ring[0], y - ring[1])
        if 5 <= r <= 10:
            return (200, 40, 40, 255) if r < 9 else OUTLINE
    for a, b in (((20, 14), (62, 30)), ((20, 34), (62, 18))):
        c = stroke(segment(x, y, a[0], a[1], b[0], b[1]), 3.5, (200, 205, 215, 255))
        if c:
            return c
    return NONE


def ho_cup(x, y):
    # A blue teacup 56x44 with a handle and a saucer.
    if 6 <= x <= 38 and 8 <= y <= 34:
        inside = 8 <= x <= 36 and y <= 32
        return (60, 110, 190, 255) if inside else OUTLINE
    r = math.hypot(x - 40, y - 20)
    if 6 <= r <= 10 and x > 38:
        return (60, 110, 190, 255) if r < 9 else OUTLINE
    if 0 <= x <= 46 and 35 <= y <= 40:
        return (230, 230, 236, 255) if 36 <= y <= 39 and 1 <= x <= 45 else OUTLINE
    return NONE


def ho_pencil(x, y):
    # A yellow pencil 84x20: the painted body, the wooden point and the pink rubber.
    if 6 <= y <= 14:
        if 16 <= x <= 66:
            return OUTLINE if y in (6, 14) else (240, 200, 40, 255) if y != 10 else (210, 170, 30, 255)
        if 4 <= x < 16:
            return OUTLINE if y in (6, 14) or x == 4 else (240, 140, 160, 255)
    if 66 <= x <= 82 and abs(y - 10) <= (82 - x) * 0.28:
        return (40, 40, 40, 255) if x > 77 else (230, 190, 140, 255)
    return NONE


def ho_horseshoe(x, y):
    # An iron horseshoe 52x56: an open ring with its nail holes.
    r = math.hypot((x - 26) / 1.0, (y - 30) / 1.1)
    if 12 <= r <= 22 and not (y > 34 and abs(x - 26) < 10):
        hole = any(math.hypot(x - 26 - 17 * math.cos(a), y - 30 - 19 * math.sin(a)) < 1.8
                   for a in (-2.6, -1.9, -1.2, -0.5, 0.2, 2.9))
        if hole:
            return (30, 30, 34, 255)
        return (110, 112, 120, 255) if 13.5 <= r <= 20.5 else OUTLINE
    return NONE


def ho_apple(x, y):
    # A red apple 44x48 with a stalk and a leaf.
    r = math.hypot((x - 22) / 1.05, y - 28)
    if r <= 17:
        shine = math.hypot(x - 15, y - 21) < 4
        return (250, 200, 200, 255) if shine else (200, 40, 36, 255) if r < 15.5 else OUTLINE
    if segment(x, y, 22, 6, 24, 13) < 1.6:
        return (90, 60, 30, 255)
    if math.hypot((x - 30) / 2.0, y - 8) < 3.2:
        return (70, 150, 60, 255)
    return NONE


def ho_glasses(x, y):
    # Reading glasses 76x32: two round lenses on a thin wire bridge.
    for cx in (18, 56):
        r = math.hypot(x - cx, y - 16)
        if 10.5 <= r <= 13:
            return (40, 40, 46, 255)
        if r < 10.5:
            return (190, 220, 235, 160)
    if segment(x, y, 31, 14, 43, 14) < 1.5 or segment(x, y, 2, 12, 5, 14) < 1.5 or segment(
            x, y, 69, 14, 74, 12) < 1.5:
        return (40, 40, 46, 255)
    return NONE


def ho_bottle(x, y):
    # A green bottle 28x72 with a cork.
    if 10 <= x <= 17 and 0 <= y <= 7:
        return (190, 150, 100, 255)
    neck = 10 <= x <= 17 and 8 <= y <= 24
    body = 3 <= x <= 24 and 24 <= y <= 70 and not (y < 30 and abs(x - 13.5) > 4 + (y - 24) * 1.7)
    if neck or body:
        edge = x in (3, 24, 10, 17) and not body or (body and (x in (3, 24) or y == 70))
        if edge:
            return OUTLINE
        return (150, 230, 160, 200) if 7 <= x <= 9 and y > 30 else (40, 130, 70, 230)
    return NONE


def ho_button(x, y):
    # A big coat button 36x36 with four holes.
    r = math.hypot(x - 18, y - 18)
    if r > 16:
        return NONE
    if r > 14.5:
        return OUTLINE
    for hx, hy in ((13, 13), (23, 13), (13, 23), (23, 23)):
        if math.hypot(x - hx, y - hy) < 2.2:
            return (40, 20, 50, 255)
    return (150, 70, 170, 255) if r < 12 else (120, 50, 140, 255)


# The wood and the shavings that a hidden thing takes its colours from, and the soft dark edge that
# replaces its outline, so that it does not stand out from the bench.
WOOD = (146, 102, 60)
SHAVING = (214, 176, 118)
DULL_EDGE = (82, 56, 34, 255)


def dulled(picture):
    """The picture in the bench's colours: each colour pulled far towards the wood (light ones towards the
    shavings), its outline a dark wood line."""
    def pixel(x, y):
        c = picture(x, y)
        if c[3] == 0:
            return c
        if c[:3] == OUTLINE[:3]:
            return DULL_EDGE
        light = (c[0] + c[1] + c[2]) / 765.0
        towards = mix(WOOD, SHAVING, light)
        return mix(c[:3], towards, 0.62) + (c[3],)
    return pixel


# Each thing's picture, its name and size.
THINGS = [
    ("ho_hammer.png", 80, 40, dulled(ho_hammer)),
    ("ho_spoon.png", 72, 28, dulled(ho_spoon)),
    ("ho_bell.png", 48, 52, dulled(ho_bell)),
    ("ho_feather.png", 36, 80, dulled(ho_feather)),
    ("ho_scissors.png", 64, 48, dulled(ho_scissors)),
    ("ho_cup.png", 56, 44, dulled(ho_cup)),
    ("ho_pencil.png", 84, 20, dulled(ho_pencil)),
    ("ho_horseshoe.png", 52, 56, dulled(ho_horseshoe)),
    ("ho_apple.png", 44, 48, dulled(ho_apple)),
    ("ho_glasses.png", 76, 32, dulled(ho_glasses)),
    ("ho_bottle.png", 28, 72, dulled(ho_bottle)),
    ("ho_button.png", 36, 36, dulled(ho_button)),
]

# Where the things lie on the bench (the map's positions, in the bench's 1024x768 frame), each with the side
# of it that the clutter covers: the clutter drawn over the things lies in heaps on these spots.
HEAPS = [
    (203, 195, 17), (402, 154, 14), (690, 191, 11), (879, 290, 17), (104, 411, 14), (345, 334, 12),
    (580, 286, 18), (786, 455, 12), (244, 553, 10), (478, 466, 16), (622, 525, 14), (890, 540, 8),
]


def decoy_heaps():
    """As many heaps again lying on bare boards all over the bench, so that a heap does not give a thing
    away."""
    heaps = []
    n = 0
    while len(heaps) < 44:
        n += 1
        hx = 20 + 984 * scatter(n, 12)
        hy = 130 + 620 * scatter(n, 13)
        if any(math.hypot(hx - tx, hy - ty) < 60 for tx, ty, _ in HEAPS):
            continue
        heaps.append((hx, hy, 9 + 9 * scatter(n, 14)))
    return heaps


ALL_HEAPS = HEAPS + decoy_heaps()


def ho_clutter(x, y):
    # The clutter over the things, 512x384 shown at twice its size and drawn above them: heaps of curled
    # shavings, sawdust and a few nails, each of the first twelve lying over one side of a thing and the
    # others on bare boards, transparent elsewhere.
    X, Y = 2 * x, 2 * y
    for i, (hx, hy, r) in enumerate(ALL_HEAPS):
        d = math.hypot(X - hx, Y - hy)
        if d > r + 10:
            continue
        n = int(X // 5) * 31 + int(Y // 5) * 17 + i * 7
        if d < r and scatter(n, 8) > 0.4:
            shade = 0.72 + 0.36 * scatter(n, 9)
            return (SHAVING[0] * shade, SHAVING[1] * shade, SHAVING[2] * shade, 225)
        ring = math.hypot(X - hx - 6, Y - hy + 3)
        if 5 <= ring <= 8 and scatter(i, 10) > 0.3:
            return (150, 110, 60, 255)
        if d < r + 10 and scatter(X * 7 + Y * 13, 11) > 0.85:
            return (225, 195, 140, 220)
    return NONE


def ho_strike(x, y):
    # The stroke that strikes a found name out of the list, 64x6: a light chalk line thinning towards its
    # ends, a little uneven along its length. The list lays it over a name at the name's width.
    t = (x + 0.5) / 64.0
    half = 1.6 * min(1.0, 6.0 * min(t, 1.0 - t)) + 0.4 * scatter(x // 3, 7)
    d = abs(y + 0.5 - 3.0)
    if d > half + 0.5:
        return NONE
    a = 255 if d <= half - 0.5 else 255 * (half + 0.5 - d)
    return (246, 234, 206, a)


# ---- the carved lid puzzle ------------------------------------------------------------------------------

RELIEF_W, RELIEF_H = 392, 294


def smooth_edge(d, width=3.0):
    """1 well inside a shape (d < 0 inside), falling to 0 across a bevel of the width at its rim."""
    return max(0.0, min(1.0, 0.5 - d / width))


def star_distance(x, y, cx, cy, r):
    """A rough signed distance to a five-pointed star of the outer radius r."""
    a = math.atan2(y - cy, x - cx)
    spike = 0.55 + 0.45 * abs(math.cos(2.5 * a + math.pi / 2))
    return math.hypot(x - cx, y - cy) - r * spike


def relief_height(x, y):
    """The carving's height: a raised rim, corner rosettes, the moon and stars, and the candle on its dish
    with the flame and the rings of its glow; 0 is the sunken ground. Returns (height, gilded)."""
    h, gilded = 0.0, False
    edge = min(x, y, RELIEF_W - 1 - x, RELIEF_H - 1 - y)
    h = max(h, 0.9 * smooth_edge(abs(edge - 11) - 5))
    for cx, cy in ((30, 30), (RELIEF_W - 31, 30), (30, RELIEF_H - 31), (RELIEF_W - 31, RELIEF_H - 31)):
        r = math.hypot(x - cx, y - cy)
        h = max(h, 0.8 * smooth_edge(r - 10) * (0.6 + 0.4 * math.cos(r * 0.9)))
    moon = max(math.hypot(x - 88, y - 84) - 36, 31 - math.hypot(x - 104, y - 72))
    h = max(h, 0.85 * smooth_edge(moon))
    for cx, cy, r in ((300, 70, 13), (338, 128, 9), (252, 52, 8), (150, 150, 7), (60, 200, 9)):
        d = star_distance(x, y, cx, cy, r)
        if d < 1.5:
            gilded = gilded or d < 0
        h = max(h, 0.8 * smooth_edge(d, 2.0))
    # The glow: two thin rings round the flame.
    for ring in (46, 64):
        h = max(h, 0.35 * smooth_edge(abs(math.hypot(x - 196, (y - 102) * 1.1) - ring) - 2, 2.0))
    # The candle: a rounded column with its wick and the flame above.
    if 176 <= x <= 216 and 124 <= y <= 236:
        u = (x - 196) / 20.0
        h = max(h, 0.9 + 0.35 * math.sqrt(max(0.0, 1.0 - u * u)))
    drip = math.hypot(x - 181, y - 132) - 6
    h = max(h, 1.1 * smooth_edge(drip))
    if segment(x, y, 196, 112, 196, 124) < 2:
        h = max(h, 1.0)
    t = (y - 66) / 46.0
    if 0 <= t <= 1:
        half = 15 * math.sin(math.pi * t) ** 0.7 * (0.35 + 0.65 * t)
        d = abs(x - 196) - half
        if d < 1:
            gilded = gilded or d < 0
        h = max(h, 1.2 * smooth_edge(d, 2.5))
    # The dish under the candle and its ring handle.
    dish = math.hypot((x - 196) / 74.0, (y - 242) / 15.0) - 1.0
    h = max(h, 0.8 * smooth_edge(dish * 14))
    handle = abs(math.hypot(x - 284, y - 234) - 16) - 4
    h = max(h, 0.75 * smooth_edge(handle))
    return h, gilded


def relief_carving(x, y):
    # The carving of a candle burning under the moon and stars, cut in light oak: raised parts catch the
    # light from the top left, the ground lies in shadow, and the flame and the stars are gilded. The lid
    # puzzle cuts it into twelve squares.
    h, gilded = relief_height(x, y)
    ha, _ = relief_height(x - 1.5, y - 1.5)
    hb, _ = relief_height(x + 1.5, y + 1.5)
    light = 1.0 + 1.6 * (ha - hb) + 0.12 * h
    grain = math.sin(y * 0.21 + math.sin(x * 0.031) * 3.0) * 0.5 + 0.5
    wood = (178 + 18 * grain, 128 + 12 * grain, 78 + 8 * grain)
    ground = 0.72 + 0.28 * min(1.0, h)
    colour = (232, 184, 64) if gilded else wood
    return tuple(max(0, min(255, c * light * ground)) for c in colour) + (255,)


def relief_frame(x, y):
    # The dark frame of the lid, 456x358: a bevelled walnut border 32 pixels wide, lit from the top left (its
    # corners mitred), round the sunken ground of dark oak where the puzzle's squares lie, so that nothing
    # shows through between them while they slide.
    w, h = RELIEF_W + 64, RELIEF_H + 64
    edge = min(x, y, w - 1 - x, h - 1 - y)
    if edge >= 32:
        grain = math.sin(y * 0.23 + math.sin(x * 0.027) * 3.0) * 0.5 + 0.5
        return (58 + 8 * grain, 38 + 5 * grain, 22 + 3 * grain, 255)
    if edge < 2 or edge >= 30:
        return OUTLINE
    grain = math.sin((x + y) * 0.15 + math.sin(x * 0.05) * 2.0) * 0.5 + 0.5
    lit = edge in (x, y)
    bevel = 1.25 if lit else 0.8
    if edge < 6 or edge >= 26:
        bevel *= 0.85
    base = (96 + 20 * grain, 58 + 12 * grain, 34 + 6 * grain)
    return tuple(min(255, c * bevel) for c in base) + (255,)


def relief_select(x, y):
    # The glow round a chosen piece, 96x96: a warm golden rim fading inwards, clear in the middle.
    edge = min(x, y, 95 - x, 95 - y)
    if edge > 9:
        return NONE
    a = 255 if edge < 3 else 255 * (1.0 - (edge - 3) / 7.0)
    return (255, 214, 110, a)


def relief_box(x, y):
    # The little candle box on the bench, 64x64: an oak box seen from the front with its carved lid
    # raised a little, a gilded flame on the lid; a click on it opens the lid puzzle.
    if 8 <= x <= 56 and 30 <= y <= 58:
        if x in (8, 56) or y in (30, 58):
            return OUTLINE
        grain = math.sin(y * 0.6 + x * 0.05) * 0.5 + 0.5
        return (150 + 20 * grain, 100 + 14 * grain, 58, 255)
    lid_top = 14 + (x - 4) * 0.12
    if 4 <= x <= 60 and lid_top <= y <= 29:
        if x in (4, 60) or y >= 28 or y < lid_top + 1.5:
            return OUTLINE
        flame = math.hypot((x - 32) / 4.0, (y - 21) / 6.0)
        if flame < 1.0:
            return (240, 190, 70, 255)
        return (186, 136, 84, 255)
    if 28 <= x <= 36 and 40 <= y <= 46:
        return (200, 170, 90, 255)
    return NONE


def relief_box_over(x, y):
    # The candle box under the pointer: the same box a little lighter, its flame brighter.
    r, g, b, a = relief_box(x, y)
    return (min(255, r * 1.2 + 20), min(255, g * 1.2 + 16), min(255, b * 1.15 + 8), a)


if __name__ == "__main__":
    os.makedirs(OUT, exist_ok=True)
    write_png("ho_bench.png", 512, 384, ho_bench)
    write_png("ho_strike.png", 64, 6, ho_strike)
    write_png("ho_clutter.png", 512, 384, ho_clutter)
    for name, width, height, picture in THINGS:
        write_png(name, width, height, picture)
    write_png("relief_carving.png", RELIEF_W, RELIEF_H, relief_carving)
    write_png("relief_frame.png", RELIEF_W + 64, RELIEF_H + 64, relief_frame)
    write_png("relief_select.png", 96, 96, relief_select)
    write_png("relief_box.png", 64, 64, relief_box)
    write_png("relief_box_over.png", 64, 64, relief_box_over)
