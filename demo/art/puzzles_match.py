# The boards that take the place of a hidden-object game's item search on the demo's "Puzzles" page (used by
# make_puzzles.py): the keeper's tile box, a mahjong of 36 tiles in three layers (keys, candles, moons and
# jars), hosted by a small hidden-object game whose two things to find are picked by the jar pairs; and the
# keeper's bead tray, a match-many board of 10 x 8 tiles (beads of four colours, one glass shield, one
# cracked stone, one oil flask that bursts along its row and column, two sparkling pouches that find the
# hidden-object game's things), with the power lamp, the pouch generator and the launch and shuffle buttons.
# Each page entry is a game that finishes once its hidden-object game is done; the launch button opens the
# board. Every mahjong deal can be cleared, since the board deals its pairs backwards; every pouch of the
# bead tray starts beside a row of three beads alike.
#
# Adding a game: one entry in GAMES and its board function in BOARDS.
import math
import types

import puzzles_kit
from puzzles_kit import after_a_moment, back_to_the_page, game_props, hint_remark

NAME = "Match"
TITLE = "PUZZLES_MATCH_MANY"
INDEX = 11
KEYS = puzzles_kit.Keys(7080)
NODE = "7000:1:1:0:0:0:0:0:0:55:28"
MAP = "puzzles_match.zullmap"

GAMES = puzzles_kit.games(KEYS, [("Mahjong", "PUZZLE_MAHJONG"), ("BeadTray", "PUZZLE_BEAD_TRAY")])
# The bead tray stands in a map of its own: a map holds one hidden-object list, which every hidden-object
# game of the map takes as its own.
TRAY_NODE = "7000:1:1:0:0:0:0:0:0:55:29"
TRAY_MAP = "puzzles_beads.zullmap"
GAMES[1]["node"] = TRAY_NODE


def tray_arrow(k):
    """The key of the arrow back to the page, a button of the tray's map (shown again on the way in)."""
    return k(200)


GAMES[1]["arrow"] = tray_arrow(KEYS.game(1))
# The puzzles' HUD's hidden switcher back to the page (make_puzzles.py).
HUD_BACK_TO_THE_PAGE = "7057:1:1:0:0:0:0:0:0:0:70"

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


def hosted_board(k, instance, scene, things, picture, board_map, shuffle, condition, extras=True, conditions=""):
    """The small hidden-object game that hosts a board: the things on its list (small, to the right), its
    instance under a scene panel, the target node the game loads the board's own map under when it starts
    (so the board knows how many things are left to find), its list, the launch button, the board's shuffle
    button (class and fields) and the condition that the game is done. The page's games live in the extras'
    content part; the shed's tile box (make_tilebox.py) in the story's, and waits for its conditions."""
    items = ""
    for i, (name, text, x, y) in enumerate(things):
        items += obj(name, "CHOItem", k(40 + i),
                     [("Position", "%d:%d" % (x - 20, y - 20)), ("Width", 40), ("Height", 40),
                      ("Texture Name", picture(name.lower())), ("Alpha Blend Mode", 1), ("No Input", 1),
                      ("HO Item name", text)])
    game = obj(instance, "CHOInstance", k(11),
               [("HO Scene Root", k(10)), ("HO Required Items count", len(things)), ("Built in location", 1),
                ("Minigame target node", k(20)), ("Minigame hierarchy", k(28))] +
               ([("Extras Instance", 1)] if extras else []), items + conditions)
    body = obj(scene, "CPanel", k(10), [("Width", 1024), ("Height", 600), ("No Input", 1)], game)
    body += obj("Node", "CWidget", k(20))
    body += obj("BoardMap", "CProject_CustomMap", k(28), [("Filename", board_map)])
    # The list names the things in one of the demo's fonts, found ones greyed out.
    body += obj("Inventory", "CHOInventory", k(29),
                [("Position", "140:610"), ("Width", 744), ("Height", 150), ("Use old logic", 1),
                 ("ShowVisualsOnHoItemFound", 0), ("Font", "Comment"), ("Not found items color", "1:0.92:0.75:1"),
                 ("Change found item label color", 1), ("Found items color", "0.45:0.4:0.35:0.8")])
    body += obj("Launch", "CMMLaunchButton", k(30),
                [("Position", "900:540"), ("Width", 96), ("Height", 64), ("Texture Name (up)", pic("launch")),
                 ("Alpha Blend Mode", 1)])
    shuffle_class, shuffle_fields = shuffle
    body += obj("Shuffle", shuffle_class, k(31),
                [("Position", "28:540"), ("Width", 96), ("Height", 64), ("Texture Name (up)", pic("shuffle")),
                 ("Alpha Blend Mode", 1)] + shuffle_fields)
    return body + obj(condition, "CHOPassedCondition", k(32), [("Ho instance", k(11))])


