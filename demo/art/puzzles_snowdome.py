# The snow dome on the demo's "Puzzles" page (used by make_puzzles.py), a game of the mazes collection
# under a tab of its own: the dome collects its parts, picture sets and path points from the whole map it
# stands in, so it has a map of its own (demo/Game/maps/puzzles_snowdome.zullmap). Its six parts start
# solved and the game scrambles them on its first start by swaps of neighbours, so it can always be solved.
import math

import puzzles_kit
from puzzles_kit import back_to_the_page, game_props, hint_remark, square

NAME = "Snowdome"
TITLE = "PUZZLES_SNOWDOME"
INDEX = 8
KEYS = puzzles_kit.Keys(7069)
NODE = "7000:1:1:0:0:0:0:0:0:55:19"
MAP = "puzzles_snowdome.zullmap"

GAMES = puzzles_kit.games(KEYS, [("Snowdome", "PUZZLE_SNOWDOME")])

obj = panel = None  # the page script's builders, set by write_map

# Three pictures (the lighthouse, the keeper's house, the fir), each of a top, a right and a left part; the
# dome's six parts, kinds in turn top, right, left round the ring.
SETS = ["lighthouse", "house", "fir"]
KINDS = ["top", "right", "left"]
CENTRE, RADIUS, PART = (512, 400), 190, 130


def pic(name):
    return "sd_%s.png" % name


def part_places():
    return [(int(CENTRE[0] + RADIUS * math.sin(i * math.pi / 3)), int(CENTRE[1] - RADIUS * math.cos(i * math.pi / 3)))
            for i in range(6)]


def dome_board(gi, game, k):
    places = part_places()
    body = panel("Dome", k(5), CENTRE[0] - 300, CENTRE[1] - 300, 600, 600, pic("dome"), [("No Input", 1)])
    for i, (x, y) in enumerate(places):
        kind = i % 3
        body += obj("Part%d" % i, "CSnowdomeElement", k(10 + i),
                    square(x, y, PART) + [("Texture Name", pic("%s_%s" % (SETS[kind], KINDS[kind]))),
                                          ("Alpha Blend Mode", 1), ("Part type", kind)])
        body += obj("Point%d" % i, "CPathpoint", k(20 + i),
                    [("Position", "%d:%d" % (x, y)), ("Visible", 0), ("No Input", 1),
                     ("Next pathpoints", k(20 + (i + 1) % 6))])
    for s, name in enumerate(SETS):
        body += obj("Set_" + name, "CSnowdomeTextureSet", k(30 + s),
                    [("Top texture", pic(name + "_top")), ("Right texture", pic(name + "_right")),
                     ("Left texture", pic(name + "_left")), ("Solution for", s)])
    return obj(game["name"], "CSnowdomeMinigame", game["game"],
               game_props(game, [("Texture Name", pic("table")), ("Alpha Blend Mode", 1)]),
               body + hint_remark(obj, k, game["help"]) + back_to_the_page(obj, k, KEYS))


BOARDS = [dome_board]


def write_map(obj_, key, label, panel_, write_map_file, fade_curtain, page_node):
    global obj, panel
    obj, panel = obj_, panel_
    puzzles_kit.write_collection_map(
        __import__(__name__), BOARDS, obj, write_map_file, fade_curtain, page_node,
        """The snow dome of the "Puzzles" page (a game of the mazes collection) in a map of its own, since the
     dome takes its parts, picture sets and path points from the whole map: six parts of three pictures,
     scrambled by swaps of neighbours on the first start, swapped back by the player until every part shows
     its own picture. A game once finished (solved or skipped), and the arrow in the bottom left corner at any
     time, lead back to the page. Written by demo/art/make_puzzles.py.""")


# ---- pictures ----------------------------------------------------------------------------------------

NONE = (0, 0, 0, 0)
COLOURS = {"lighthouse": ((230, 230, 240, 255), (200, 60, 50, 255)), "house": ((200, 150, 90, 255), (120, 60, 40, 255)),
           "fir": ((60, 140, 70, 255), (30, 80, 40, 255))}


def part(name, kind):
    light, dark = COLOURS[name]

    def px(x, y):
        cx, cy = x - 65, y - 65
        if cx * cx + cy * cy > 60 * 60:
            return NONE
        if cx * cx + cy * cy > 54 * 54:
            return (40, 30, 30, 255)
        stripe = (y // 14) % 2 if name == "lighthouse" else (x // 14) % 2 if name == "house" else (x + y) // 18 % 2
        base = light if stripe else dark
        # The kind's mark: a cap on the top part, a bar on the right or left side.
        if kind == "top" and cy < -30 or kind == "right" and cx > 30 or kind == "left" and cx < -30:
            return (250, 250, 255, 255)
        return base
    return px


def dome(x, y):
    cx, cy = x - 300, y - 300
    d = (cx * cx + cy * cy) ** 0.5
    if d > 296:
        return NONE
    if d > 286:
        return (200, 220, 240, 255)
    return (170, 200, 230, 90)


def table(x, y):
    g = ((x * 7 + y * 13) % 17) / 17.0
    return (50 + 20 * g, 40 + 15 * g, 60 + 20 * g, 255)


def draw_pictures(write_png, mix):
    write_png(pic("table"), 1024, 768, table)
    write_png(pic("dome"), 600, 600, dome)
    for name in SETS:
        for kind in KINDS:
            write_png(pic("%s_%s" % (name, kind)), 130, 130, part(name, kind))
