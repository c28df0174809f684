# The memory collection on the demo's "Puzzles" page (used by make_puzzles.py): its map
# (demo/Game/maps/puzzles_memory.zullmap), one board a game, each in its own holder that the page's
# switcher shows on the way in, and the boards' pictures. Every board can be won from its start: the pair
# to find is on the board, the coin lies under junk that can be moved.
#
# Adding a game: one entry in GAMES (its name and the text key of its name; the help line's key is the
# name's with "_HELP") and its board function in BOARDS.
import math

import puzzles_kit
from puzzles_kit import back_to_the_page, game_props, hint_remark, square

NAME = "Memory"
TITLE = "PUZZLES_MEMORY"
INDEX = 4
KEYS = puzzles_kit.Keys(7062)
NODE = "7000:1:1:0:0:0:0:0:0:55:13"
MAP = "puzzles_memory.zullmap"

GAMES = puzzles_kit.games(KEYS, [
    ("Match", "PUZZLE_MATCH"),
    ("CollectMoney", "PUZZLE_COLLECT_MONEY"),
    ("Riddle", "PUZZLE_RIDDLE"),
    ("Sequence", "PUZZLE_SEQUENCE"),
    ("SymbolSequence", "PUZZLE_SYMBOL_SEQUENCE"),
    ("Telescope", "PUZZLE_TELESCOPE"),
    ("Memo", "PUZZLE_MEMO"),
    ("Bells", "PUZZLE_BELLS"),
])

obj = panel = None  # the page script's builders, set by write_map


def pic(name):
    return "mem_%s.png" % name


# ---- match: two keys alike ---------------------------------------------------------------------------

# Eight keys on the keeper's board, each with its own teeth; only the second and the seventh are alike.
KEY_TEETH = ["3141", "2718", "1414", "1732", "2236", "3317", "2718", "1123"]
KEY_PAIR = (1, 6)