def mahjong_board(gi, game, k):
    body = hosted_board(k, "TileBox", "Shelf", ITEMS, pic, TILES_MAP,
                        ("CMahjongShuffleButton", [("Recharge time", 2)]), "Conditions_BoxCleared")
    return obj(game["name"], "CCheckConditionsMinigame", game["game"],
               game_props(game, [("Texture Name", pic("shelf")), ("All conditions must be true", 1)]),
               body + hint_remark(obj, k, game["help"]) + back_to_the_page(obj, k, KEYS))


# ---- the bead tray ----------------------------------------------------------------------------------

def bead(name):
    return "mm_%s.png" % name


# The tray, a row a line, top first: R, G, B, Y beads; S a red bead under glass; O the cracked stone; X the
# oil flask; P a pouch (a generation point with a pouch at the start); lower case a bead whose tile is a
# generation point for the pouches the generator brings. Each pouch stands beside three beads alike.
TRAY = ["RGBYRGBYRG",
        "GBYRgBYRGB",
        "BYRGBYRGBY",
        "YRGOSRBYRG",
        "RGBYXYRGBY",
        "GBYRGBYRgB",
        "BBBPRGBYRG",
        "YRGBYRPGGG"]
BEAD_KINDS = [("R", "red"), ("G", "green"), ("B", "blue"), ("Y", "yellow")]
BEAD_ITEMS = [("Button", "BEAD_ITEM_BUTTON", 880, 130), ("Ring", "BEAD_ITEM_RING", 940, 210)]
BEAD = 52
# Below the HUD's help line, above the hidden-object list.
TRAY_AT = (252, 192)
assert TRAY_AT[1] - 20 >= puzzles_kit.HELP_BOTTOM, "the baize keeps clear of the help line"
POWER_AT = (60, 260)


def tray_board(gi, game, k):
    body = hosted_board(k, "Tray", "Bench", BEAD_ITEMS, bead, BEADS_MAP, ("CMMShuffleButton", []),
                        "Conditions_TrayCleared")
    # The way back is the puzzles' HUD's hidden switcher, as the map holds no switcher of its own: the arrow
    # in the bottom left corner switches it at any time, the finished game a moment after its finish (the
    # arrow put away meanwhile). The arrow is part of the game, so that it shows whenever the game does, a
    # finished one too (its board is gone then).
    switch = obj("BackToThePage", "CSwitchAction", k(253), [("Target", HUD_BACK_TO_THE_PAGE)])
    finished = obj("OnFinished", "CHierarchyObject", k(252), [],
                   after_a_moment(obj, k, 254, tray_arrow(k), switch))
    back = obj("Back", "CButton", tray_arrow(k),
               [("Position", "24:680"), ("Width", 96), ("Height", 64), ("Texture Name (up)", "arrow.png"),
                ("Alpha Blend Mode", 1), ("Plays mechanics sounds", 1), ("Cursor", "Nav Back")],
               obj("OnClick_Back", "CSwitchAction", k(201), [("Target", HUD_BACK_TO_THE_PAGE)]))
    return obj(game["name"], "CCheckConditionsMinigame", game["game"],
               game_props(game, [("Texture Name", bead("bench")), ("All conditions must be true", 1)]),
               body + hint_remark(obj, k, game["help"]) + finished + back)


def write_tray_map(game, k, write_map_file):
    """The bead tray's own map: its hidden holder under roots of the collection's names, as the page's line
    of the game expects of its board."""
    scene = obj(game["name"] + "Holder", "CWidget", game["holder"],
                [("Visible", 0), ("Width", 0), ("Height", 0), ("No Input", 1)], tray_board(1, game, k))
    body = obj(NAME + "Puzzles", "CHierarchyRoot", k(1000), [],
               obj(NAME + "Scene", "CScene2D", k(1001), [("Scene Type", 0)], scene))
    write_map_file(TRAY_MAP, """The keeper's bead tray of the "Puzzles" page's match tab, in a map of its own because a
     map holds one hidden-object list: the bench with the tray's small hidden-object game, its list of two
     things, the launch and shuffle buttons; the tray itself (puzzles_match_beads.zullmap) is loaded under the
     game when it starts. The finished game (solved or skipped) leads back to the page through the HUD's
     hidden switcher, as the arrow in the bottom left corner does at any time. Written by
     demo/art/make_puzzles.py.""", body)


