# The boards that take the place of a hidden-object game's item search on the demo's "Puzzles" page (used by
# make_puzzles.py): the keeper's tile box, a mahjong of 36 tiles in three layers (keys, candles, moons and
# jars), hosted by a small hidden-object game whose two things to find are picked by the jar pairs. The
# page's entry is a game that finishes once that hidden-object game is done; the launch button opens the
# board, the shuffle button deals the tiles left anew. Every deal can be cleared, since the board deals its
# pairs backwards.
#
# Adding a game: one entry in GAMES and its board function in BOARDS.
import math

import puzzles_kit
from puzzles_kit import back_to_the_page, game_props, hint_remark

NAME = "Match"
TITLE = "PUZZLES_MATCH_MANY"
INDEX = 11
KEYS = puzzles_kit.Keys(7080)
NODE = "7000:1:1:0:0:0:0:0:0:55:28"
MAP = "puzzles_match.zullmap"

GAMES = puzzles_kit.games(KEYS, [("Mahjong", "PUZZLE_MAHJONG")])

obj = panel = None  # the page script's builders, set by write_map


def pic(name):
    return "mj_%s.png" % name


# The three layers, bottom first: four rows of six, two rows of four on them, two rows of two on top.
LAYERS = ["XXXXXX\\nXXXXXX\\nXXXXXX\\nXXXXXX",
          "......\\n.XXXX.\\n.XXXX.\\n......",
          "......\\n..XX..\\n..XX..\\n......"]
assert sum(layer.count("X") for layer in LAYERS) == 36
# The tile kinds: a name, the kind's pictures and what its pairs do (None: they go away; "ho": they find
# the hidden-object game's things; "final": the last pair, locked under its second picture until it is the
# last, which finds the last thing). On the page the jars find the things.
KINDS = [("Keys", ["key"], None), ("Candles", ["candle"], None), ("Moons", ["moon"], None), ("Jars", ["jar"], "ho")]
# The things the jars find, small on the shelf.
ITEMS = [("Thimble", "MAHJONG_ITEM_THIMBLE", 870, 120), ("Stamp", "MAHJONG_ITEM_STAMP", 930, 200)]
TILE_W, TILE_H = 60, 80
# Where the board's middle stands.
BOARD_AT = (512, 300)


def tile_box(obj_, k, items, tiles_map_file, extras, shelf_texture):
    """The keeper's tile box as a hidden-object game (the page's entry and the shed's tile box): the things to
    find, small on the shelf and taking no click, the instance that loads the tiles' own map under its target
    node when it starts (so the deal knows how many things are left to find), its list, the launch button
    that opens the board, the shuffle button that deals the tiles left anew, and the condition that the game
    is done."""
    found = ""
    for i, (name, text, x, y) in enumerate(items):
        found += obj_(name, "CHOItem", k(40 + i),
                      [("Position", "%d:%d" % (x - 20, y - 20)), ("Width", 40), ("Height", 40),
                       ("Texture Name", pic(name.lower())), ("Alpha Blend Mode", 1), ("No Input", 1),
                       ("HO Item name", text)])
    instance = obj_("TileBox", "CHOInstance", k(11),
                    [("HO Scene Root", k(10)), ("HO Required Items count", len(items)), ("Built in location", 1),
                     ("Minigame target node", k(20)), ("Minigame hierarchy", k(28))] +
                    # The page lives in the extras' content part, the shed in the story's.
                    ([("Extras Instance", 1)] if extras else []), found)
    shelf = [("Texture Name", shelf_texture)] if shelf_texture else []
    body = obj_("Shelf", "CPanel", k(10), [("Width", 1024), ("Height", 600), ("No Input", 1)] + shelf, instance)
    body += obj_("Node", "CWidget", k(20))
    body += obj_("BoardMap", "CProject_CustomMap", k(28), [("Filename", tiles_map_file)])
    body += obj_("Inventory", "CHOInventory", k(29),
                 [("Position", "140:610"), ("Width", 744), ("Height", 150), ("Use old logic", 1),
                  ("ShowVisualsOnHoItemFound", 0)])
    body += obj_("Launch", "CMMLaunchButton", k(30),
                 [("Position", "900:540"), ("Width", 96), ("Height", 64), ("Texture Name (up)", pic("launch")),
                  ("Alpha Blend Mode", 1)])
    body += obj_("Shuffle", "CMahjongShuffleButton", k(31),
                 [("Position", "28:540"), ("Width", 96), ("Height", 64), ("Texture Name (up)", pic("shuffle")),
                  ("Alpha Blend Mode", 1), ("Recharge time", 2)])
    body += obj_("Conditions_BoxCleared", "CHOPassedCondition", k(32), [("Ho instance", k(11))])
    return body


