# The beams collection on the demo's "Puzzles" page (used by make_puzzles.py): its map
# (demo/Game/maps/puzzles_gears.zullmap), one board a game, each in its own holder that the page's switcher
# shows on the way in, and the boards' pictures. Both boards are solvable from any start: each piece turns
# one way only and comes round to its solved place within one full turn.
#
# Adding a game: one entry in GAMES (its name and the text key of its name; the help line's key is the
# name's with "_HELP") and its board function in BOARDS.
import math

import puzzles_kit
from puzzles_kit import back_to_the_page, game_props, hint_remark, square

NAME = "Gears"
TITLE = "PUZZLES_GEARS"
INDEX = 7
KEYS = puzzles_kit.Keys(7070)
NODE = "7000:1:1:0:0:0:0:0:0:55:20"
MAP = "puzzles_gears.zullmap"

GAMES = puzzles_kit.games(KEYS, [
    ("Lantern", "PUZZLE_LANTERN"),
    ("Rings", "PUZZLE_RINGS"),
])

obj = panel = None  # the page script's builders, set by write_map


def pic(name):
    return "bms_%s.png" % name


# ---- the lantern: three bands of a paper lantern, each turned a state a click ------------------------

# The bands from the top: their states a full turn and where they stand.
LANTERN_BANDS = [("Top", 4, 210), ("Middle", 6, 384), ("Bottom", 4, 558)]
BAND_SIZE = 160


def lantern_board(gi, game, k):
    body = ""
    for i, (name, states, y) in enumerate(LANTERN_BANDS):
        body += obj(name, "CLanternPart", k(20 + i),
                    square(512, y, BAND_SIZE) + [("Texture Name", pic("band_%d" % states)), ("Alpha Blend Mode", 1),
                                                 ("States count", states), ("Rotate speed", 270)])
    return obj(game["name"], "CLanternMinigame", game["game"],
               game_props(game, [("Texture Name", pic("lantern"))]),
               body + hint_remark(obj, k, game["help"]) + back_to_the_page(obj, k, KEYS))


# ---- concentric rings: the fish on the old well's lid --------------------------------------------------

# The rings from the outmost in: their name, the game's command, diameter, steps and direction. A click on a
# ring's band (above the next ring in) calls its command.
RINGS = [("Outmost", "RotateOutmost", 460, 8, True), ("Outer", "RotateOuter", 350, 6, False),
         ("Inner", "RotateInner", 240, 6, True), ("Inmost", "RotateInmost", 130, 4, False)]
RINGS_CENTRE = (512, 390)


def rings_board(gi, game, k):
    body = ""
    fields = []
    for i, (name, command, size, steps, clockwise) in enumerate(RINGS):
        n = 30 + i * 4
        call = obj("OnClick", "CHierarchyObject", k(n + 1), [],
                   obj("Call", "CCallFunctionAction", k(n + 2), [("Object", game["game"]), ("Function", command)]))
        body += obj(name, "CPanel", k(n),
                    square(RINGS_CENTRE[0], RINGS_CENTRE[1], size) + [("Texture Name", pic("ring_%d" % i)),
                                                                      ("Alpha Blend Mode", 1)], call)
        fields += [("%s Ring.%s Ring" % (name, name), k(n)), ("%s Ring.Rotates clockwise" % name, int(clockwise)),
                   ("%s Ring.Possible steps" % name, steps)]
    return obj(game["name"], "CFishMinigame", game["game"],
               game_props(game, [("Texture Name", pic("well"))] + fields + [("Rotation speed", 0.6)]),
               body + hint_remark(obj, k, game["help"]) + back_to_the_page(obj, k, KEYS))


BOARDS = [lantern_board, rings_board]


def write_map(obj_, key, label, panel_, write_map_file, fade_curtain, page_node):
    global obj, panel
    obj, panel = obj_, panel_
    puzzles_kit.write_collection_map(
        __import__(__name__), BOARDS, obj, write_map_file, fade_curtain, page_node,
        """The beams, gears and rotating parts collection of the "Puzzles" page, one board each, every one in
     its own holder, hidden until the page's switcher shows it and starts its game on the way in: the paper
     lantern whose three painted bands are set askew, each turned a state on by a click until every band's
     red mark points up (lantern), and the fish carved on the old well's lid in four rings, each turned a
     step its own way by a click on it until the fish is whole (concentric rings). Each piece comes round
     to its place within one full turn, so every board is solvable from its start. A game once finished
     (solved or skipped), and the arrow in the bottom left corner at any time, lead back to the page.
     Written by demo/art/make_puzzles.py.""")