def beads_map(k):
    """The bead tray in a frame of its own, as the tile box's mahjong is: its tiles, its hidden templates
    (the beads, the glass, the stone's three stages, the flask, the pouch), the power lamp that fills with
    blue beads and the pouch generator."""
    def template(name, cls, n, picture, extra=()):
        return obj(name, cls, k(n), [("Width", BEAD), ("Height", BEAD), ("Texture stage 0", picture),
                                     ("Alpha Blend Mode", 1)] + list(extra))
    beads = "".join(template(letter, "CMMGem", 130 + i, bead(colour)) for i, (letter, colour) in enumerate(BEAD_KINDS))
    others = template("O", "CMMObstacle", 140, bead("stone0"),
                      [("Texture stage 1", bead("stone1")), ("Texture stage 2", bead("stone2"))])
    others += template("X", "CMMExplosiveItem", 141, bead("flask"), [("Explosion type", 1)])
    others += template("P", "CMMHOPickItem", 142, bead("pouch"))
    others += template("S", "CMMShield", 143, bead("glass"))
    templates = obj("Templates", "CWidget", k(125), [("Visible", 0), ("Position", "-2000:0")],
                    obj("Beads", "CWidget", k(126), [], beads) + obj("Stones", "CWidget", k(127), [], others))
    letter_key = {letter: 130 + i for i, (letter, _) in enumerate(BEAD_KINDS)}
    letter_key.update({"O": 140, "X": 141, "P": 142})
    tiles = ""
    for r, row in enumerate(TRAY):
        for c, letter in enumerate(row):
            props = [("Position", "%d:%d" % (c * BEAD, r * BEAD)), ("Width", BEAD), ("Height", BEAD)]
            upper = letter.upper()
            if upper == "S":
                props += [("Gem", k(letter_key["R"])), ("Shield", k(143))]
            else:
                props += [("Gem", k(letter_key[upper]))]
            if letter == "P":
                props += [("Is HO generation point", 1), ("HOPickItem generate at start", 1)]
            elif letter.islower():
                props += [("Is HO generation point", 1)]
            tiles += obj("tile_%d_%d" % (r, c), "CMMTile", k(300 + r * 10 + c), props)
    power = obj("Lamp", "CMMPowerExplosion", k(150),
                [("Position", "%d:%d" % (POWER_AT[0] - TRAY_AT[0], POWER_AT[1] - TRAY_AT[1])),
                 ("Width", 120), ("Height", 40), ("Background Source", bead("lamp_back")),
                 ("Bar Source", bead("lamp_bar")), ("Foreground Source", bead("lamp_front")), ("Activation object count", 3),
                 ("Object template", k(132)), ("Explosion type", 0), ("Explosion size", 1)])
    generator = obj("Pouches", "CMMHOItemGenerator", k(151),
                    [("Position", "%d:%d" % (POWER_AT[0] - TRAY_AT[0], POWER_AT[1] + 80 - TRAY_AT[1])),
                     ("Width", 120), ("Height", 24), ("Background Source", bead("lamp_back")),
                     ("Bar Source", bead("pouch_bar")), ("Foreground Source", bead("pouch_front")), ("Number to generate", 40),
                     ("Autofill scale", 1)])
    game = obj("Beads", "CMatchManyMinigame", k(122),
               [("Position", "%d:%d" % TRAY_AT), ("Width", 10 * BEAD), ("Height", 8 * BEAD),
                ("Gem templates", k(126)), ("Garbage", k(124)), ("Obstacles", k(127)), ("HO item template", k(142)),
                ("Disable barricades", 1), ("Max HO pick items", 2)],
               # What leaves the board lies under the tiles and takes no clicks.
               obj("Garbage", "CWidget", k(124), [("No Input", 1)]) +
               obj("Tiles", "CWidget", k(123), [], tiles) + templates + power + generator)
    return obj("BeadsRoot", "CHierarchyRoot", k(120), [], obj("Frame", "CWidget", k(121), [], game))


