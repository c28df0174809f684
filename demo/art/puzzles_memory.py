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


BOARDS = [match_board, money_board]


def write_map(obj_, key, label, panel_, write_map_file, fade_curtain, page_node):
    global obj, panel
    obj, panel = obj_, panel_
    puzzles_kit.write_collection_map(
        __import__(__name__), BOARDS, obj, write_map_file, fade_curtain, page_node,
        """The memory collection of the "Puzzles" page, one board each, every one in its own holder, hidden
     until the page's switcher shows it and starts its game on the way in: the two keys alike among eight on
     the keeper's board (match), and the old coin found under the junk on the workbench (collect money).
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