# ---- pictures ----------------------------------------------------------------------------------------

NONE = (0, 0, 0, 0)
PAPER = (230, 120, 60, 255)
PAPER_DARK = (170, 70, 40, 255)
GOLD = (240, 200, 90, 255)
STONE = (120, 116, 108, 255)
STONE_DARK = (80, 76, 70, 255)


def lantern_picture(x, y):
    # A paper lantern hanging in the night from a cord: a dark cap and foot and a warm glow round it.
    sky = (16, 18, 44, 255)
    glow = max(0.0, 1.0 - math.hypot(x - 512, y - 384) / 420.0)
    base = tuple(sky[i] + (90, 60, 20, 0)[i] * glow for i in range(4))
    if 508 <= x <= 516 and y < 110:
        return (40, 30, 24, 255)
    if 440 <= x <= 584 and (110 <= y <= 128 or 640 <= y <= 660):
        return (40, 30, 24, 255)
    return base


def band(states):
    def pixel(x, y):
        # A round band of the lantern's paper with ribs; its red mark at the top when it is in place.
        c = (BAND_SIZE - 1) / 2.0
        dx, dy = x - c, y - c
        r = math.hypot(dx, dy)
        if r > c:
            return NONE
        if abs(dx) <= 9 and y <= 30:
            return (200, 30, 30, 255)
        if r > c - 6:
            return PAPER_DARK
        a = math.atan2(dy, dx)
        if abs(math.sin(a * states)) < 0.06 and r > 20:
            return PAPER_DARK
        shade = 0.5 + 0.5 * math.cos(a)
        return tuple(PAPER[i] * (0.8 + 0.2 * shade) for i in range(3)) + (255,)
    return pixel


def well_picture(x, y):
    # The old well seen from above, its stone rim round the wooden lid the rings are carved in.
    r = math.hypot(x - RINGS_CENTRE[0], y - RINGS_CENTRE[1])
    if r < 236:
        return (90, 64, 40, 255)
    if r < 300:
        return STONE if (int(math.atan2(y - RINGS_CENTRE[1], x - RINGS_CENTRE[0]) * 8) % 2) else STONE_DARK
    return (30, 44, 30, 255)


def fish_at(px, py):
    # The fish carved across the rings, nose up: a body of an ellipse, a tail below, an eye.
    dx, dy = px, py
    if (dx / 60.0) ** 2 + (dy / 170.0) ** 2 <= 1.0 and dy < 120:
        return "eye" if math.hypot(dx - 18, dy + 120) < 9 else "body"
    if 150 <= dy <= 215 and abs(dx) <= (dy - 130) * 0.9:
        return "body"
    return None


def ring_picture(i):
    size = RINGS[i][2]
    inner = RINGS[i + 1][2] / 2.0 if i + 1 < len(RINGS) else 0.0

    def pixel(x, y):
        c = (size - 1) / 2.0
        dx, dy = x - c, y - c
        r = math.hypot(dx, dy)
        if r > c or r < inner - 1:
            return NONE
        if r > c - 4:
            return (60, 40, 24, 255)
        part = fish_at(dx, dy)
        if part == "eye":
            return (30, 30, 40, 255)
        if part == "body":
            return mix_scale(GOLD, 0.85 + 0.15 * math.cos(dy / 20.0))
        return (120 + 10 * i, 84 + 6 * i, 52, 255)
    return pixel


def mix_scale(colour, s):
    return tuple(colour[j] * s for j in range(3)) + (255,)


def draw_pictures(write_png, mix):
    write_png(pic("lantern"), 1024, 768, lantern_picture)
    for states in sorted({b[1] for b in LANTERN_BANDS}):
        write_png(pic("band_%d" % states), BAND_SIZE, BAND_SIZE, band(states))
    write_png(pic("well"), 1024, 768, well_picture)
    for i in range(len(RINGS)):
        write_png(pic("ring_%d" % i), RINGS[i][2], RINGS[i][2], ring_picture(i))