BOARDS = [mahjong_board, tray_board]
# The tiles' map, which the tile box's hidden-object game loads under its target node.
TILES_MAP = "puzzles_match_tiles.zullmap"
# The bead tray's map, loaded under the tray's hidden-object game.
BEADS_MAP = "puzzles_match_beads.zullmap"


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
    write_tray_map(GAMES[1], KEYS.game(1), write_map_file)
    here = types.SimpleNamespace(NAME=NAME, KEYS=KEYS, MAP=MAP, GAMES=GAMES[:1])
    puzzles_kit.write_collection_map(
        here, BOARDS[:1], obj, write_map_file, fade_curtain, page_node,
        """The boards that take the place of a hidden-object game's item search on the "Puzzles" page: the
     keeper's tile box, a mahjong of 36 tiles in three layers (keys, candles, moons, jars) under a small
     hidden-object game whose two things the jar pairs find. The launch button opens the board; two free tiles
     alike (nothing on them, one side open) go away; the shuffle button deals the tiles left anew. With both
     things found the hidden-object game is done, and the page's entry with it. And the keeper's bead tray, a
     match-many board of 10 x 8 beads under a second small hidden-object game: three or more beads alike side
     by side go when clicked, the pouches find its two things, the full lamp carried onto the tray bursts the
     beads there; it stands in a map of its own (puzzles_beads.zullmap), since a map holds one hidden-object
     list. A game once finished (solved or skipped), and the arrow in the bottom left corner at any time, lead
     back to the page. Written by
     demo/art/make_puzzles.py.""")
    write_map_file(TILES_MAP, """The keeper's tile box's mahjong of the "Puzzles" page (puzzles_match.zullmap), loaded
     under the tile box's hidden-object game when it starts: 36 tiles in three layers, keys, candles and moons
     that go away in pairs, and jars whose pairs find the things on the game's list. Written by
     demo/art/make_puzzles.py.""", tiles_map(obj, KEYS.game(0), KINDS))
    write_map_file(BEADS_MAP, """The keeper's bead tray of the "Puzzles" page (puzzles_match.zullmap), loaded under the
     tray's hidden-object game when it starts: 10 x 8 tiles of beads in four colours, three or more alike side by
     side go when clicked and the beads above fall into their places; a glass shield, a cracked stone of three
     blows, an oil flask that bursts along its row and column, and two pouches that find the things on the
     game's list. The lamp fills with blue beads and, carried onto the tray, bursts the beads around where it is
     put down; the pouch bar brings a new pouch now and then. Written by demo/art/make_puzzles.py.""",
                   beads_map(KEYS.game(1)))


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
    write_png(bead("bench"), 1024, 768, bench)
    for _, colour in BEAD_KINDS:
        write_png(bead(colour), BEAD, BEAD, bead_picture(BEAD_COLOURS[colour]))
    for stage in range(3):
        write_png(bead("stone%d" % stage), BEAD, BEAD, stone_picture(stage))
    write_png(bead("flask"), BEAD, BEAD, flask_picture)
    write_png(bead("pouch"), BEAD, BEAD, pouch_picture)
    write_png(bead("glass"), BEAD, BEAD, glass_picture)
    for name, _, _, _ in BEAD_ITEMS:
        write_png(bead(name.lower()), 40, 40, bead_item_picture(name.lower()))
    write_png(bead("lamp_back"), 120, 40, bar_picture((50, 34, 24)))
    write_png(bead("lamp_bar"), 120, 40, bar_picture((240, 190, 80)))
    write_png(bead("pouch_bar"), 120, 24, bar_picture((150, 110, 200)))
    write_png(bead("lamp_front"), 120, 40, bar_front(lamp_mark)(120, 40))
    write_png(bead("pouch_front"), 120, 24, bar_front(pouch_mark)(120, 24))


BEAD_COLOURS = {"red": (200, 60, 50), "green": (60, 160, 80), "blue": (60, 100, 210), "yellow": (230, 200, 60)}


def bench(x, y):
    # The keeper's work bench: a green baize in a wooden rim, lit from above.
    glow = max(0.0, 1.0 - math.hypot(x - 512, y - 300) / 800.0)
    if TRAY_AT[0] - 20 < x < TRAY_AT[0] + 10 * BEAD + 20 and TRAY_AT[1] - 20 < y < TRAY_AT[1] + 8 * BEAD + 20:
        return tuple(min(255, c * (0.7 + 0.4 * glow)) for c in (40, 80, 50)) + (255,)
    grain = 0.9 + 0.1 * math.sin(x / 13.0 + y / 7.0)
    return tuple(min(255, c * grain + 70 * glow) for c in (92, 60, 38)) + (255,)


