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
        # One row at a time, each channel rounded and held to 0..255.
        rows.extend([0 if c <= 0 else 255 if c >= 255 else int(round(c))
                     for x in range(width) for c in pixel(x, y)])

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


def arrow_shape(x, y):
    return (14 <= x <= 44 and 11 <= y <= 20) or (x < 18 and abs(y - 15.5) <= x - 2)


def arrow(x, y):
    # A left-pointing arrow 48x32, the way back: cream with a dark brown rim two pixels wide, so that it
    # reads on light boards as well as on dark ones.
    if arrow_shape(x, y):
        return (240, 220, 170, 255)
    if any(arrow_shape(x + dx, y + dy) for dx in range(-2, 3) for dy in range(-2, 3)):
        return (60, 38, 22, 255)
    return (0, 0, 0, 0)


def logo(x, y):
    # The splash picture at the size the splash shows it, the whole 1024x768 scene: in its middle the
    # emblem, a golden ring around a flame, 192 pixels across, on a clear canvas.
    scale = 3.0
    u, v = (x + 0.5 - 512) / scale + 32, (y + 0.5 - 384) / scale + 32  # emblem units, 0..64
    if not (0 <= u < 64 and 0 <= v < 64):
        return (0, 0, 0, 0)
    d = math.hypot(u - 32, v - 32)
    if 24 <= d <= 29:
        return (230, 180, 70, 255 * min(1.0, min(d - 24, 29 - d) * scale + 0.5))
    fx, fy = (u - 32) / 9.0, (v - 36.5) / 16.0
    if fx * fx + fy * fy <= 1.0 and v > 18.5:
        return (255, 200 - 12 * abs(u - 32), 60, 255)
    return (0, 0, 0, 0)


def lantern_cold(x, y):
    # The same lantern gone cold: grey-blue glass, no light inside.
    r, g, b, a = lantern(x, y)
    if (r, g, b) == (255, 220, 90):
        return (95, 110, 130, 255)
    return (r, g, b, a)


def grass_tuft(x, y):
    # A tuft of five tall blades 32x48, rooted at the bottom centre; the waver sways it.
    for i, (root, tip, top) in enumerate(((6, 0, 14), (11, 7, 4), (16, 16, 0), (21, 25, 6), (26, 31, 16))):
        if y < top:
            continue
        t = (y - top) / float(47 - top)
        cx = tip + (root - tip) * t
        half = 0.6 + 1.6 * t
        if abs(x - cx) <= half:
            return (40 + 10 * i, 110 + 18 * t * 4, 45, 255)
    return (0, 0, 0, 0)


def keeper(x, y):
    # The old keeper 48x96: a brown hat, a pale face with a white beard, a green coat, dark boots and a
    # walking stick in his right hand.
    if 6 <= x <= 41 and 12 <= y <= 15:
        return (80, 50, 30, 255)  # hat brim
    if 14 <= x <= 33 and 0 <= y <= 11:
        return (95, 60, 35, 255)  # hat crown
    d = math.hypot(x - 23.5, y - 22)
    if d <= 8:
        if y >= 24:
            return (235, 235, 230, 255)  # beard
        if abs(x - 20) <= 1 and abs(y - 20) <= 1 or abs(x - 27) <= 1 and abs(y - 20) <= 1:
            return (30, 30, 40, 255)  # eyes
        return (230, 190, 160, 255)
    if 23 <= y <= 34 and math.hypot(x - 23.5, y - 26) <= 9 and y >= 26:
        return (235, 235, 230, 255)
    half = 9 + (y - 30) * 0.25
    if 30 <= y <= 80 and abs(x - 23.5) <= half:
        return (45, 95, 55, 255)
    if 80 < y <= 95 and (12 <= x <= 20 or 27 <= x <= 35):
        return (40, 30, 25, 255)
    if 42 <= x <= 44 and 36 <= y <= 95:
        return (120, 85, 50, 255)  # stick
    return (0, 0, 0, 0)


def cat(x, y):
    # A black cat 48x40 sitting in profile, with a curled tail and yellow eyes.
    body = math.hypot((x - 22) / 14.0, (y - 28) / 11.0) <= 1.0
    head = math.hypot(x - 30, y - 12) <= 8
    ears = (24 <= x <= 27 and 2 <= y <= 7 and x - 24 >= (7 - y) * 0.6) or \
           (33 <= x <= 36 and 2 <= y <= 7 and 36 - x >= (7 - y) * 0.6)
    tail = abs(math.hypot(x - 6, y - 26) - 7) <= 1.5 and x <= 8
    if head and (abs(x - 27) <= 1 or abs(x - 33) <= 1) and abs(y - 11) <= 1:
        return (240, 210, 60, 255)
    if body or head or ears or tail:
        return (20, 20, 28, 255)
    return (0, 0, 0, 0)


