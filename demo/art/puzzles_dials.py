# The dials collection on the demo's "Puzzles" page (used by make_puzzles.py): its map
# (demo/Game/maps/puzzles_dials.zullmap), one board a game, each in its own holder that the page's switcher
# shows on the way in, and the boards' pictures. Every board is authored solvable: its solution is found
# here when the map is written.
#
# Adding a game: one entry in GAMES (its name and the text key of its name; the help line's key is the
# name's with "_HELP") and its board function in BOARDS.
import itertools
import math

import puzzles_kit
from puzzles_kit import back_to_the_page, digit_on, game_props, hint_remark, square

NAME = "Dials"
TITLE = "PUZZLES_DIALS"
INDEX = 5
KEYS = puzzles_kit.Keys(7064)
NODE = "7000:1:1:0:0:0:0:0:0:55:15"
MAP = "puzzles_dials.zullmap"

GAMES = puzzles_kit.games(KEYS, [
    ("NumberAdder", "PUZZLE_NUMBER_ADDER"),
])

obj = panel = None  # the page script's builders, set by write_map


def pic(name):
    return "dil_%s.png" % name


# ---- the number adder: the tide table --------------------------------------------------------------

# Three tiles with a number on each side; a click turns a tile a quarter to the right, which brings the
# number of its left side to the top ("rotation_state" 1 shows "Number right": the tile's picture carries
# that number on its left edge, so what the player reads on top is what the game adds). The numbers on top
# must add up to the target on the brass plate, a connector of the check solution game that holds them, which
# finishes once the plate reports its total reached (and whose skip turns the tiles to their solution).
ADDER_TILES = [("TileA", 312, (2, 7, 5, 1)), ("TileB", 512, (3, 9, 4, 6)), ("TileC", 712, (1, 8, 2, 5))]
ADDER_TARGET = 21


def adder_solution():
    """The states reached by the fewest clicks whose numbers on top add up to the target."""
    best = None
    for states in itertools.product(range(4), repeat=len(ADDER_TILES)):
        if sum(t[2][s] for t, s in zip(ADDER_TILES, states)) == ADDER_TARGET:
            cost = sum(states)
            if best is None or cost < best[0]:
                best = (cost, states)
    return best


def adder_board(gi, game, k):
    best = adder_solution()
    assert best and best[0] > 0, best
    body = ""
    for i, (name, x, (up, right, down, left)) in enumerate(ADDER_TILES):
        body += obj(name, "CAdderElement", k(20 + i),
                    square(x, 330, 160) + [("Texture Name", pic("tile_%d" % (i + 1))), ("Alpha Blend Mode", 1),
                                           ("Number up", up), ("Number right", right), ("Number down", down),
                                           ("Number left", left), ("Solution", best[1][i])])
    body += obj("Plate", "CAdderConnector", k(30),
                square(512, 560, 220, 110) + [("Texture Name", pic("plate")), ("Alpha Blend Mode", 1), ("No Input", 1),
                                              ("Solution number", ADDER_TARGET),
                                              ("Elements list", "|".join(k(20 + i) for i in range(len(ADDER_TILES))))])
    return obj(game["name"], "CCheckSolutionMinigame", game["game"],
               game_props(game, [("Texture Name", pic("table")), ("Connectors", k(30))]),
               body + hint_remark(obj, k, game["help"]) + back_to_the_page(obj, k, KEYS))


BOARDS = [adder_board]


def write_map(obj_, key, label, panel_, write_map_file, fade_curtain, page_node):
    global obj, panel
    obj, panel = obj_, panel_
    puzzles_kit.write_collection_map(
        __import__(__name__), BOARDS, obj, write_map_file, fade_curtain, page_node,
        """The dials collection of the "Puzzles" page, one board each, every one in its own holder, hidden
     until the page's switcher shows it and starts its game on the way in: the three tiles of the tide
     table turned until their numbers on top add up to the brass plate's (number adder). Every board is
     solvable from its start. A game once finished (solved or skipped), and the arrow in the bottom left
     corner at any time, lead back to the page. Written by demo/art/make_puzzles.py.""")


# ---- pictures ----------------------------------------------------------------------------------------

NONE = (0, 0, 0, 0)
RIM = (28, 20, 14, 255)


def table(x, y):
    # A chart table at night: deep blue paper with a fine grid (the help line reads light on dark).
    if x % 48 == 0 or y % 48 == 0:
        return (60, 90, 120, 255)
    return (24, 40, 64, 255)


def tile(numbers):
    up, right, down, left = numbers
    # What stands on top after k quarter turns to the right: up, then the left edge's number ("right"),
    # then the bottom's, then the right edge's.
    shown = [up, right, down, left]

    def pixel(x, y):
        if x < 4 or y < 4 or x >= 156 or y >= 156:
            return RIM
        px, py = x - 80, y - 80
        for turns, n in enumerate(shown):
            a = turns * math.pi / 2
            c, s = round(math.cos(a)), round(math.sin(a))
            # Where the point stands on screen after the turns to the right (y grows downwards).
            sx, sy = px * c - py * s, px * s + py * c
            if digit_on(n, int(sx) + 14, int(sy) + 70, w=28, h=44, t=6):
                return (40, 60, 100, 255)
        return (240, 236, 220, 255)
    return pixel


def plate(x, y):
    if x < 4 or y < 4 or x >= 216 or y >= 106:
        return RIM
    tens, ones = divmod(ADDER_TARGET, 10)
    if digit_on(tens, x - 64, y - 23) or digit_on(ones, x - 116, y - 23):
        return (60, 40, 20, 255)
    return (210, 170, 80, 255)


def draw_pictures(write_png, mix):
    write_png(pic("table"), 1024, 768, table)
    for i, (_, _, numbers) in enumerate(ADDER_TILES):
        write_png(pic("tile_%d" % (i + 1)), 160, 160, tile(numbers))
    write_png(pic("plate"), 220, 110, plate)