def bead_picture(colour):
    def pixel(x, y):
        # A round bead with a light on its upper left.
        d = math.hypot(x - BEAD / 2.0 + 0.5, y - BEAD / 2.0 + 0.5)
        if d > BEAD / 2.0 - 4:
            return NONE
        light = max(0.0, 1.0 - math.hypot(x - BEAD * 0.35, y - BEAD * 0.35) / (BEAD * 0.45))
        return tuple(min(255, c * (0.65 + 0.35 * (1 - d / BEAD * 2)) + 120 * light * light) for c in colour) + (255,)
    return pixel


def stone_picture(stage):
    def pixel(x, y):
        # A grey stone that shows more cracks at each blow.
        # A rough round stone, lit from its upper left.
        dx, dy = x - BEAD / 2.0 + 0.5, y - BEAD / 2.0 + 1.5
        if math.hypot(dx / 23.0, dy / 21.0) > 1.0 + 0.06 * math.sin(5 * math.atan2(dy, dx)):
            return NONE
        crack = any(abs((y - 26) - (x - 26) * slope) < 1.2 for slope in (0.4, -1.5, 3.0)[:stage])
        shade = 0.75 + 0.25 * max(0.0, 1.0 - math.hypot(x - 18, y - 16) / 34.0) + 0.05 * math.sin(x * 0.9 + y * 0.4)
        return (40, 36, 34, 255) if crack else tuple(int(c * shade) for c in (140, 134, 128)) + (255,)
    return pixel


def flask_picture(x, y):
    # A round oil flask with a neck and a flame mark.
    body = math.hypot(x - 26, y - 31) < 17
    neck = abs(x - 26) < 5 and 6 < y < 16
    if math.hypot((x - 26) / 5.0, (y - 30) / 8.0) < 1.0:
        return (250, 170, 40, 255)
    if body or neck:
        return (90, 70, 50, 255)
    return NONE


def pouch_picture(x, y):
    # A little leather pouch with sparkles round it.
    if math.hypot((x - 26) / 15.0, (y - 31) / 14.0) < 1.0 or (abs(x - 26) < 6 and 12 < y < 19):
        return (150, 100, 60, 255)
    for sx, sy in ((10, 10), (42, 12), (44, 40)):
        if abs(x - sx) + abs(y - sy) < 4:
            return (255, 240, 150, 255)
    return NONE


def glass_picture(x, y):
    # A pane of glass over the bead: clear, with a rim and a gleam.
    if max(abs(x - 26), abs(y - 26)) > 24:
        return NONE
    if max(abs(x - 26), abs(y - 26)) > 21 or abs((y - 26) + (x - 26)) < 2 and x < 26:
        return (220, 240, 255, 220)
    return (200, 230, 255, 70)


def bar_picture(colour):
    def pixel(x, y):
        return colour + (255,)
    return pixel


def bead_item_picture(kind):
    def pixel(x, y):
        d = math.hypot(x - 19.5, y - 19.5)
        if kind == "button":
            # A round brown coat button with four holes.
            holes = any(math.hypot(x - 19.5 - hx, y - 19.5 - hy) < 2.2 for hx in (-4, 4) for hy in (-4, 4))
            if d < 15 and not holes:
                return (120, 80, 50, 255) if d < 12 else (90, 58, 36, 255)
            return NONE
        # A gold ring with a red stone on top.
        if math.hypot(x - 19.5, y - 8) < 5:
            return (210, 40, 50, 255)
        if 9 < math.hypot(x - 19.5, y - 22) < 14:
            return (230, 190, 70, 255)
        return NONE
    return pixel


def lamp_mark(x, y, h):
    # A little lamp at the bar's left end: a round glass on a foot.
    return math.hypot(x - 14, y - h / 2.0 + 3) < h / 4.0 or (abs(x - 14) < 6 and abs(y - (h * 0.8)) < 2)


def pouch_mark(x, y, h):
    # A little pouch at the bar's left end.
    return math.hypot((x - 12) / 7.0, (y - h / 2.0 - 2) / (h / 3.0)) < 1.0 or (abs(x - 12) < 3 and abs(y - 4) < 2)


def bar_front(mark):
    """The frame over a bar, with its mark at the left end; clear inside, so the bar shows through."""
    def picture(w, h):
        def pixel(x, y):
            if x < 2 or y < 2 or x > w - 3 or y > h - 3:
                return (40, 26, 18, 255)
            if mark(x, y, h):
                return (255, 246, 210, 255)
            return NONE
        return pixel
    return picture