def match_board(gi, game, k):
    assert [i for i in range(8) for j in range(8) if i < j and KEY_TEETH[i] == KEY_TEETH[j]] == [KEY_PAIR[0]]
    keys = ""
    for i, teeth in enumerate(KEY_TEETH):
        x, y = 212 + (i % 4) * 200, 260 + (i // 4) * 250
        keys += obj("Key%d" % (i + 1), "CPanel", k(20 + i),
                    square(x, y, 160, 200) + [("Texture Name", pic("key_" + teeth)), ("Alpha Blend Mode", 1)])
    body = obj("Keys", "CHierarchyObject2D", k(10), [], keys)
    body += obj("Chosen", "CPanel", k(11), square(-1000, -1000, 176, 216) +
                [("Texture Name", pic("chosen")), ("Alpha Blend Mode", 1), ("No Input", 1)])
    return obj(game["name"], "CMatchMinigame", game["game"],
               game_props(game, [("Texture Name", pic("board")), ("Objects Root", k(10)), ("Select Panel", k(11)),
                                 ("Pair Element 1", k(20 + KEY_PAIR[0])), ("Pair Element 2", k(20 + KEY_PAIR[1]))]),
               body + hint_remark(obj, k, game["help"]) + back_to_the_page(obj, k, KEYS))


# ---- collect money: the coin under the junk ----------------------------------------------------------

# The keeper's old coin lies on the workbench under a rag, a tin and a book; the junk can be dragged aside
# (not onto the lamp's base, a closed area), and a touch of the coin finds it.
COIN_AT = (512, 420)
JUNK = [("Book", 512, 440, 240, 180), ("Tin", 470, 400, 150, 150), ("Rag", 540, 430, 220, 160)]
CLOSED = (700, 150, 220, 200)


def money_board(gi, game, k):
    pile = obj("Coin", "CMinigameObject", k(20), square(*COIN_AT, 72) +
               [("Texture Name", pic("coin")), ("Alpha Blend Mode", 1), ("Tag", "coin")],
               obj("OnFirstTouch", "CHierarchyObject", k(21), [],
                   obj("Found", "CFinishMinigameAction", k(22), [("Target", game["game"])])))
    for i, (name, x, y, w, h) in enumerate(JUNK):
        pile += obj(name, "CMinigameObject", k(30 + i), square(x, y, w, h) +
                    [("Texture Name", pic(name.lower())), ("Alpha Blend Mode", 1)])
    body = obj("Pile", "CHierarchyObject2D", k(10), [], pile)
    body += panel("LampBase", k(11), CLOSED[0], CLOSED[1], CLOSED[2], CLOSED[3], pic("lamp_base"), [("No Input", 1)])
    return obj(game["name"], "CCollectMoneyMinigame", game["game"],
               game_props(game, [("Texture Name", pic("bench")), ("Junk pile parent", k(10)),
                                 ("Grab Closed Area", k(11))]),
               body + hint_remark(obj, k, game["help"]) + back_to_the_page(obj, k, KEYS))


# ---- riddle: the keeper's riddle ------------------------------------------------------------------------------

# The riddle written over a row of letter tiles; a click steps a tile to its next letter, and the word spelt
# out answers it. The answer is a text of its own, so each language spells its own word. The game hides the
# tiles an answer leaves over, but not the wooden backs drawn under them, so the row holds as many tiles as
# the longest answer has letters ("LANTERN", "LATERNE") and no back stands empty.
RIDDLE_TILES = 7


def riddle_board(gi, game, k):
    # A label draws no picture of its own, so each letter stands on a wooden tile drawn just before it.
    tiles, backs = "", ""
    for i in range(RIDDLE_TILES):
        place = square(512 + (i - RIDDLE_TILES // 2) * 96, 430, 84)
        backs += obj("Back%d" % i, "CPanel", k(50 + i),
                     place + [("Texture Name", pic("letter_tile")), ("Alpha Blend Mode", 1), ("No Input", 1)])
        tiles += obj("Tile%d" % i, "CRiddleLetter", k(30 + i),
                     place + [("Font Name", "Title"), ("Color", "0.2:0.12:0.06:1"), ("Horizontal Align", 2)])
    body = obj("TileBacks", "CHierarchyObject2D", k(49), [], backs)
    body += obj("Tiles", "CHierarchyObject2D", k(10), [], tiles)
    body += obj("Question", "CLabel", k(11),
                [("Position", "162:180"), ("Width", 700), ("Height", 120), ("Color", "0.25:0.16:0.08:1"),
                 ("No Input", 1), ("Font Name", "Comment"), ("Horizontal Align", 2)])
    # The game gives the question and the tiles the riddle's own fonts when it deals, so the riddle names
    # fonts the demo has (its default names none). It deals afresh from the engine's random numbers at every
    # start and only redeals a word dealt whole, so no letter is given in advance: with every tile the
    # player's, a deal one click from the answer is rare (about one in a hundred and fifty, against one in
    # twenty-five with two of LANTERN's seven letters given).
    body += obj("Riddles", "CHierarchyObject", k(12), [],
                obj("Lantern", "CWordRiddle", k(13),
                    [("Riddle Description", "RIDDLE_LANTERN"), ("Riddle Answer", "RIDDLE_LANTERN_ANSWER"),
                     ("Percent", 0), ("Riddle Description Font", "Comment"), ("Riddle Answer Font", "Title")]))
    return obj(game["name"], "CRiddleMinigame", game["game"],
               game_props(game, [("Texture Name", pic("parchment")), ("Letters Root", k(10)),
                                 ("Description Label", k(11)), ("Lock Color", "0.55:0.3:0.1:1"),
                                 ("Normal Color", "0.2:0.12:0.06:1")]),
               body + hint_remark(obj, k, game["help"]) + back_to_the_page(obj, k, KEYS))


# ---- sequence: the harbour's signal lamps -------------------------------------------------------------------

# Four signal lamps; at the start they flash a signal one after the other, and the player flashes it back by
# clicking them in that order. A wrong lamp shows the signal again.
SEQUENCE_LAMPS = [("Red", 272, (230, 60, 50)), ("Green", 432, (70, 200, 90)), ("Blue", 592, (70, 120, 230)),
                  ("White", 752, (240, 240, 230))]
SEQUENCE_SIGNAL = ["Green", "Red", "White", "Blue"]


def sequence_board(gi, game, k):
    names = [name for name, _, _ in SEQUENCE_LAMPS]
    # The game finds where its show stands by the lamp last shown, so a signal names each lamp once.
    assert len(set(SEQUENCE_SIGNAL)) == len(SEQUENCE_SIGNAL)
    lamps = ""
    # The light is a child of its lamp: placed from the lamp's pivot (its middle) by its own middle, it lies
    # over the lamp.
    for i, (name, x, _) in enumerate(SEQUENCE_LAMPS):
        light = k(41 + 10 * i)
        keys = "".join(obj("Key%d" % (n + 1), "CKeyColor", k(44 + 10 * i + n),
                           [("Time Offset", t), ("Blend Mode", 1), ("Color", "1:1:1:%s" % a)])
                       for n, (t, a) in enumerate(((0, 0), (0.3, 1))))
        glow = obj("Glow", "CScenario", k(42 + 10 * i), [("Forced scenario time", 0.3), ("Force scenario time", 1)],
                   obj("Light", "CTrack", k(43 + 10 * i), [("Object", light), ("Property", "Color")], keys))
        lamps += obj(name, "CPanel", k(40 + 10 * i),
                     square(x, 400, 130) + [("Texture Name", pic("lamp_dark")), ("Alpha Blend Mode", 1)],
                     glow + obj("Lit", "CPanel", light,
                                square(0, 0, 130) + [("Texture Name", pic("lamp_%s" % name.lower())),
                                                     ("Alpha Blend Mode", 1), ("No Input", 1), ("Color", "1:1:1:0")]))
    signal = "|".join(k(40 + 10 * names.index(n)) for n in SEQUENCE_SIGNAL)
    body = obj("Lamps", "CHierarchyObject2D", k(10), [], lamps)
    body += obj("Sequences", "CHierarchyObject", k(11), [],
                obj("Signal", "CSequenceList", k(12), [("Sequence", signal), ("Used Count", len(SEQUENCE_SIGNAL))]))
    return obj(game["name"], "CSequenceMinigame", game["game"],
               game_props(game, [("Texture Name", pic("harbour_night")), ("Show Sequence After Reset", 1)]),
               body + hint_remark(obj, k, game["help"]) + back_to_the_page(obj, k, KEYS))


# ---- symbol sequence: the carved stones ---------------------------------------------------------------------

# Five carved stones in the garden wall; the keeper's note over them gives the order to press them in. A
# wrong stone starts the order again.
STONES = [("Sun", 232), ("Moon", 372), ("Star", 512), ("Wave", 652), ("Leaf", 792)]
STONE_ORDER = ["Moon", "Leaf", "Sun", "Wave"]


def symbols_board(gi, game, k):
    names = [name for name, _ in STONES]
    stones = ""
    for i, (name, x) in enumerate(STONES):
        stones += obj(name, "CButton", k(20 + i),
                      square(x, 470, 120) + [("Texture Name (up)", pic("stone_%s" % name.lower())),
                                             ("Alpha Blend Mode", 1), ("Plays mechanics sounds", 1)])
    # The order object moves onto the stone to press next, over the stones: sized nothing, it only marks that
    # spot for the hint and never takes the clicks meant for the stone under it.
    fields = [("Width", 0), ("Height", 0)]
    fields += [("Symbol %d" % n, k(20 + names.index(name))) for n, name in enumerate(STONE_ORDER)]
    fields += [("Symbol count", len(STONE_ORDER)), ("Reset After Mistake", 1)]
    order = obj("Order", "CSequenceObject", k(30), fields,
                obj("OnSequenceSolved", "CHierarchyObject", k(31), [],
                    obj("Open", "CFinishMinigameAction", k(32), [("Target", game["game"])])))
    return obj(game["name"], "CBaseMinigame", game["game"],
               game_props(game, [("Texture Name", pic("stone_wall"))]),
               stones + order + hint_remark(obj, k, game["help"]) + back_to_the_page(obj, k, KEYS))


# ---- telescope: the lighthouse's spyglass -------------------------------------------------------------------

# The spyglass's round view over the sea; a click on the view sets it moving towards the pointer (the
# farther the pointer from the middle, the faster), the red button stops it. The lost boat drifts far off
# to the right: brought into the cross-hairs, it is found.
VIEW = (312, 184, 400, 400)
SEA = (1600, 1000)
BOAT = (1380, 330)


def telescope_board(gi, game, k):
    vx, vy, vw, vh = VIEW
    levels = ""
    refs = []
    for i, level in enumerate(("Close", "Middle", "Far")):
        levels += obj(level + "View", "CWidget", k(10 + i), [("Position", "%d:%d" % (vx, vy)), ("Width", vw),
                                                            ("Height", vh), ("No Input", 1)])
        levels += obj(level + "Clip", "CPanel", k(13 + i),
                      [("Position", "%d:%d" % (vx, vy)), ("Width", vw), ("Height", vh), ("No Input", 1),
                       ("Texture Name", pic("eyepiece")), ("Alpha Blend Mode", 1)])
        refs += [(level + " view group", k(10 + i)), (level + " clip window", k(13 + i))]
    sea = obj("Sea", "CPanel", k(21), [("Width", SEA[0]), ("Height", SEA[1]), ("No Input", 1),
                                      ("Texture Name", pic("sea")), ("Alpha Blend Mode", 1)])
    sea += obj("Boat", "CWidget", k(22), [("Position", "%d:%d" % (BOAT[0] - 20, BOAT[1] - 20)), ("Width", 40),
                                         ("Height", 40), ("No Input", 1)])
    body = obj("Panorama", "CWidget", k(20), [("No Input", 1)], sea)
    body += panel("Frame", k(30), 0, 0, 1024, 768, pic("spyglass_room"), [("No Input", 1)])
    body += levels
    body += obj("Eye", "CHierarchyObject2D", k(31), [("Position", "%d:%d" % (vx + vw // 2, vy + vh // 2))])
    body += panel("Inclination", k(32), 760, 284, 24, 24, pic("scale_mark"), [("No Input", 1)])
    body += panel("Direction", k(33), 500, 616, 24, 24, pic("scale_mark"), [("No Input", 1)])
    body += obj("Area", "CWidget", k(34), [("Position", "%d:%d" % (vx + vw // 2 - 50, vy + vh // 2 - 50)),
                                          ("Width", 100), ("Height", 100), ("No Input", 1)])
    body += obj("MovePanel", "CMinigameObject", k(35), [("Position", "%d:%d" % (vx, vy)), ("Width", vw),
                                                       ("Height", vh)])
    body += obj("StopPanel", "CPanel", k(36), [("Position", "860:600"), ("Width", 96), ("Height", 96),
                                              ("Texture Name", pic("stop")), ("Alpha Blend Mode", 1)])
    body += obj("OnFoundCtrlPoint_1", "CHierarchyObject", k(40), [],
                obj("Found", "CFinishMinigameAction", k(41), [("Target", game["game"])]))
    # The game never finishes itself and a skip only marks it skipped: the skip's event finishes it.
    body += obj("OnSkipped", "CHierarchyObject", k(42), [],
                obj("Finish", "CFinishMinigameAction", k(43), [("Target", game["game"])]))
    fields = refs + [("Panorama group", k(20)), ("Center of Telescope", k(31)), ("Panorama size", "%d:%d" % SEA),
                     ("Inclination scale", k(32)), ("Direction scale", k(33)), ("Control point 1", k(22)),
                     ("Control Area", k(34)), ("Back switcher", KEYS.map(10)), ("Telescope moving panel", k(35)),
                     ("Telescope stop moving panel", k(36)),
                     # The pointer over the sea is the demo's looking cursor.
                     ("Over cursor", "cursor_look.png")]
    return obj(game["name"], "CTelescopeMinigame", game["game"], game_props(game, fields),
               body + hint_remark(obj, k, game["help"]) + back_to_the_page(obj, k, KEYS))


# ---- memo: the keeper's picture cards ---------------------------------------------------------------------

# Twelve cards face down on the table, six pictures twice; a click turns a card up, two alike are taken
# (their spark flies to the keeper's box), two unlike turn back down. The first start deals the pictures.
MEMO_PICTURES = ["Sun", "Moon", "Star", "Wave", "Leaf", "Ring"]
MEMO_COLUMNS, MEMO_ROWS = 4, 3
MEMO_CARD = 120


def memo_board(gi, game, k):
    def scenario(name, n, target, prop, values):
        keys = "".join(obj("Key%d" % (j + 1), "CKeyColor", k(n + 2 + j),
                           [("Time Offset", t), ("Blend Mode", 1), ("Color", c)]) for j, (t, c) in enumerate(values))
        return obj(name, "CScenario", k(n), [("Forced scenario time", values[-1][0]), ("Force scenario time", 1)],
                   obj("Fade", "CTrack", k(n + 1), [("Object", target), ("Property", prop)], keys))

    markers = ""
    for i in range(MEMO_COLUMNS * MEMO_ROWS):
        r, c = divmod(i, MEMO_COLUMNS)
        markers += obj("Card%d" % (i + 1), "CWidget", k(60 + i),
                       square(332 + 120 * c + 0 * r, 250 + 140 * r, MEMO_CARD) + [("No Input", 1)])
    body = obj("Cards", "CHierarchyObject2D", k(10), [], markers)
    card = scenario("Select", 22, k(21), "Color", [(0, "1:1:1:0"), (0.3, "1:1:1:1")])
    card += scenario("End", 26, k(20), "Color", [(0, "1:1:1:1"), (0.4, "1:1:1:0")])
    # The face is placed from the card's pivot (its middle) by its own middle, so it covers the card.
    card += obj("GFX", "CPanel", k(21), square(0, 0, MEMO_CARD) + [("No Input", 1), ("Alpha Blend Mode", 1),
                                                                  ("Color", "1:1:1:0"), ("Texture Name", pic("face_sun"))])
    body += obj("CardTemplate", "CPanel", k(20),
                [("Position", "-1000:-1000"), ("Width", MEMO_CARD), ("Height", MEMO_CARD),
                 ("Pivot", "%d:%d" % (MEMO_CARD // 2, MEMO_CARD // 2)), ("No Input", 1),
                 ("Texture Name", pic("card_back")), ("Alpha Blend Mode", 1)], card)
    body += obj("Spark", "CPanel", k(40), [("Position", "-1000:-1000"), ("Width", 32), ("Height", 32),
                                          ("Pivot", "16:16"), ("No Input", 1), ("Texture Name", pic("spark")),
                                          ("Alpha Blend Mode", 1)])
    body += panel("KeepersBox", k(41), 840, 600, 140, 100, pic("keepers_box"), [("No Input", 1)])
    return obj(game["name"], "CMemoMinigame", game["game"],
               game_props(game, [("Texture Name", pic("card_table")), ("Objects Root", k(10)),
                                 ("Piece Template", k(20)), ("Collect Effect", k(40)),
                                 ("Flight Destination Object", k(41)),
                                 ("Textures", "|".join(pic("face_%s" % n.lower()) for n in MEMO_PICTURES))]),
               body + hint_remark(obj, k, game["help"]) + back_to_the_page(obj, k, KEYS))


# ---- bells: the lighthouse's three bells ----------------------------------------------------------------

# Three bells under the lighthouse's beam, big, middle and small; the card pinned beside them gives the tune
# to ring, a note a bell (the bigger the note, the bigger the bell), a bell may come twice. A wrong bell
# starts the tune again.
BELLS = [("Big", 300, 190), ("Middle", 530, 150), ("Small", 730, 110)]
BELL_TUNE = ["Middle", "Small", "Big", "Small"]
BELL_TOP = 250
TUNE_CARD = (120, 560, 420, 150)


def bells_board(gi, game, k):
    names = [name for name, _, _ in BELLS]
    bells = ""
    for i, (name, x, size) in enumerate(BELLS):
        bells += obj(name, "CButton", k(20 + i),
                     square(x, BELL_TOP + size // 2, size) +
                     [("Texture Name (up)", pic("bell_%s" % name.lower())), ("Alpha Blend Mode", 1),
                      ("Plays mechanics sounds", 1)])
    # The tune object only keeps the order and takes no clicks (sized nothing).
    fields = [("Width", 0), ("Height", 0), ("symbols", "|".join(k(20 + names.index(n)) for n in BELL_TUNE))]
    tune = obj("Tune", "CSequenceObject2", k(30), fields,
               obj("OnSequenceSolved", "CHierarchyObject", k(31), [],
                   obj("Rung", "CFinishMinigameAction", k(32), [("Target", game["game"])])))
    return obj(game["name"], "CBaseMinigame", game["game"],
               game_props(game, [("Texture Name", pic("bell_beam"))]),
               bells + tune + hint_remark(obj, k, game["help"]) + back_to_the_page(obj, k, KEYS))


BOARDS = [match_board, money_board, riddle_board, sequence_board, symbols_board, telescope_board, memo_board,
          bells_board]


def write_map(obj_, key, label, panel_, write_map_file, fade_curtain, page_node):
    global obj, panel
    obj, panel = obj_, panel_
    puzzles_kit.write_collection_map(
        __import__(__name__), BOARDS, obj, write_map_file, fade_curtain, page_node,
        """The memory collection of the "Puzzles" page, one board each, every one in its own holder, hidden
     until the page's switcher shows it and starts its game on the way in: the two keys alike among eight on
     the keeper's board (match), the old coin found under the junk on the workbench (collect money), the
     keeper's riddle answered by stepping the letter tiles under it (riddle), the harbour's four signal lamps
     flashed back in the order they showed (sequence), and the garden wall's carved stones pressed in the
     order of the keeper's note (symbol sequence), and the lighthouse's spyglass steered over the sea until
     the lost boat stands in its cross-hairs (telescope), and the keeper's twelve picture cards turned up two
     at a time until every pair is taken (memo), and the lighthouse's three bells rung in the tune on the card
     beside them (bells).
     A game once finished (solved or skipped), and the arrow in the bottom left corner at any time, lead
     back to the page. Written by demo/art/make_puzzles.py.""")


# ---- pictures ----------------------------------------------------------------------------------------

NONE = (0, 0, 0, 0)
RIM = (28, 20, 14, 255)


def shade(a, b, t):
    t = max(0.0, min(1.0, t))
    return tuple(a[i] + (b[i] - a[i]) * t for i in range(len(a)))


def board(x, y):
    # Cork with a wooden frame.
    if x < 40 or y < 40 or x >= 984 or y >= 728:
        return (110, 76, 44, 255)
    speck = (x * 31 + y * 17) % 23 < 3
    return (150, 110, 70, 255) if speck else (180, 140, 94, 255)


def key_picture(teeth):
    def pixel(x, y):
        # A brass key standing up: a ring at the top, the shank, and the teeth on its right by the code.
        if abs(math.hypot(x - 80, y - 46) - 30) < 9:
            return (200, 160, 70, 255)
        if 72 <= x <= 88 and 70 <= y <= 190:
            return (190, 150, 60, 255)
        for i, t in enumerate(teeth):
            top = 120 + i * 17
            if top <= y < top + 13 and 88 < x <= 88 + int(t) * 9:
                return (170, 130, 50, 255)
        return NONE
    return pixel


def chosen(x, y):
    if x < 6 or y < 6 or x >= 170 or y >= 210:
        return (255, 230, 120, 255)
    return NONE


def bench(x, y):
    return (120, 84, 50, 255) if (y // 64) % 2 else (108, 74, 44, 255)


def coin(x, y):
    d = math.hypot(x - 36, y - 36)
    if d > 34:
        return NONE
    if d > 30 or abs(d - 20) < 2:
        return (180, 130, 40, 255)
    return shade((255, 230, 120, 255), (220, 170, 60, 255), d / 30.0)


def book(x, y):
    if x < 4 or y < 4 or x >= 236 or y >= 176:
        return NONE
    if x < 24:
        return (90, 30, 30, 255)
    return (130, 40, 40, 255) if y % 40 else (160, 120, 60, 255)


def tin(x, y):
    d = math.hypot(x - 75, y - 75)
    if d > 72:
        return NONE
    return (150, 150, 160, 255) if d > 62 or abs(d - 40) < 3 else (120, 120, 130, 255)


def rag(x, y):
    if abs(x - 110) / 108.0 + abs(y - 80) / 78.0 > 1.2 or x < 2 or y < 2 or x > 217 or y > 157:
        return NONE
    return (200, 190, 160, 255) if ((x + y) // 12) % 2 else (180, 170, 140, 255)


def lamp_base(x, y):
    d = math.hypot(x - 110, y - 110)
    return (60, 60, 70, 255) if d < 96 else NONE


def draw_pictures(write_png, mix):
    write_png(pic("board"), 1024, 768, board)
    for teeth in sorted(set(KEY_TEETH)):
        write_png(pic("key_" + teeth), 160, 200, key_picture(teeth))
    write_png(pic("chosen"), 176, 216, chosen)
    write_png(pic("bench"), 1024, 768, bench)
    write_png(pic("coin"), 72, 72, coin)
    write_png(pic("book"), 240, 180, book)
    write_png(pic("tin"), 150, 150, tin)
    write_png(pic("rag"), 220, 160, rag)
    write_png(pic("lamp_base"), CLOSED[2], CLOSED[3], lamp_base)
    draw_sequence_pictures(write_png)
    draw_telescope_pictures(write_png)
    draw_memo_pictures(write_png)
    draw_bell_pictures(write_png)


# ---- pictures of the riddle, the signal lamps and the carved stones -------------------------------------------

def parchment(x, y):
    # A sheet of old parchment with a darker rim.
    edge = min(x, y, 1023 - x, 767 - y)
    base = shade((236, 220, 180, 255), (214, 192, 146, 255), ((x * 13 + y * 7) % 23) / 23.0)
    return shade(base, (150, 110, 60, 255), max(0.0, 1.0 - edge / 60.0))


def letter_tile(x, y):
    # A wooden tile for one letter.
    if x < 3 or y < 3 or x >= 81 or y >= 81:
        return RIM
    return shade((220, 190, 130, 255), (190, 150, 90, 255), ((x + 2 * y) % 17) / 17.0)


def harbour_night(x, y):
    # The harbour wall at night, the lamps' brackets along it.
    if 470 <= y < 490:
        return (60, 54, 50, 255)
    for _, lx, _ in SEQUENCE_LAMPS:
        if abs(x - lx) < 6 and 465 <= y < 560:
            return (40, 36, 34, 255)
    if y > 560:
        return (16, 30, 54, 255) if (x + y // 3) % 40 else (40, 70, 110, 255)
    return shade((10, 14, 34, 255), (30, 40, 70, 255), y / 560.0)


def lamp(colour):
    # A ship's lamp: a round glass in a dark frame, lit in its colour (or dark).
    def pixel(x, y):
        d = math.hypot(x - 65, y - 65)
        if d > 62:
            return NONE
        if d > 54:
            return (50, 46, 44, 255)
        if colour is None:
            return (60, 64, 70, 255)
        return shade((255, 255, 240, 255), colour + (255,), d / 54.0)
    return pixel


def stone_wall(x, y):
    # The garden wall's grey stones, and the keeper's note over the carved ones with the order drawn on it.
    if 302 <= x < 722 and 150 <= y < 290:
        if x < 308 or x >= 716 or y < 156 or y >= 284:
            return (150, 110, 60, 255)
        i = (x - 312) // 100
        if i < len(STONE_ORDER) and carving(STONE_ORDER[i], (x - (312 + 100 * i) - 50) / 40.0, (y - 220) / 40.0):
            return (60, 40, 24, 255)
        return (240, 230, 200, 255)
    course = (y // 60) % 2
    if y % 60 < 4 or (x + 70 * course) % 140 < 4:
        return (70, 70, 66, 255)
    return shade((130, 128, 120, 255), (110, 108, 102, 255), ((x * 5 + y * 3) % 19) / 19.0)


def carving(name, u, v):
    """Whether (u, v) of the square -1..1 is the carved sign."""
    r = math.hypot(u, v)
    if name == "Sun":
        return r < 0.4 or (0.55 < r < 0.85 and int((math.atan2(v, u) + math.pi) / (math.pi / 4)) % 2 == 0)
    if name == "Moon":
        return r < 0.7 and math.hypot(u - 0.35, v - 0.1) > 0.55
    if name == "Star":
        a = math.atan2(v, u)
        return r < 0.35 + 0.4 * abs(math.cos(2.5 * a))
    if name == "Wave":
        return abs(v - 0.3 * math.sin(u * 5)) < 0.14 and abs(u) < 0.8
    return abs(u) + abs(v) * 0.6 < 0.7 and abs(u) + abs(v) * 0.6 > 0.2 or (abs(u) < 0.06 and abs(v) < 0.8)


def stone(name):
    # A carved stone: a rounded grey block with its sign.
    def pixel(x, y):
        if math.hypot(max(abs(x - 60) - 40, 0), max(abs(y - 60) - 40, 0)) > 18:
            return NONE
        if carving(name, (x - 60) / 44.0, (y - 60) / 44.0):
            return (50, 48, 44, 255)
        return shade((180, 176, 166, 255), (140, 136, 128, 255), math.hypot(x - 40, y - 40) / 100.0)
    return pixel


def draw_sequence_pictures(write_png):
    write_png(pic("parchment"), 1024, 768, parchment)
    write_png(pic("letter_tile"), 84, 84, letter_tile)
    write_png(pic("harbour_night"), 1024, 768, harbour_night)
    write_png(pic("lamp_dark"), 130, 130, lamp(None))
    for name, _, colour in SEQUENCE_LAMPS:
        write_png(pic("lamp_%s" % name.lower()), 130, 130, lamp(colour))
    write_png(pic("stone_wall"), 1024, 768, stone_wall)
    for name, _ in STONES:
        write_png(pic("stone_%s" % name.lower()), 120, 120, stone(name))


# ---- pictures of the spyglass ------------------------------------------------------------------------------

def sea(x, y):
    # The sea under a grey sky, the horizon at a third of the height, and the lost boat far off.
    bx, by = BOAT
    if abs(x - bx) < 40 and by - 4 <= y < by + 12 and abs(x - bx) < 40 - (y - by + 4):
        return (120, 60, 30, 255)
    if abs(x - bx) < 3 and by - 40 <= y < by - 4:
        return (60, 40, 30, 255)
    if bx - 2 <= x < bx + 26 and by - 38 <= y < by - 8 and (x - bx) < (y - by + 38):
        return (240, 236, 220, 255)
    if y < SEA[1] // 3:
        return shade((170, 180, 190, 255), (120, 140, 160, 255), y / (SEA[1] / 3.0))
    wave = (x // 3 + int(8 * math.sin(y * 0.15))) % 60 < 4
    return (90, 130, 170, 255) if wave else shade((40, 80, 120, 255), (20, 50, 90, 255), y / float(SEA[1]))


def spyglass_room(x, y):
    # The lamp room's wall round the spyglass, its round window cut out (the view shows through it).
    vx, vy, vw, vh = VIEW
    if math.hypot(x - (vx + vw / 2), y - (vy + vh / 2)) < vw / 2 - 4:
        return NONE
    if 780 - 20 <= x < 780 + 20 and 184 <= y < 584 or 412 <= x < 612 and 620 <= y < 636:
        return (30, 24, 20, 255)
    return (80, 60, 44, 255) if (x // 64 + y // 64) % 2 else (74, 56, 40, 255)


def eyepiece(x, y):
    # The spyglass's brass rim and cross-hairs over the round view.
    d = math.hypot(x - 200, y - 200)
    if d > 198:
        return NONE
    if d > 186:
        return (200, 160, 70, 255)
    if (abs(x - 200) < 1.5 or abs(y - 200) < 1.5) and d > 12:
        return (20, 20, 20, 200)
    return NONE


def scale_mark(x, y):
    return (250, 220, 120, 255) if math.hypot(x - 12, y - 12) < 10 else NONE


def stop_button(x, y):
    d = math.hypot(x - 48, y - 48)
    if d > 46:
        return NONE
    if d > 40:
        return RIM
    return (210, 40, 30, 255) if not (abs(x - 48) < 18 and abs(y - 48) < 18) else (250, 240, 230, 255)


def draw_telescope_pictures(write_png):
    write_png(pic("sea"), SEA[0], SEA[1], sea)
    write_png(pic("spyglass_room"), 1024, 768, spyglass_room)
    write_png(pic("eyepiece"), 400, 400, eyepiece)
    write_png(pic("scale_mark"), 24, 24, scale_mark)
    write_png(pic("stop"), 96, 96, stop_button)


# ---- pictures of the picture cards ----------------------------------------------------------------------------

def card_table(x, y):
    # Green baize with a darker border.
    if x < 40 or x >= 984 or y < 100 or y >= 740:
        return (20, 50, 34, 255)
    return (34, 90, 60, 255) if (x * 7 + y * 3) % 13 else (30, 84, 56, 255)


def card_back(x, y):
    # A card's back: dark blue with a gold lattice and rim.
    if x < 4 or y < 4 or x >= MEMO_CARD - 4 or y >= MEMO_CARD - 4:
        return (200, 160, 70, 255)
    if (x + y) % 20 < 2 or (x - y) % 20 < 2:
        return (170, 130, 60, 255)
    return (30, 40, 90, 255)


def card_face(name):
    # A card's face: cream with the picture in dark ink (the ring a plain circle).
    def pixel(x, y):
        if x < 4 or y < 4 or x >= MEMO_CARD - 4 or y >= MEMO_CARD - 4:
            return (200, 160, 70, 255)
        u, v = (x - MEMO_CARD / 2) / 44.0, (y - MEMO_CARD / 2) / 44.0
        on = abs(math.hypot(u, v) - 0.6) < 0.12 if name == "Ring" else carving(name, u, v)
        return (150, 40, 30, 255) if on else (246, 238, 214, 255)
    return pixel


def spark(x, y):
    d = math.hypot(x - 16, y - 16)
    if d > 15:
        return NONE
    return (255, 240, 160, int(255 * (1 - d / 15.0)))


def keepers_box(x, y):
    if y < 20:
        return (120, 80, 40, 255) if 4 <= x < 136 else NONE
    if x < 4 or x >= 136 or y >= 96:
        return RIM
    return (150, 100, 50, 255)


def draw_memo_pictures(write_png):
    write_png(pic("card_table"), 1024, 768, card_table)
    write_png(pic("card_back"), MEMO_CARD, MEMO_CARD, card_back)
    for name in MEMO_PICTURES:
        write_png(pic("face_%s" % name.lower()), MEMO_CARD, MEMO_CARD, card_face(name))
    write_png(pic("spark"), 32, 32, spark)
    write_png(pic("keepers_box"), 140, 100, keepers_box)


# ---- pictures of the bells ---------------------------------------------------------------------------------

BRASS = (200, 150, 60, 255)


def bell_beam(x, y):
    # The lighthouse's whitewashed wall, the dark beam the bells hang from with their ropes, and the card
    # with the tune: a note a bell, its size the bell's.
    cx, cy, cw, ch = TUNE_CARD
    if cx <= x < cx + cw and cy <= y < cy + ch:
        if x < cx + 5 or x >= cx + cw - 5 or y < cy + 5 or y >= cy + ch - 5:
            return (150, 110, 60, 255)
        step = (cw - 40) // len(BELL_TUNE)
        for i, name in enumerate(BELL_TUNE):
            size = dict((n, s) for n, _, s in BELLS)[name]
            nx, ny = cx + 20 + step * i + step // 2, cy + ch // 2
            if math.hypot(x - nx, y - ny) < size / 5.0:
                return (40, 30, 24, 255)
        return (240, 230, 200, 255)
    if 150 <= y < 190:
        return shade((90, 60, 34, 255), (70, 46, 26, 255), ((x * 7 + y) % 23) / 23.0)
    for _, bx, _ in BELLS:
        if abs(x - bx) < 3 and 190 <= y < BELL_TOP:
            return (120, 100, 70, 255)
    course = (y // 48) % 2
    if y % 48 < 2 or (x + 60 * course) % 120 < 2:
        return (200, 198, 190, 255)
    return shade((236, 234, 226, 255), (220, 218, 210, 255), ((x * 3 + y * 5) % 17) / 17.0)


def bell(size):
    # A brass bell seen from the side: its crown, its flared body and its clapper under the rim.
    def pixel(x, y):
        u, v = (x - size / 2.0) / (size / 2.0), y / float(size)
        if v < 0.12:
            return (110, 80, 36, 255) if abs(u) < 0.12 else NONE
        if v > 0.9:
            return (90, 70, 40, 255) if math.hypot(u, (v - 0.93) * 4) < 0.18 else NONE
        half = 0.35 + 0.6 * ((v - 0.12) / 0.78) ** 2
        if abs(u) > half:
            return NONE
        if abs(u) > half - 0.06 or v > 0.84:
            return RIM if v > 0.86 else (150, 104, 40, 255)
        return shade((250, 214, 120, 255), BRASS, min(1.0, abs(u + 0.3) / 0.9))
    return pixel


def draw_bell_pictures(write_png):
    write_png(pic("bell_beam"), 1024, 768, bell_beam)
    for name, _, size in BELLS:
        write_png(pic("bell_%s" % name.lower()), size, size, bell(size))