def mahjong_board(gi, game, k):
    body = tile_box(obj, k, ITEMS, TILES_MAP, True, None)
    return obj(game["name"], "CCheckConditionsMinigame", game["game"],
               game_props(game, [("Texture Name", pic("shelf")), ("All conditions must be true", 1)]),
               body + hint_remark(obj, k, game["help"]) + back_to_the_page(obj, k, KEYS))


BOARDS = [mahjong_board]
# The tiles' map, which the tile box's hidden-object game loads under its target node.
TILES_MAP = "puzzles_match_tiles.zullmap"


def tiles_map(obj_, k, kinds):
    """The mahjong in a frame of its own (a paused board hides itself, and the hidden-object game counts
    its minigame as there while its target node shows something), with the tile kinds, the pieces' parent
    in the middle of the screen and the sparkles the hint puts on a free pair."""
    types = ""
    for i, (name, pictures, does) in enumerate(kinds):
        flag = {"ho": [("HO item", 1)], "final": [("Special final item", 1)]}.get(does, [])
        types += obj_(name, "CMahjongPieceType", k(124 + i), [("Textures", "|".join(pic(p) for p in pictures))] + flag)
    hints = "".join(obj_("Hint%d" % (i + 1), "CParticleEffect2D", k(134 + i),
                         [("Effect File", "sparkle_burst.tovikeffect")]) for i in range(2))
    tiles = obj_("Tiles", "CMahjongMinigame", k(122),
                 [("Width", 0), ("Height", 0), ("Level description", "|".join(LAYERS)),
                  ("Piece width", TILE_W), ("Piece height", TILE_H), ("Piece parent", k(123)),
                  ("Use additive selection", 0), ("Hint particle effect 1", k(134)),
                  ("Hint particle effect 2", k(135))],
                 obj_("Pieces", "CWidget", k(123), [("Position", "%d:%d" % BOARD_AT)]) + types + hints)
    return obj_("TilesRoot", "CHierarchyRoot", k(120), [], obj_("Frame", "CWidget", k(121), [], tiles))


def write_map(obj_, key, label, panel_, write_map_file, fade_curtain, page_node):
    global obj, panel
    obj, panel = obj_, panel_
    puzzles_kit.write_collection_map(
        __import__(__name__), BOARDS, obj, write_map_file, fade_curtain, page_node,
        """The boards that take the place of a hidden-object game's item search on the "Puzzles" page: the
     keeper's tile box, a mahjong of 36 tiles in three layers (keys, candles, moons, jars) under a small
     hidden-object game whose two things the jar pairs find. The launch button opens the board; two free tiles
     alike (nothing on them, one side open) go away; the shuffle button deals the tiles left anew. With both
     things found the hidden-object game is done, and the page's entry with it. A game once finished (solved
     or skipped), and the arrow in the bottom left corner at any time, lead back to the page. Written by
     demo/art/make_puzzles.py.""")
    write_map_file(TILES_MAP, """The keeper's tile box's mahjong of the "Puzzles" page (puzzles_match.zullmap), loaded
     under the tile box's hidden-object game when it starts: 36 tiles in three layers, keys, candles and moons
     that go away in pairs, and jars whose pairs find the things on the game's list. Written by
     demo/art/make_puzzles.py.""", tiles_map(obj, KEYS.game(0), KINDS))


# ---- pictures ----------------------------------------------------------------------------------------

NONE = (0, 0, 0, 0)
IVORY = (236, 226, 200)
INK = (60, 40, 30)