def wall(x, y):
    # A low stone wall 128x40 of grey blocks in courses.
    course = y // 10
    offset = 8 if course % 2 else 0
    bx = (x + offset) % 16
    if y % 10 == 0 or bx == 0:
        return (60, 60, 65, 255)
    shade = 115 + 12 * math.sin(((x + offset) // 16) * 1.7 + course)
    return (shade, shade, shade + 5, 255)


def bubble(x, y):
    # The backing of a remark or a chat: a dark, slightly see-through plate 64x32 with round corners and
    # a light rim.
    w, h, r = 64, 32, 8
    cx = min(max(x, r), w - 1 - r)
    cy = min(max(y, r), h - 1 - r)
    d = math.hypot(x - cx, y - cy)
    if d > r:
        return (0, 0, 0, 0)
    edge = min(1.0, r - d)
    if d > r - 1.5:
        return (200, 180, 130, 230 * edge)
    return (20, 22, 40, 200 * edge)


def cursor_look(x, y):
    # The "Close Up" cursor 32x32: a magnifying glass, its hot spot at the centre of the lens.
    d = math.hypot(x - 12, y - 12)
    if 8 <= d <= 11:
        return (240, 220, 170, 255)
    if d < 8:
        return (200, 220, 255, 90)
    if abs((x - 12) - (y - 12)) <= 2 and 19 <= x <= 30 and 19 <= y <= 30:
        return (120, 85, 50, 255)
    return (0, 0, 0, 0)


def rusty_key(x, y):
    # A rusty key 64x32 lying on its side: a ring bow on the left, a shank and two bits on the right.
    d = math.hypot(x - 12, y - 16)
    rust = (150 + 30 * math.sin(x * 0.9 + y * 1.3), 80 + 15 * math.sin(x * 1.7), 40, 255)
    if 6 <= d <= 10.5:
        return rust
    if 21 <= x <= 60 and 13 <= y <= 18:
        return rust
    if (44 <= x <= 48 or 53 <= x <= 58) and 18 <= y <= 26:
        return rust
    return (0, 0, 0, 0)


def shed(x, y):
    # A garden shed 200x240: a dark gable roof over a wall of vertical boards; the door is its own picture.
    roof = abs(x - 100) * 0.6
    if y < roof:
        return (0, 0, 0, 0)
    if y < roof + 18:
        return (70, 35, 30, 255)
    plank = x % 20
    shade = 95 + 10 * math.sin((x // 20) * 2.1)
    if plank == 0:
        return (50, 35, 22, 255)
    return (shade, shade * 0.66, shade * 0.4, 255)


def shed_door(x, y):
    # The shed's closed door 64x120: darker boards with a cross brace and an iron lock plate.
    if x in (0, 1, 62, 63) or y in (0, 1, 118, 119):
        return (40, 26, 16, 255)
    if 44 <= x <= 52 and 56 <= y <= 68:
        return (60, 60, 66, 255)
    if abs((x - 2) * 116 / 60.0 - (y - 2)) <= 3:
        return (58, 38, 22, 255)
    shade = 80 + 8 * math.sin((x // 16) * 2.3)
    return (shade, shade * 0.64, shade * 0.4, 255)


def shed_door_open(x, y):
    # The open doorway 64x120: the dark inside of the shed and the door's edge swung in on the left.
    if x <= 7:
        return (70, 46, 28, 255)
    return (14, 12, 18, 255)


def inventory_bar(x, y):
    # The inventory bar 1024x112: a dark, slightly see-through strip with a light rim on its top edge.
    if y < 3:
        return (200, 180, 130, 230)
    return (18, 20, 34, 215)


def slot(x, y):
    # An inventory slot 84x84: a rounded frame around a faint inner plate.
    w, r = 84, 12
    cx = min(max(x, r), w - 1 - r)
    cy = min(max(y, r), w - 1 - r)
    d = math.hypot(x - cx, y - cy)
    if d > r:
        return (0, 0, 0, 0)
    edge = min(1.0, r - d)
    if d > r - 2.5:
        return (200, 180, 130, 255 * edge)
    return (60, 62, 90, 120 * edge)


def item_window(x, y):
    # The new-object window 320x260: a parchment plate with a darker rim, on which a found item is shown.
    w, h, r = 320, 260, 18
    cx = min(max(x, r), w - 1 - r)
    cy = min(max(y, r), h - 1 - r)
    d = math.hypot(x - cx, y - cy)
    if d > r:
        return (0, 0, 0, 0)
    edge = min(1.0, r - d)
    if d > r - 4:
        return (120, 90, 50, 255 * edge)
    grain = 3 * math.sin(x * 0.05 + y * 0.031) + 2 * math.sin(y * 0.17)
    return (225 + grain, 205 + grain, 160 + grain, 255 * edge)


def candle(x, y):
    # A candle 28x64: a wick on top of a cream-coloured stick.
    if 13 <= x <= 14 and 2 <= y <= 9:
        return (30, 25, 20, 255)
    if 6 <= x <= 21 and 10 <= y <= 63:
        shade = 235 - abs(x - 13) * 4
        return (shade, shade * 0.94, shade * 0.8, 255)
    return (0, 0, 0, 0)


def candle_in_lantern(x, y):
    # The candle standing in the lantern's holder 16x68, small enough to stand on the glass's floor inside
    # the frame: a wick on top of a short cream-coloured stick with a drop of wax down its side, in the top
    # 40 rows. The holder shows it centred on its middle, low in the lantern, so the rows below stay clear.
    if 7 <= x <= 8 and 1 <= y <= 6:
        return (30, 25, 20, 255)
    if 3 <= x <= 12 and 7 <= y <= 39:
        if x == 4 and 10 <= y <= 18:
            return (250, 244, 220, 255)
        shade = 235 - abs(x - 7.5) * 5
        return (shade, shade * 0.94, shade * 0.8, 255)
    return (0, 0, 0, 0)


def workbench_clutter(x, y):
    # The clutter on the lit workbench 200x45, shown at twice its size like the room: each pixel is the
    # first drawn one of the four it stands for in the drawing below.
    for dx, dy in ((0, 0), (1, 0), (0, 1), (1, 1)):
        p = workbench_clutter_drawing(2 * x + dx, 2 * y + dy)
        if p[3]:
            return p
    return p


def workbench_clutter_drawing(x, y):
    # The clutter on the lit workbench 400x90, lying on its top (whose front edge is the picture's row 60):
    # curls of shavings, bent nails, offcuts of board and a pot of glue, in the colours of the wood; the
    # vice at the bench's right end (columns 340 to 390) stays clear.
    NONE = (0, 0, 0, 0)
    if 336 <= x <= 394:
        return NONE
    # Two heaps of shavings, pale curls piled up on the top.
    for (hx, hw, hh) in ((126, 30, 18), (248, 26, 14)):
        u, v = (x - hx) / float(hw), (60 - y) / float(hh)
        if 0.0 <= v and u * u + v * v <= 1.0:
            curl = (int(x * 0.7 + y * 1.3) % 5, int(x * 1.1 - y * 0.6) % 4)
            if curl[0] == 0 or curl[1] == 0:
                return (176, 136, 84, 255)
            return (232, 198, 140, 255) if (x + 2 * y) % 7 else (210, 170, 110, 255)
    # Offcuts of board lying flat, one propped against another.
    for (x0, x1, y0, y1, c) in ((30, 92, 48, 60, (150, 108, 62)), (210, 262, 44, 60, (128, 90, 52)),
                                (286, 322, 52, 60, (160, 118, 70))):
        if x0 <= x <= x1 and y0 <= y <= y1:
            edge = y == y0 or x in (x0, x1)
            return (c[0] * 0.7, c[1] * 0.7, c[2] * 0.7, 255) if edge else (c[0], c[1], c[2], 255)
    if 100 <= x <= 112 and 24 + (x - 100) <= y <= 60 - (112 - x) // 3:
        return (118, 82, 46, 255)
    # A pot of glue with its brush.
    if 150 <= x <= 176 and 40 <= y <= 60:
        return (90, 96, 110, 255) if y > 43 else (140, 146, 160, 255)
    if 165 <= x <= 168 and 22 <= y < 40:
        return (110, 78, 44, 255)
    # Nails, some bent, strewn over the top.
    for (nx, ny, bent) in ((122, 56, False), (190, 57, True), (274, 55, False), (310, 47, True), (60, 44, True)):
        if ny - 8 <= y <= ny and abs(x - nx) <= 0 + (1 if y >= ny - 1 else 0):
            return (160, 160, 170, 255)
        if bent and y == ny - 8 and nx <= x <= nx + 4:
            return (150, 150, 160, 255)
    # Curls of pale shavings strewn along the top and over the front edge.
    for (cx, cy, r) in ((20, 56, 7), (70, 58, 6), (128, 54, 8), (186, 58, 6), (240, 60, 7), (300, 58, 6),
                        (44, 62, 5), (150, 64, 5), (264, 63, 6), (322, 62, 4)):
        d = math.hypot(x - cx, (y - cy) * 1.6)
        if r - 2.2 <= d <= r:
            return (226, 190, 130, 255) if (x + y) % 3 else (196, 156, 98, 255)
    return NONE


def matches(x, y):
    # A matchbox 56x36 with two matches sticking out of it.
    if 4 <= x <= 51 and 14 <= y <= 33:
        if y in (14, 33) or x in (4, 51):
            return (90, 40, 20, 255)
        return (200, 60, 40, 255) if 18 <= y <= 29 and 10 <= x <= 45 else (230, 200, 120, 255)
    for base in (18, 30):
        if base <= x <= base + 2 and 2 <= y <= 13:
            return (170, 40, 30, 255) if y <= 5 else (220, 190, 140, 255)
    return (0, 0, 0, 0)


def bench(x, y):
    # A garden bench 140x48: a plank seat on two legs.
    if 0 <= y <= 11:
        grain = 10 if (x // 9 + y // 4) % 2 else 0
        return (120 + grain, 80 + grain, 45, 255)
    if (10 <= x <= 19 or 120 <= x <= 129) and 12 <= y <= 47:
        return (80, 52, 30, 255)
    return (0, 0, 0, 0)


def toolbox(x, y):
    # A closed toolbox 72x44: a red box with a metal handle on its lid.
    if 24 <= x <= 47 and 0 <= y <= 9:
        if y <= 2 or x <= 26 or x >= 45:
            return (150, 150, 160, 255)
        return (0, 0, 0, 0)
    if 2 <= x <= 69 and 10 <= y <= 43:
        if y in (10, 43) or x in (2, 69) or y == 20:
            return (90, 25, 20, 255)
        return (180 - (y - 10), 45, 35, 255)
    return (0, 0, 0, 0)


def toolbox_open(x, y):
    # The toolbox seen from above, 640x480: a wooden frame around a tray in two compartments.
    if x < 24 or x >= 616 or y < 24 or y >= 456:
        shade = 60 + (x + y) % 7
        return (shade + 70, shade, 30, 255)
    if 306 <= x <= 333:
        return (110, 70, 40, 255)
    grain = 12 if ((x // 14) + (y // 40)) % 2 else 0
    light = 1.0 - abs(y - 240) / 480.0
    return (150 * light + grain, 105 * light + grain, 65 * light, 255)


def note(x, y):
    # A folded slip of paper 60x40, lying a little aslant.
    top = 6 + x // 10
    if 2 <= x <= 57 and top <= y <= top + 26:
        if (y - top) in (8, 14, 20) and 8 <= x <= 50:
            return (120, 110, 100, 255)
        return (240, 232, 210, 255)
    return (0, 0, 0, 0)


def note_big(x, y):
    # The note unfolded, 400x300: warm paper with a darker rim (its fold is a strip of its own, note_fold,
    # laid where the writing leaves room).
    if x < 4 or x >= 396 or y < 4 or y >= 296:
        return (150, 130, 100, 255)
    return (245 - y // 30, 236 - y // 30, 212 - y // 30, 255)


def note_fold(x, y):
    # The fold of the note 392x4: a crease of darker paper with a light edge under it.
    return (215, 200, 170, 255) if y < 3 else (250, 242, 222, 255)


def shed_room(x, y):
    # The inside of the shed 512x384, shown at twice its size: dark boards all round, the open doorway on
    # the left with the moonlit garden in it, a shelf on the left wall, an iron hook on the back wall, a
    # workbench on the right and a corner at the bottom left where the dark is deepest.
    X, Y = 2 * x, 2 * y
    # The doorway: moonlight and a strip of lawn, framed by posts.
    if 20 <= X <= 150 and 250 <= Y <= 640:
        if X < 30 or X > 140 or Y < 260:
            return (62, 42, 26, 255)
        if Y > 560:
            return (24, 52, 30, 255)
        t = (Y - 260) / 300.0
        return (30 + 30 * t, 40 + 36 * t, 80 - 10 * t, 255)
    # The shelf: a board on two brackets.
    if 190 <= X <= 440 and 300 <= Y <= 318:
        return (120, 82, 46, 255) if Y > 302 else (150, 108, 64, 255)
    if (214 <= X <= 224 or 406 <= X <= 416) and 318 <= Y <= 352 and (X - 214) % 192 <= Y - 318:
        return (90, 60, 34, 255)
    # The hook: a ring screwed into the wall and its curve below.
    d = math.hypot(X - 640, Y - 230)
    if 9 <= d <= 13:
        return (150, 150, 160, 255)
    hook = math.hypot(X - 640, Y - 282)
    if 14 <= hook <= 19 and (Y >= 282 or X < 640) and not (Y < 282 and X > 640):
        return (140, 140, 150, 255)
    if 636 <= X <= 644 and 243 <= Y <= 282:
        return (140, 140, 150, 255)
    # The workbench: a thick top, a vice at its end and four legs.
    if 560 <= X <= 960 and 470 <= Y <= 500:
        grain = 10 if (X // 23) % 2 else 0
        return (135 + grain, 95 + grain, 55, 255) if Y < 474 else (105 + grain, 72, 40, 255)
    if 900 <= X <= 950 and 440 <= Y <= 470:
        return (90, 90, 100, 255)
    if (580 <= X <= 600 or 920 <= X <= 940 or 650 <= X <= 664 or 850 <= X <= 864) and 500 <= Y <= 690:
        return (80, 54, 30, 255)
    if 580 <= X <= 940 and 600 <= Y <= 612:
        return (92, 62, 36, 255)
    # The floor, its boards running towards the viewer.
    if Y >= 620:
        board = (X + (Y - 620) * (X - 512) // 300) % 64
        shade = 34 if board < 2 else 52 + 6 * math.sin(X * 0.05)
        dark = max(0.0, 1.0 - math.hypot(X - 120, Y - 740) / 260.0)
        return (shade * (1 - 0.8 * dark), shade * 0.7 * (1 - 0.8 * dark), shade * 0.45 * (1 - 0.8 * dark), 255)
    # The walls, darkest in the bottom left corner.
    plank = X % 48
    shade = 48 + 8 * math.sin((X // 48) * 1.9) - Y * 0.02
    if plank < 2:
        shade -= 20
    dark = max(0.0, 1.0 - math.hypot(X - 120, Y - 700) / 300.0)
    shade *= 1.0 - 0.85 * dark
    return (shade, shade * 0.72, shade * 0.5, 255)


def jar_empty(x, y):
    # An empty glass jar 48x64: a tin lid over a clear body that lets the dark show through.
    if 10 <= x <= 37 and 2 <= y <= 9:
        return (150, 150, 160, 255) if y > 3 else (190, 190, 200, 255)
    if 6 <= x <= 41 and 10 <= y <= 61:
        rim = x in (6, 7, 40, 41) or y in (60, 61) or (10 <= y <= 12)
        if rim:
            return (200, 225, 235, 230)
        if 11 <= x <= 14 and 16 <= y <= 50:
            return (235, 245, 255, 170)
        return (150, 190, 210, 70)
    return (0, 0, 0, 0)


def glowing_jar(x, y):
    # The jar 48x64 with three glowworms shining in it: the empty jar's lid and rim over a body lit from
    # within, brightest around the three little lights.
    if 10 <= x <= 37 and 2 <= y <= 9:
        return (150, 150, 160, 255) if y > 3 else (190, 190, 200, 255)
    if 6 <= x <= 41 and 10 <= y <= 61:
        rim = x in (6, 7, 40, 41) or y in (60, 61) or (10 <= y <= 12)
        if rim:
            return (220, 235, 200, 240)
        light = 0.0
        for cx, cy in ((17, 44), (29, 36), (22, 26)):
            d = math.hypot(x - cx, y - cy)
            if d <= 2.5:
                return (255, 255, 200, 255)
            light += max(0.0, 1.0 - d / 16.0)
        light = min(1.0, light)
        return (150 + 100 * light, 190 + 60 * light, 90 + 40 * light, 90 + 150 * light)
    return (0, 0, 0, 0)


def glowworm(x, y):
    # A glowworm 32x32: a small dark body whose tail shines yellow-green inside a soft halo.
    if math.hypot(x - 12, y - 14) <= 3.2:
        return (70, 60, 40, 255)
    d = math.hypot(x - 18, y - 18)
    if d <= 4.0:
        return (240, 255, 150, 255)
    return (200, 255, 120, 200 * max(0.0, 1.0 - d / 15.0) ** 2)


def glowworm_waiting(x, y):
    # The place a glowworm is still awaited in the jar 32x32: the glowworm's shape as a faint grey outline
    # without its light, so that a waiting slot is told apart from one holding a caught glowworm.
    body = math.hypot(x - 12, y - 14)
    tail = math.hypot(x - 18, y - 18)
    if 2.4 <= body <= 3.4 or 3.2 <= tail <= 4.4:
        return (200, 210, 190, 110)
    return (0, 0, 0, 0)


def flowerbed(x, y):
    # The flowerbed on the lawn 180x70: a mound of dark earth under leaves, with pale flowers on top.
    cx, cy = 90, 52
    inside = ((x - cx) / 88.0) ** 2 + ((y - cy) / 20.0) ** 2
    for fx, fy, r, colour in ((30, 26, 6, (230, 220, 240)), (62, 16, 7, (240, 200, 220)),
                              (96, 22, 6, (230, 230, 250)), (126, 14, 7, (250, 220, 200)),
                              (154, 28, 6, (235, 215, 245))):
        d = math.hypot(x - fx, y - fy)
        if d <= 2:
            return (250, 220, 90, 255)
        if d <= r:
            return colour + (255,)
        if abs(x - fx) <= 1 and fy + r < y <= 46:
            return (40, 110, 40, 255)
    for lx, ly in ((22, 40), (48, 34), (80, 38), (112, 32), (140, 38), (166, 42)):
        if ((x - lx) / 12.0) ** 2 + ((y - ly) / 5.0) ** 2 <= 1:
            return (30 + (x % 5) * 4, 100, 35, 255)
    if inside <= 1:
        return (70 - 20 * inside, 50 - 14 * inside, 30, 255)
    return (0, 0, 0, 0)


def flowerbed_close(x, y):
    # The flowerbed seen close, 640x480: dark earth under big leaves and flower heads, in the night's blue.
    for fx, fy, r, colour in ((90, 110, 38, (210, 200, 230)), (250, 70, 44, (225, 185, 205)),
                              (420, 100, 40, (215, 215, 240)), (560, 80, 36, (235, 205, 185)),
                              (330, 200, 30, (220, 200, 235))):
        d = math.hypot(x - fx, y - fy)
        if d <= 9:
            return (235, 205, 80, 255)
        if d <= r:
            petal = 0.85 + 0.15 * math.cos(6 * math.atan2(y - fy, x - fx))
            return tuple(c * petal for c in colour) + (255,)
        if abs(x - fx) <= 3 and fy + r < y <= 330:
            return (30, 90, 35, 255)
    for lx, ly, w, h in ((60, 300, 90, 30), (200, 280, 110, 34), (360, 300, 100, 30), (520, 290, 110, 36),
                         (130, 360, 100, 28), (450, 370, 120, 30)):
        t = ((x - lx) / float(w)) ** 2 + ((y - ly) / float(h)) ** 2
        if t <= 1:
            vein = 20 if abs(y - ly) <= 1 else 0
            return (25 + vein, 85 + vein + 20 * (1 - t), 30, 255)
    if y >= 300:
        grain = 8 if ((x * 7 + y * 13) % 23) < 3 else 0
        return (60 - (y - 300) // 12 + grain, 42 - (y - 300) // 16 + grain, 28, 255)
    t = y / 300.0
    return (18 + 10 * t, 26 + 14 * t, 52 - 6 * t, 255)


def jar_row(x, y):
    # The jar held open under the flowers, 300x110, lying on its side: a glass body with a tin lid on the
    # left, in which the glowworms the player finds sit in a row.
    if 4 <= x <= 22 and 14 <= y <= 95:
        return (150, 150, 160, 255) if x > 7 else (190, 190, 200, 255)
    if 22 < x <= 292 and 8 <= y <= 101:
        edge = y in (8, 9, 100, 101) or x in (291, 292)
        if edge:
            return (200, 225, 235, 230)
        if 18 <= y <= 24 and 40 <= x <= 270:
            return (235, 245, 255, 150)
        return (150, 190, 210, 60)
    return (0, 0, 0, 0)


def shed_light(x, y):
    # The light of the glowworms 256x256: a warm yellow-green halo for the shed's hook, drawn additively.
    d = math.hypot(x - 127.5, y - 127.5) / 128.0
    return (255, 245, 170, 255 * max(0.0, 1.0 - d) ** 1.6)


def spider(x, y):
    # A grey-brown spider 32x32 hanging on its pale thread: a round body with two light eyes, four legs on
    # each side, light enough to be seen in the dark corner.
    if x == 15 and y <= 11:
        return (230, 230, 220, 230)
    if y in (15, 16) and x in (13, 18):
        return (250, 240, 200, 255)
    d = math.hypot(x - 15.5, y - 18)
    if d <= 6.5:
        return (120 - 6 * d, 100 - 6 * d, 80 - 5 * d, 255)
    # Each leg bends up to a knee and down to its foot.
    ax = abs(x - 15.5)
    for k in range(4):
        hip, knee, foot = (5.0, 15.0 + 2 * k), (9.5 + k, 7.0 + 4 * k), (12.5 + k, 13.0 + 5 * k)
        for (x0, y0), (x1, y1) in ((hip, knee), (knee, foot)):
            t = max(0.0, min(1.0, ((ax - x0) * (x1 - x0) + (y - y0) * (y1 - y0)) / ((x1 - x0) ** 2 + (y1 - y0) ** 2)))
            if math.hypot(ax - (x0 + t * (x1 - x0)), y - (y0 + t * (y1 - y0))) < 0.7:
                return (150, 130, 105, 255)
    return (0, 0, 0, 0)


def map_sheet(x, y):
    # The game map 320x240, shown at twice its size: old paper with a darker rim and a faint compass rose.
    if x < 4 or x >= 316 or y < 4 or y >= 236:
        return (110, 80, 45, 255)
    spots = 10 * math.sin(x * 0.13) * math.sin(y * 0.11)
    d = math.hypot(x - 280, y - 200)
    if d < 22 and (abs(x - 280) < 2 or abs(y - 200) < 2):
        return (140, 110, 70, 255)
    return (225 + spots, 205 + spots, 160 + spots, 255)


def map_garden(x, y):
    # The garden on the map 128x96: a round tree beside a lantern post on a patch of lawn.
    if y >= 70 and math.hypot((x - 64) / 60.0, (y - 80) / 16.0) <= 1:
        return (70, 120, 60, 255)
    d = math.hypot(x - 44, y - 38)
    if d <= 24:
        return (40, 110, 50, 255)
    if 40 <= x <= 48 and 60 <= y <= 76:
        return (90, 60, 30, 255)
    if 86 <= x <= 89 and 30 <= y <= 76:
        return (50, 40, 30, 255)
    if 80 <= x <= 95 and 20 <= y <= 32:
        return (230, 190, 80, 255)
    return (0, 0, 0, 0)


def map_shed(x, y):
    # The shed on the map 128x96: a little hut with a gable roof and a door.
    roof = 14 + abs(x - 64) * 0.55
    if 24 <= x <= 104 and roof <= y <= roof + 10:
        return (110, 45, 35, 255)
    if 32 <= x <= 96 and 38 <= y <= 86:
        if 56 <= x <= 72 and 56 <= y <= 86:
            return (60, 36, 20, 255)
        return (150, 105, 60, 255) if x % 10 else (110, 76, 42, 255)
    return (0, 0, 0, 0)


def greyed(picture):
    # The same picture in faded grey, for a place seen on the map but not yet visited.
    def pixel(x, y):
        r, g, b, a = picture(x, y)
        v = (r + g + b) / 3 * 0.6 + 70
        return (v, v, v, a * 0.8)
    return pixel


def padlocked(picture):
    # The picture greyed, with a padlock over it, for a place that cannot be reached yet.
    grey = greyed(picture)

    def pixel(x, y):
        d = math.hypot(x - 64, y - 44)
        if 9 <= d <= 13 and y <= 44:
            return (60, 60, 70, 255)
        if 48 <= x <= 80 and 44 <= y <= 70:
            if 62 <= x <= 66 and 52 <= y <= 62:
                return (20, 20, 20, 255)
            return (170, 140, 60, 255)
        return grey(x, y)
    return pixel


def map_over(x, y):
    # The glow behind a place on the map under the pointer 128x96.
    d = math.hypot((x - 63.5) / 64.0, (y - 47.5) / 48.0)
    return (255, 230, 150, 160 * max(0.0, 1.0 - d) ** 1.5)


def map_here(x, y):
    # "You are here" 32x32: a red pin with a white dot.
    d = math.hypot(x - 16, y - 11)
    if d <= 3:
        return (255, 255, 255, 255)
    if d <= 10 or (abs(x - 16) <= (30 - y) * 0.45 and 11 <= y <= 30):
        return (200, 30, 30, 255)
    return (0, 0, 0, 0)


def map_road(x, y):
    # The road between two places 160x16: a dashed brown line.
    if 5 <= y <= 10 and (x // 12) % 2 == 0:
        return (120, 80, 40, 255)
    return (0, 0, 0, 0)


def map_button(x, y):
    # The HUD's map button 64x64: a folded map in three panels on a dark round plate.
    d = math.hypot(x - 31.5, y - 31.5)
    if d > 31:
        return (0, 0, 0, 0)
    if 12 <= x <= 51 and 16 <= y <= 47:
        panel = (x - 12) // 13
        shade = (230, 210, 160) if panel % 2 == 0 else (200, 180, 130)
        if panel == 1 and 26 <= x <= 30 and 24 <= y <= 28:
            return (200, 30, 30, 255)
        return shade + (255,)
    return (50, 36, 24, 220) if d < 29 else (150, 110, 60, 255)


def cursor_back(x, y):
    # The "Nav Back" cursor 32x32: a broad arrow pointing down, the way out; its hot spot at the tip.
    if 10 <= x <= 21 and 2 <= y <= 16:
        return (240, 220, 170, 255)
    if y >= 16 and abs(x - 15.5) <= (30 - y) * 1.0 and y <= 30:
        return (240, 220, 170, 255)
    return (0, 0, 0, 0)


def cursor_forward(x, y):
    # The "Nav Forward" cursor 32x32: a broad arrow pointing up, the way in; its hot spot at the tip.
    return cursor_back(x, 31 - y)


def hint_button(x, y):
    # The HUD's hint button 64x64: a glowing yellow light bulb on a dark round plate.
    d = math.hypot(x - 31.5, y - 31.5)
    if d > 31:
        return (0, 0, 0, 0)
    bulb = math.hypot(x - 31.5, y - 26.0)
    if bulb <= 13:
        t = bulb / 13.0
        return mix((255, 250, 200, 255), (250, 200, 40, 255), t * t)
    if 24 <= x <= 39 and 36 <= y <= 47:
        return (150, 150, 160, 255) if (y - 36) % 4 != 3 else (90, 90, 100, 255)
    if d < 29:
        halo = max(0.0, 1.0 - (bulb - 13) / 12.0)
        return mix((40, 30, 60, 230), (160, 130, 40, 240), halo * 0.6)
    return (200, 160, 60, 255)


def hint_ring(x, y):
    # The hint's glowing ring 128x128: a soft golden circle with a bright rim, empty in the middle.
    d = math.hypot(x - 63.5, y - 63.5)
    glow = math.exp(-((d - 52.0) / 7.0) ** 2)
    rim = math.exp(-((d - 52.0) / 2.0) ** 2)
    return mix((255, 200, 60), (255, 255, 220), rim) + (255 * min(1.0, glow * 0.9 + rim),)


def hint_meter(x, y):
    # The hint button's recharge bar 64x8: a gold bar with a darker edge.
    if y in (0, 7) or x in (0, 63):
        return (120, 90, 20, 255)
    return (250, 210, 80, 255)


def banner(x, y):
    # The banner on the shed's wall 44x76: a wooden rod across the top, a deep blue cloth with a gold
    # border and a gold lantern on it, cut into a swallow tail at the bottom.
    if y <= 3:
        return (110, 72, 40, 255) if 0 <= x <= 43 else (0, 0, 0, 0)
    if not 3 <= x <= 40:
        return (0, 0, 0, 0)
    notch = 62 + abs(x - 21.5) * 0.6
    if y > notch:
        return (0, 0, 0, 0)
    if x <= 5 or x >= 38 or y <= 6 or y > notch - 3:
        return (210, 170, 60, 255)
    # The lantern: a cap, a glowing body and a foot.
    if 17 <= x <= 26 and 20 <= y <= 22:
        return (210, 170, 60, 255)
    if 16 <= x <= 27 and 23 <= y <= 38:
        if x in (16, 27) or y in (23, 38):
            return (210, 170, 60, 255)
        return (255, 225, 120, 255)
    if 18 <= x <= 25 and 39 <= y <= 41:
        return (210, 170, 60, 255)
    shade = 110 + 14 * math.sin(x * 0.5)
    return (30, 40, shade, 255)


def gate_post(x, y):
    # The gate post 72x170: an upright of dark wood with an arm reaching left at the top, an iron hook
    # under each end of the arm.
    if 60 <= x <= 69:
        return (85, 56, 32, 255) if x not in (60, 69) else (55, 36, 20, 255)
    if 0 <= x < 60 and 2 <= y <= 9:
        return (95, 62, 36, 255) if y not in (2, 9) else (55, 36, 20, 255)
    if (6 <= x <= 9 or 50 <= x <= 53) and 10 <= y <= 13:
        return (70, 70, 76, 255)
    return (0, 0, 0, 0)


def gate_sign(x, y):
    # The gate sign 56x64 that hangs from the post's hooks: two short chains and a pale board with a dark
    # rim and two painted strokes, a lantern and a little house between them.
    if y < 30:
        for x0, x1 in ((3, 10), (52, 45)):
            cx = x0 + (x1 - x0) * y / 30.0
            if abs(x - cx) <= 1 and (y // 3) % 2 == 0:
                return (80, 80, 86, 255)
            if abs(x - cx) <= 0.5:
                return (60, 60, 66, 255)
        return (0, 0, 0, 0)
    if not 2 <= x <= 53 or y > 62:
        return (0, 0, 0, 0)
    if x in (2, 3, 52, 53) or y in (30, 31, 61, 62):
        return (70, 44, 24, 255)
    # A lantern on the left, a house on the right.
    if 12 <= x <= 19 and 38 <= y <= 54 and (x in (12, 19) or y in (38, 54) or y == 46):
        return (60, 36, 20, 255)
    if 34 <= x <= 44 and 46 <= y <= 54 and (x in (34, 44) or y == 54):
        return (60, 36, 20, 255)
    if 34 <= x <= 44 and 38 <= y < 46 and abs(x - 39) == 46 - y:
        return (60, 36, 20, 255)
    grain = 8 if (y // 5) % 2 else 0
    return (200 + grain, 165 + grain, 110, 255)


# ---- the padlock on the toolbox and its minigame ------------------------------------------------------

# The segments a..g of a seven-segment digit, lit for each number.
SEGMENTS = {0: "abcdef", 1: "bc", 2: "abged", 3: "abgcd", 4: "fgbc", 5: "afgcd", 6: "afgedc", 7: "abc",
            8: "abcdefg", 9: "abcdfg"}
# The PADLOCK_CODE the padlock opens with: the three digits chalked on the toolbox's lid.
PADLOCK_CODE = (3, 1, 5)


def segment_digit(digit, x, y, left, top, width, height, thickness):
    """How much of the point (x, y) the digit covers, 0..1, drawn with rounded strokes in the box."""
    right, bottom, middle = left + width, top + height, top + height / 2.0
    strokes = {"a": ((left, top), (right, top)), "b": ((right, top), (right, middle)),
               "c": ((right, middle), (right, bottom)), "d": ((left, bottom), (right, bottom)),
               "e": ((left, middle), (left, bottom)), "f": ((left, top), (left, middle)),
               "g": ((left, middle), (right, middle))}
    best = 0.0
    for name in SEGMENTS[digit]:
        (x0, y0), (x1, y1) = strokes[name]
        dx, dy = x1 - x0, y1 - y0
        t = max(0.0, min(1.0, ((x - x0) * dx + (y - y0) * dy) / float(dx * dx + dy * dy)))
        d = math.hypot(x - (x0 + dx * t), y - (y0 + dy * t))
        best = max(best, min(1.0, max(0.0, thickness / 2.0 - d + 0.5)))
    return best


def toolbox_padlock(x, y):
    # The padlock on the toolbox's front 72x44: a brass body under a steel shackle; the rest is clear.
    d = math.hypot(x - 36, y - 22)
    if 5 <= d <= 8 and y <= 22:
        return (150, 150, 165, 255)
    if 28 <= x <= 44 and 22 <= y <= 38:
        if x in (28, 44) or y in (22, 38):
            return (120, 90, 30, 255)
        if 35 <= x <= 37 and 27 <= y <= 33:
            return (40, 30, 20, 255)
        return (215 - (y - 22) * 3, 175 - (y - 22) * 3, 70, 255)
    return (0, 0, 0, 0)


def toolbox_locked(x, y):
    # The closed toolbox 72x44 with the padlock hanging on its front.
    lock = toolbox_padlock(x, y)
    return lock if lock[3] else toolbox(x, y)


def rounded_box(x, y, left, top, right, bottom, radius):
    # Inside the box with rounded corners.
    cx = min(max(x, left + radius), right - radius)
    cy = min(max(y, top + radius), bottom - radius)
    return math.hypot(x - cx, y - cy) <= radius


def padlock_board(x, y):
    # The padlock minigame's picture 1024x768: the toolbox's red front seen close, its lid above a seam
    # with the code chalked on the lid's left (below the HUD's skip button and below the help line's plate
    # along the top), and the big brass padlock in the middle with three windows for its number wheels.
    if 352 <= x <= 672 and 300 <= y <= 600 and rounded_box(x, y, 352, 300, 672, 600, 34):
        for cx in (422, 512, 602):
            if abs(x - cx) <= 40 and abs(y - 440) <= 56:
                if abs(x - cx) >= 37 or abs(y - 440) >= 53:
                    return (90, 65, 20, 255)
                return (25, 20, 15, 255)
        if math.hypot(x - 512, y - 540) <= 9 or (abs(x - 512) <= 4 and 540 <= y <= 570):
            return (50, 35, 15, 255)
        light = 1.0 - (y - 300) / 420.0 - abs(x - 512) / 900.0
        rim = not rounded_box(x, y, 358, 306, 666, 594, 30)
        base = (120, 90, 30) if rim else (235 * light, 190 * light, 80 * light)
        return base + (255,)
    # The help line's plate reaches down to y 88: the chalk starts well below it, the seam below the chalk.
    if 176 <= y <= 180:
        return (70, 15, 12, 255)
    chalk = segment_digit(PADLOCK_CODE[0], x, y, 96, 104, 36, 56, 7) + \
        segment_digit(PADLOCK_CODE[1], x, y, 160, 104, 36, 56, 7) + \
        segment_digit(PADLOCK_CODE[2], x, y, 224, 104, 36, 56, 7)
    grain = ((x * 7 + y * 13) % 17) / 17.0
    red = (150 - y / 12.0 + grain * 12, 38 + grain * 6, 30, 255)
    if x < 40 or x >= 984 or y >= 728:
        red = (95, 25, 20, 255)
    if chalk > 0:
        return mix(red, (235, 232, 220, 255), min(1.0, chalk) * (0.75 + 0.25 * grain))
    return red


def padlock_shackle(raised):
    # The padlock's steel shackle 240x190, closed (its legs deep in the body) or raised with its right leg
    # free of the body.
    lift = 44 if raised else 0

    def pixel(x, y):
        cy = 110 - lift
        d = math.hypot(x - 120, y - cy)
        steel = None
        if y <= cy and 78 <= d <= 108:
            steel = d
        elif 12 <= x <= 42 and cy < y <= 189:
            steel = 78 + abs(x - 27) * 2
        elif 198 <= x <= 228 and cy < y <= (189 - lift * 2 if raised else 189):
            steel = 78 + abs(x - 213) * 2
        if steel is None:
            return (0, 0, 0, 0)
        shine = 1.0 - abs(steel - 93) / 20.0
        return (120 + 100 * shine, 125 + 100 * shine, 140 + 95 * shine, 255)
    return pixel


def wheel_digit(digit):
    # A number wheel's face 64x96: a brass drum, lit across its middle, with the digit in dark paint and
    # the rims of the next and the last digit above and below.
    def pixel(x, y):
        shade = math.cos((y - 47.5) / 50.0 * math.pi / 2.0)
        drum = (200 * shade + 30, 170 * shade + 20, 90 * shade, 255)
        if y % 32 == 0 or x in (0, 63):
            return (80, 60, 20, 255)
        ink = segment_digit(digit, x, y, 20, 26, 24, 44, 7)
        return mix(drum, (30, 20, 10, 255), ink)
    return pixel


# The minigame's skip button (its plate, the text's room left of the arrows, and its charge bar below), as
# the HUDs' maps lay it out: room for "Überspringen" beside the arrows.
MG_SKIP_W, MG_SKIP_H = 160, 40


def mg_skip(x, y):
    # A dark plate with a bright rim and a double arrow on its right.
    w, h = MG_SKIP_W, MG_SKIP_H
    if not rounded_box(x, y, 0, 0, w - 1, h - 1, 10):
        return (0, 0, 0, 0)
    if not rounded_box(x, y, 2, 2, w - 3, h - 3, 8):
        return (220, 190, 110, 255)
    for tip in (w - 16, w - 8):
        if 0 <= tip - x <= 10 - abs(y - (h - 1) / 2.0) * 0.9:
            return (230, 200, 120, 255)
    return (45, 35, 60, 235)


def mg_skip_meter(x, y):
    # The skip button's charge bar, as wide as the button and 8 high: a silver bar with a darker edge.
    if y in (0, 7) or x in (0, MG_SKIP_W - 1):
        return (90, 90, 110, 255)
    return (200, 205, 225, 255)


def padlock_art():
    write_png("toolbox_locked.png", 72, 44, toolbox_locked)
    write_png("padlock_board.png", 1024, 768, padlock_board)
    write_png("padlock_shackle.png", 240, 190, padlock_shackle(False))
    write_png("padlock_shackle_open.png", 240, 190, padlock_shackle(True))
    for digit in range(1, 7):
        write_png("wheel_%d.png" % digit, 64, 96, wheel_digit(digit))
    write_png("mg_skip.png", MG_SKIP_W, MG_SKIP_H, mg_skip)
    write_png("mg_skip_meter.png", MG_SKIP_W, 8, mg_skip_meter)


# ---- the glimmering, the first-entry highlight and the hint tutorial ----


def glint(x, y):
    # The glimmer of a usable object 64x64: a white four-pointed sparkle with a soft golden halo.
    dx, dy = x - 31.5, y - 31.5
    d = math.hypot(dx, dy)
    halo = math.exp(-((d / 14.0) ** 2))
    rays = max(math.exp(-abs(dx) / 1.6) * max(0.0, 1.0 - abs(dy) / 30.0),
               math.exp(-abs(dy) / 1.6) * max(0.0, 1.0 - abs(dx) / 30.0))
    core = math.exp(-((d / 4.0) ** 2))
    a = min(1.0, halo * 0.55 + rays + core)
    return mix((255, 215, 110), (255, 255, 240), min(1.0, rays + core)) + (255 * a,)


def spot(x, y):
    # The highlight's spot 128x128: black all round, a round clear hole in the middle with a soft edge.
    # The highlight stretches the outer strip over the screen and shows the middle part around its target.
    d = math.hypot(x - 63.5, y - 63.5) / 64.0
    t = min(1.0, max(0.0, (d - 0.55) / 0.22))
    return (0, 0, 0, 255 * t * t * (3 - 2 * t))


def tutorial_plate(x, y):
    # The plate of the hint tutorial 400x124: a dark blue rounded box with a gold edge.
    r = 14
    cx = min(max(x, r), 399 - r)
    cy = min(max(y, r), 123 - r)
    d = math.hypot(x - cx, y - cy)
    if d > r:
        return (0, 0, 0, 0)
    if d > r - 3:
        return (220, 180, 70, 255)
    return (25, 28, 55, 235)


def tutorial_arrow(x, y):
    # The tutorial's arrow 48x48, pointing up and to the right (towards the hint button): a gold shaft and
    # head along the diagonal.
    u = (x - (47 - y)) / math.sqrt(2.0)  # across the diagonal
    v = (x + (47 - y)) / math.sqrt(2.0)  # along it, 0 at the bottom left corner
    length = 47 * math.sqrt(2.0)
    head = length - v
    if 0 <= head <= 20 and abs(u) <= head * 0.7:
        return (240, 200, 80, 255)
    if 6 <= v <= length - 20 and abs(u) <= 3.5:
        return (240, 200, 80, 255)
    return (0, 0, 0, 0)


# ---- the dialogs and the achievements ----------------------------------------------------------------------


def rounded_plate(w, h, r, rim, fill, rim_width=3):
    """A rounded plate of w x h with a rim; returns pixel(x, y)."""
    def pixel(x, y):
        cx = min(max(x, r), w - 1 - r)
        cy = min(max(y, r), h - 1 - r)
        d = math.hypot(x - cx, y - cy)
        if d > r:
            return (0, 0, 0, 0)
        edge = min(1.0, r - d)
        if d > r - rim_width:
            return rim[:3] + (rim[3] * edge,)
        return fill[:3] + (fill[3] * edge,)
    return pixel


def dialog_box(x, y):
    # A dialog's plate 250x140 (drawn larger): night blue with a gold rim, faintly lighter at the top. It is
    # opaque, so a dialog opened over another hides the captions of the one below.
    base = rounded_plate(250, 140, 14, (200, 170, 100, 255), (24, 28, 52, 255))(x, y)
    if base[3] == 0 or base[0] > 100:
        return base
    t = y / 139.0
    return mix((40, 46, 80), (20, 22, 42), t) + (base[3],)


def toggle_off(x, y):
    # A choice not taken, 96x28: a dark plate with a thin grey rim.
    return rounded_plate(96, 28, 10, (150, 150, 160, 255), (30, 32, 50, 200), 2)(x, y)


def toggle_on(x, y):
    # The choice taken, 96x28: a warm gold plate.
    return rounded_plate(96, 28, 10, (255, 230, 160, 255), (190, 140, 50, 235), 2)(x, y)


def volume_track(x, y):
    # A volume bar's groove 128x16: a dark rounded line.
    return rounded_plate(128, 16, 7, (150, 130, 90, 255), (15, 15, 25, 230), 2)(x, y)


def volume_knob(x, y):
    # Its knob 24x24: a gold disc with a light centre.
    d = math.hypot(x - 11.5, y - 11.5)
    if d > 11:
        return (0, 0, 0, 0)
    edge = min(1.0, 11 - d)
    return mix((255, 240, 190), (200, 150, 50), d / 11) + (255 * edge,)


def volume_sign(plus):
    # The arrows at the bar's ends 32x32: a round button with a minus or a plus.
    def pixel(x, y):
        d = math.hypot(x - 15.5, y - 15.5)
        if d > 15:
            return (0, 0, 0, 0)
        edge = min(1.0, 15 - d)
        bar = abs(y - 15.5) < 2.5 and abs(x - 15.5) < 9
        if plus:
            bar = bar or (abs(x - 15.5) < 2.5 and abs(y - 15.5) < 9)
        if bar:
            return (255, 235, 180, 255 * edge)
        if d > 13:
            return (200, 170, 100, 255 * edge)
        return (40, 46, 80, 235 * edge)
    return pixel


def ach_door(x, y):
    # The shed-door achievement 64x64: an open brown door on a dark disc, a gold star above it.
    d = math.hypot(x - 31.5, y - 31.5)
    if d > 31:
        return (0, 0, 0, 0)
    star_d = math.hypot(x - 44, y - 16)
    angle = math.atan2(y - 16, x - 44)
    if star_d < 5 + 3 * math.cos(5 * angle):
        return (255, 215, 90, 255)
    if 18 <= x <= 34 and 22 <= y <= 52:
        if x <= 20 or y <= 24:
            return (90, 60, 30, 255)
        return (10, 10, 16, 255)
    if 34 < x <= 40 and 24 + (x - 34) * 0.5 <= y <= 52 - (x - 34) * 0.5:
        return (150, 100, 50, 255)
    if d > 29:
        return (200, 170, 100, 255 * min(1.0, 31 - d))
    return (36, 42, 74, 255)


def ach_glowworms(x, y):
    # The glowworm achievement 64x64: three green-gold lights on a dark disc.
    d = math.hypot(x - 31.5, y - 31.5)
    if d > 31:
        return (0, 0, 0, 0)
    light = 0.0
    for (lx, ly) in ((22, 24), (42, 28), (30, 42)):
        light = max(light, 1.0 - math.hypot(x - lx, y - ly) / 9.0)
    if d > 29:
        return (200, 170, 100, 255 * min(1.0, 31 - d))
    if light > 0:
        return mix((36, 42, 74), (230, 255, 120), min(1.0, light * 1.6)) + (255,)
    return (36, 42, 74, 255)


def ach_lantern(x, y):
    # The ending's achievement 64x64: a lit lantern with its warm halo on a dark disc.
    d = math.hypot(x - 31.5, y - 31.5)
    if d > 31:
        return (0, 0, 0, 0)
    if d > 29:
        return (200, 170, 100, 255 * min(1.0, 31 - d))
    if 26 <= x <= 37 and 12 <= y <= 16:
        return (60, 50, 40, 255)
    if 22 <= x <= 41 and 16 <= y <= 46:
        if x <= 24 or x >= 39 or y <= 18 or y >= 44:
            return (70, 58, 44, 255)
        flame = math.hypot((x - 31.5) * 1.6, y - 32)
        if flame < 6:
            return mix((255, 250, 200), (255, 170, 60), flame / 6.0) + (255,)
        return (250, 200, 110, 255)
    halo = max(0.0, 1.0 - math.hypot(x - 31.5, y - 31) / 26.0)
    return mix((36, 42, 74), (255, 200, 110), halo * 0.8) + (255,)


def ach_locked(x, y):
    # An achievement not yet earned 64x64: a grey padlock on a dark disc.
    d = math.hypot(x - 31.5, y - 31.5)
    if d > 31:
        return (0, 0, 0, 0)
    if d > 29:
        return (120, 120, 130, 255 * min(1.0, 31 - d))
    if 20 <= x <= 43 and 30 <= y <= 48:
        if math.hypot(x - 31.5, y - 37) < 3 or (30 <= x <= 33 and 37 <= y <= 43):
            return (40, 40, 50, 255)
        return (150, 150, 160, 255)
    ring = math.hypot(x - 31.5, y - 30)
    if y < 31 and 7 <= ring <= 11:
        return (150, 150, 160, 255)
    return (36, 38, 50, 255)


def ach_banner(x, y):
    # The plate an earned achievement is announced on 200x50 (drawn larger): dark, with a gold rim.
    return rounded_plate(200, 50, 12, (255, 210, 100, 255), (20, 22, 40, 235), 3)(x, y)


def write_dialog_art():
    write_png("dialog_box.png", 250, 140, dialog_box)
    write_png("toggle_off.png", 96, 28, toggle_off)
    write_png("toggle_on.png", 96, 28, toggle_on)
    write_png("volume_track.png", 128, 16, volume_track)
    write_png("volume_knob.png", 24, 24, volume_knob)
    write_png("volume_down.png", 32, 32, volume_sign(False))
    write_png("volume_up.png", 32, 32, volume_sign(True))
    write_png("ach_door.png", 64, 64, ach_door)
    write_png("ach_glowworms.png", 64, 64, ach_glowworms)
    write_png("ach_lantern.png", 64, 64, ach_lantern)
    write_png("ach_locked.png", 64, 64, ach_locked)
    write_png("ach_banner.png", 200, 50, ach_banner)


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
    write_png("logo.png", 1024, 768, logo)
    write_png("lantern_cold.png", 32, 48, lantern_cold)
    write_png("grass_tuft.png", 32, 48, grass_tuft)
    write_png("keeper.png", 48, 96, keeper)
    write_png("cat.png", 48, 40, cat)
    write_png("wall.png", 128, 40, wall)
    write_png("bubble.png", 64, 32, bubble)
    write_png("cursor_look.png", 32, 32, cursor_look)
    write_png("rusty_key.png", 64, 32, rusty_key)
    write_png("shed.png", 200, 240, shed)
    write_png("shed_door.png", 64, 120, shed_door)
    write_png("shed_door_open.png", 64, 120, shed_door_open)
    write_png("inventory_bar.png", 1024, 112, inventory_bar)
    write_png("slot.png", 84, 84, slot)
    write_png("item_window.png", 320, 260, item_window)
    write_png("candle.png", 28, 64, candle)
    write_png("candle_in_lantern.png", 16, 68, candle_in_lantern)
    write_png("workbench_clutter.png", 200, 45, workbench_clutter)
    write_png("matches.png", 56, 36, matches)
    write_png("bench.png", 140, 48, bench)
    write_png("toolbox.png", 72, 44, toolbox)
    write_png("toolbox_open.png", 640, 480, toolbox_open)
    write_png("note.png", 60, 40, note)
    write_png("note_big.png", 400, 300, note_big)
    write_png("note_fold.png", 392, 4, note_fold)
    write_png("shed_room.png", 512, 384, shed_room)
    write_png("jar_empty.png", 48, 64, jar_empty)
    write_png("jar_glowing.png", 48, 64, glowing_jar)
    write_png("glowworm.png", 32, 32, glowworm)
    write_png("glowworm_waiting.png", 32, 32, glowworm_waiting)
    write_png("flowerbed.png", 180, 70, flowerbed)
    write_png("flowerbed_close.png", 640, 480, flowerbed_close)
    write_png("jar_row.png", 300, 110, jar_row)
    write_png("shed_light.png", 256, 256, shed_light)
    write_png("spider.png", 32, 32, spider)
    write_png("map_sheet.png", 320, 240, map_sheet)
    write_png("map_garden.png", 128, 96, map_garden)
    write_png("map_garden_grey.png", 128, 96, greyed(map_garden))
    write_png("map_shed.png", 128, 96, map_shed)
    write_png("map_shed_grey.png", 128, 96, greyed(map_shed))
    write_png("map_shed_locked.png", 128, 96, padlocked(map_shed))
    write_png("map_over.png", 128, 96, map_over)
    write_png("map_here.png", 32, 32, map_here)
    write_png("map_road.png", 160, 16, map_road)
    write_png("map_button.png", 64, 64, map_button)
    write_png("cursor_back.png", 32, 32, cursor_back)
    write_png("cursor_forward.png", 32, 32, cursor_forward)
    write_png("hint_button.png", 64, 64, hint_button)
    write_png("hint_ring.png", 128, 128, hint_ring)
    write_png("hint_meter.png", 64, 8, hint_meter)
    write_png("banner.png", 44, 76, banner)
    write_png("gate_post.png", 72, 170, gate_post)
    write_png("gate_sign.png", 56, 64, gate_sign)
    padlock_art()
    write_png("glint.png", 64, 64, glint)
    write_png("spot.png", 128, 128, spot)
    write_png("tutorial_plate.png", 400, 124, tutorial_plate)
    write_png("tutorial_arrow.png", 48, 48, tutorial_arrow)
    # The dialogs' and the achievements' pictures.
    write_dialog_art()


# ---- the diary ----------------------------------------------------------------------------------------------


def diary_dim(x, y):
    # The veil behind the open diary 4x4: black, two thirds opaque.
    return (0, 0, 0, 170)


def diary_book(x, y):
    # The open diary 800x600: a dark leather cover with rounded corners, two cream pages with faint lines
    # and a shaded fold between them.
    cx, cy = min(x, 799 - x), min(y, 599 - y)
    if cx < 24 and cy < 24 and math.hypot(24 - cx, 24 - cy) > 24:
        return (0, 0, 0, 0)
    if cx < 18 or cy < 18:
        return (92, 52, 30, 255) if (x + y) % 7 else (80, 44, 26, 255)
    fold = abs(x - 399.5)
    paper = mix((250, 240, 215, 255), (205, 185, 150, 255), max(0.0, 1.0 - fold / 40.0) ** 2)
    if fold < 2:
        return (120, 90, 60, 255)
    if 90 <= y <= 540 and (y - 90) % 32 == 0 and 40 < fold < 360:
        return mix(paper, (170, 180, 210, 255), 0.45)
    return paper


def diary_button(x, y):
    # The HUD's diary button 64x64: a brown book with a gold clasp on a dark round plate.
    d = math.hypot(x - 31.5, y - 31.5)
    if d > 31:
        return (0, 0, 0, 0)
    if 16 <= x <= 47 and 12 <= y <= 51:
        if x <= 19:
            return (70, 38, 20, 255)
        if 44 <= x and 28 <= y <= 35:
            return (240, 200, 80, 255)
        if y >= 48:
            return (245, 235, 210, 255)
        return (130, 70, 35, 255) if (x + y) % 9 else (115, 60, 30, 255)
    if d < 29:
        return (40, 30, 60, 230)
    return (200, 160, 60, 255)


def diary_new(x, y):
    # The diary button's star 24x24: five golden points, shining while something new waits in the diary.
    dx, dy = x - 11.5, y - 11.5
    r = math.hypot(dx, dy)
    a = math.atan2(dy, dx) + math.pi / 2
    edge = 5.0 + 6.5 * (0.5 + 0.5 * math.cos(5 * a))
    if r > edge:
        return (0, 0, 0, 0)
    return mix((255, 250, 210, 255), (240, 170, 30, 255), r / 11.5)


def diary_mark(x, y):
    # A bookmark 80x56 sticking out of the diary's edge: a red ribbon with a notched end.
    notch = abs(y - 27.5) * 0.4
    if x > 79 - 10 + notch:
        return (0, 0, 0, 0)
    shade = 1.0 - 0.25 * abs(y - 27.5) / 27.5
    return (170 * shade, 40 * shade, 40 * shade, 255)


def diary_arrow(x, y):
    # The diary's page arrow 64x40: a brown arrow pointing to the next page.
    if 4 <= x <= 36 and 14 <= y <= 25:
        return (110, 70, 40, 255)
    if 36 <= x <= 60 and abs(y - 19.5) <= (60 - x) * 0.8:
        return (110, 70, 40, 255)
    return (0, 0, 0, 0)


def diary_box(x, y):
    # An objective still open 24x24: an empty ink box.
    if 3 <= x <= 20 and 3 <= y <= 20 and (x in (3, 4, 19, 20) or y in (3, 4, 19, 20)):
        return (70, 50, 35, 255)
    return (0, 0, 0, 0)


def diary_tick(x, y):
    # An objective done 24x24: the ink box with a green tick.
    box = diary_box(x, y)
    down = abs((y - 13) - (x - 5)) <= 1.5 and 5 <= x <= 10
    up = abs((y - 18) + (x - 10) * 1.3) <= 1.8 and 10 <= x <= 22
    if down or up:
        return (40, 140, 50, 255)
    return box


def almanac_cover(x, y):
    # The keeper's almanac's cover 200x280: dark green cloth with a gold frame.
    if x in (12, 13, 186, 187) and 12 <= y <= 267 or y in (12, 13, 266, 267) and 12 <= x <= 187:
        return (220, 180, 80, 255)
    return (30, 80, 50, 255) if (x * 3 + y) % 11 else (26, 70, 44, 255)


def almanac_page(x, y):
    # A page of the almanac 200x280: cream paper, darker towards its edge.
    edge = min(x, 199 - x, y, 279 - y)
    return mix((215, 195, 160, 255), (248, 238, 212, 255), min(1.0, edge / 12.0))


def draw_diary():
    write_png("almanac_cover.png", 200, 280, almanac_cover)
    write_png("almanac_page.png", 200, 280, almanac_page)
    write_png("diary_dim.png", 4, 4, diary_dim)
    write_png("diary_book.png", 800, 600, diary_book)
    write_png("diary_button.png", 64, 64, diary_button)
    write_png("diary_new.png", 24, 24, diary_new)
    write_png("diary_mark.png", 80, 56, diary_mark)
    write_png("diary_arrow.png", 64, 40, diary_arrow)
    write_png("diary_arrow_back.png", 64, 40, lambda x, y: diary_arrow(63 - x, y))
    write_png("diary_box.png", 24, 24, diary_box)
    write_png("diary_tick.png", 24, 24, diary_tick)


if __name__ == "__main__":
    draw_diary()


# ---- the strategy guide's pictures --------------------------------------------------------------------------


def guide_picture(sprites):
    """A step's picture 320x240 for a pixel function: a night garden with the story's things drawn on it,
    each (function, width, height, left, top, scale), blended over the ground by their alpha."""

    def pixel(x, y):
        if y < 150:
            colour = mix((20, 24, 70, 255), (60, 50, 110, 255), y / 150.0)
        else:
            colour = mix((30, 60, 35, 255), (20, 40, 25, 255), (y - 150) / 90.0)
        if x < 4 or y < 4 or x > 315 or y > 235:
            return (240, 220, 170, 255)
        for sprite, width, height, left, top, scale in sprites:
            sx, sy = int((x - left) / scale), int((y - top) / scale)
            if 0 <= sx < width and 0 <= sy < height:
                r, g, b, a = sprite(sx, sy)
                colour = mix(colour, (r, g, b, 255), a / 255.0)
        return colour

    return pixel


GUIDE_PICTURES = {
    "GUIDE_KEY": [(shed_door, 64, 120, 200, 30, 1.5), (rusty_key, 64, 32, 40, 160, 1.5)],
    "GUIDE_TOOLBOX": [(toolbox, 72, 44, 20, 150, 2.0), (matches, 56, 36, 180, 60, 1.6), (note, 60, 40, 190, 150, 1.6)],
    "GUIDE_JAR": [(flowerbed, 180, 70, 10, 150, 1.0), (glowworm, 32, 32, 60, 110, 1.5), (glowing_jar, 48, 64, 220, 60, 2.0)],
    "GUIDE_LANTERN": [(candle, 28, 64, 50, 70, 2.0), (glow, 64, 64, 150, 20, 2.5), (lantern, 32, 48, 182, 52, 2.5)],
}


def draw_guide():
    for name, sprites in GUIDE_PICTURES.items():
        picture = guide_picture(sprites)
        write_png(name + "_thumb.png", 320, 240, picture)
        write_png(name + ".png", 640, 480, lambda x, y, picture=picture: picture(x // 2, y // 2))


if __name__ == "__main__":
    draw_guide()