def shelf(x, y):
    # The keeper's shelf: dark planks with a warm lamp glow from the top.
    plank = (y // 150) % 2
    grain = 0.9 + 0.1 * math.sin(x / 17.0 + y / 5.0)
    glow = max(0.0, 1.0 - math.hypot(x - 512, y - 40) / 700.0)
    base = (80, 52, 34) if plank else (92, 60, 38)
    return tuple(min(255, c * grain + 90 * glow) for c in base) + (255,)


def symbol_key(dx, dy):
    return math.hypot(dx, dy + 14) < 9 and math.hypot(dx, dy + 14) > 4 or (abs(dx) < 2.5 and -6 < dy < 20) or \
        (0 < dx < 8 and 10 < dy < 14) or (0 < dx < 6 and 16 < dy < 19)


def symbol_candle(dx, dy):
    flame = math.hypot(dx / 4.0, (dy + 18) / 7.0) < 1.0
    return flame or (abs(dx) < 6 and -10 < dy < 20)


def symbol_moon(dx, dy):
    return math.hypot(dx, dy) < 15 and math.hypot(dx - 7, dy - 4) > 12


def symbol_jar(dx, dy):
    body = math.hypot(dx / 13.0, (dy - 5) / 14.0) < 1.0
    lid = abs(dx) < 8 and -16 < dy < -9
    return body or lid


def symbol_full_moon(dx, dy):
    return math.hypot(dx, dy) < 16


def symbol_cloud(dx, dy):
    # Three puffs over a flat bottom: the cloud the full moon hides behind until its pair is the last.
    puffs = math.hypot(dx + 9, dy - 2) < 8 or math.hypot(dx, dy + 3) < 11 or math.hypot(dx - 10, dy - 1) < 8
    return puffs and dy < 8


SYMBOLS = {"key": (symbol_key, (180, 140, 40)), "candle": (symbol_candle, (220, 120, 40)),
           "moon": (symbol_moon, (90, 110, 200)), "jar": (symbol_jar, (60, 150, 90))}
# The shed's tile box adds the full moon of its last pair, hidden behind a cloud until then.
STORY_SYMBOLS = {"fullmoon": (symbol_full_moon, (230, 200, 90)), "cloud": (symbol_cloud, (130, 134, 150))}


def tile_picture(symbol):
    shape, colour = SYMBOLS[symbol] if symbol in SYMBOLS else STORY_SYMBOLS[symbol]

    def pixel(x, y):
        # An ivory tile with a dark rim and a shade on its lower right, the symbol in its middle.
        if x < 1 or y < 1 or x > TILE_W - 2 or y > TILE_H - 2:
            return INK + (255,)
        if x > TILE_W - 6 or y > TILE_H - 6:
            return (170, 150, 120, 255)
        if shape(x - (TILE_W - 5) / 2.0, y - (TILE_H - 5) / 2.0):
            return colour + (255,)
        return IVORY + (255,)
    return pixel


def item_picture(kind):
    def pixel(x, y):
        d = math.hypot(x - 19.5, y - 19.5)
        if kind == "mooncharm":
            # The keeper's brass moon charm on its ring.
            if 13 < math.hypot(x - 19.5, y - 5) < 16:
                return (150, 120, 50, 255)
            crescent = d < 14 and math.hypot(x - 25, y - 16) > 11
            return (210, 170, 70, 255) if crescent else NONE
        if kind == "thimble":
            if abs(x - 19.5) < 11 - (30 - y) * 0.15 and 8 < y < 32:
                dots = 0.8 + 0.2 * math.cos(x) * math.cos(y)
                return (190 * dots, 190 * dots, 200 * dots, 255)
            return NONE
        if d < 16:
            return (200, 60, 50, 255) if d < 12 else (240, 230, 210, 255)
        return NONE
    return pixel


def button_picture(kind):
    def pixel(x, y):
        d = math.hypot((x - 47.5) / 46.0, (y - 31.5) / 30.0)
        if d > 1.0:
            return NONE
        if d > 0.9:
            return (60, 40, 30, 255)
        if kind == "launch":
            # A box lid opening upwards.
            mark = 20 < x < 76 and 34 < y < 48 or (abs(y - 26 + (x - 48) * 0.3) < 3 and 24 < x < 72)
        else:
            # Two arrows chasing each other round.
            r = math.hypot(x - 47.5, y - 31.5)
            mark = 11 < r < 16 and not (abs(x - 47.5) < 4)
        return (240, 220, 160, 255) if mark else (120, 80, 50, 255)
    return pixel


def draw_pictures(write_png, mix):
    write_png(pic("shelf"), 1024, 768, shelf)
    for symbol in SYMBOLS:
        write_png(pic(symbol), TILE_W, TILE_H, tile_picture(symbol))
    for name, _, _, _ in ITEMS:
        write_png(pic(name.lower()), 40, 40, item_picture(name.lower()))
    write_png(pic("launch"), 96, 64, button_picture("launch"))
    write_png(pic("shuffle"), 96, 64, button_picture("shuffle"))
