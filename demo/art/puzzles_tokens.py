# The tokens collection on the demo's "Puzzles" page (used by make_puzzles.py): its map
# (demo/Game/maps/puzzles_tokens.zullmap), one board a game, each in its own holder that the page's switcher
# shows on the way in, and the boards' pictures. Every board is authored solvable: a start whose solution is
# found here when the map is written, or a start reached by legal moves from the solved state.
#
# Adding a game: one entry in GAMES (its name and the text key of its name; the help line's key is the
# name's with "_HELP") and its board function in BOARDS.
import math
from collections import deque

import puzzles_kit
from puzzles_kit import back_to_the_page, digit_on, game_props, hint_remark, square, take_back_items

NAME = "Tokens"
TITLE = "PUZZLES_TOKENS"
INDEX = 2
KEYS = puzzles_kit.Keys(7061)
NODE = "7000:1:1:0:0:0:0:0:0:55:12"
MAP = "puzzles_tokens.zullmap"

GAMES = puzzles_kit.games(KEYS, [
    ("MoveTokens", "PUZZLE_MOVE_TOKENS"),
    ("LinkedSliders", "PUZZLE_LINKED_SLIDERS"),
    ("VisitOnce", "PUZZLE_VISIT_ONCE"),
    ("MagicSquare", "PUZZLE_MAGIC_SQUARE"),
    ("ShapesFit", "PUZZLE_SHAPES_FIT"),
    ("Letters", "PUZZLE_LETTERS", "items"),
])

obj = panel = None  # the page script's builders, set by write_map


def pic(name):
    return "tok_%s.png" % name


# ---- move tokens: the weather vane -------------------------------------------------------------------

# Six slots round a ring and one in the middle, linked to its two ring neighbours and to the middle. The
# three suns (attributes 1) must stand on the top three slots, the three moons (2) on the bottom three; a
# token moves into the only free slot linked to its own.
RING_CENTRE, RING_RADIUS = (512, 390), 200
RING_WANT = [1, 1, 2, 2, 2, 1]          # slot 0 at the top right, then clockwise
RING_START = [1, 2, 1, 2, 1, 2, None]   # the ring's six slots, then the middle (empty)


def ring_slots():
    places = []
    for i in range(6):
        a = -math.pi / 3 + i * math.pi / 3
        places.append((int(RING_CENTRE[0] + RING_RADIUS * math.cos(a)), int(RING_CENTRE[1] + RING_RADIUS * math.sin(a))))
    places.append(RING_CENTRE)
    links = {i: [(i + 1) % 6, (i + 5) % 6, 6] for i in range(6)}
    links[6] = list(range(6))
    return places, links


def ring_solution():
    """The fewest clicks (each on the slot whose token moves) from the start to the wanted tokens."""
    _, links = ring_slots()
    start = tuple(RING_START)
    goal_ok = lambda s: all(s[i] == RING_WANT[i] for i in range(6))
    seen = {start: []}
    todo = deque([start])
    while todo:
        state = todo.popleft()
        if goal_ok(state):
            return seen[state]
        hole = state.index(None)
        for j in links[hole]:
            nxt = list(state)
            nxt[hole], nxt[j] = nxt[j], None
            nxt = tuple(nxt)
            if nxt not in seen:
                seen[nxt] = seen[state] + [j]
                todo.append(nxt)
    return None


def move_tokens_board(gi, game, k):
    solution = ring_solution()
    assert solution and len(solution) >= 4, solution
    places, links = ring_slots()
    # The skip puts a token of the wanted kind on each slot that wants one.
    spare = {kind: [i for i in range(6) if RING_START[i] == kind] for kind in (1, 2)}
    skipped = {i: spare[RING_WANT[i]].pop() for i in range(6)}
    body = panel("Vane", k(10), RING_CENTRE[0] - 260, RING_CENTRE[1] - 260, 520, 520, pic("vane"), [("No Input", 1)])
    tokens = ""
    for i, (x, y) in enumerate(places):
        want = {1: "sun", 2: "moon"}[RING_WANT[i]] if i < 6 else "free"
        props = square(x, y, 96) + [("Texture Name", pic("slot_" + want)), ("Alpha Blend Mode", 1),
                                    ("Links", "|".join(k(20 + j) for j in links[i]))]
        if i < 6:
            props += [("Attributes", RING_WANT[i]), ("Game Skipped Token", k(40 + skipped[i]))]
        token = RING_START[i]
        if token:
            props.append(("Starting Token", k(40 + i)))
            tokens += obj("Token%d" % (i + 1), "CMoveTokensMGToken", k(40 + i),
                          square(x, y, 72) + [("Texture Name", pic("sun" if token == 1 else "moon")),
                                              ("Alpha Blend Mode", 1), ("Attributes", token)])
        body += obj("Slot%d" % (i + 1), "CMoveTokensMGSlot", k(20 + i), props)
    return obj(game["name"], "CMoveTokensMinigame", game["game"],
               game_props(game, [("Texture Name", pic("table")), ("Token Speed", 600)]),
               body + tokens + hint_remark(obj, k, game["help"]) + back_to_the_page(obj, k, KEYS))


# ---- linked sliders: the organ stops -----------------------------------------------------------------

# Three stops on tracks of 300 pixels; a stop dragged takes the stops it names along ("Linked Sliders" the
# same way, "Reverse Linked Sliders" the other way). Each must be let rest on its gold mark.
TRACK_TOP, TRACK_LEN = 190, 300
SLIDERS = [("Stop1", 352, 0.0, 0.6, ["Stop2"], []),
           ("Stop2", 512, 0.2, 0.6, [], ["Stop3"]),
           ("Stop3", 672, 0.5, 0.3, [], [])]


def sliders_solution():
    """Drags as (stop, change of its share of the track), each bringing the dragged stop to its mark, in
    an order that leaves every stop on its mark (checked here: links are one level deep and clamp)."""
    at = {name: start for name, _, start, _, _, _ in SLIDERS}
    want = {name: correct for name, _, _, correct, _, _ in SLIDERS}
    links = {name: (same, reverse) for name, _, _, _, same, reverse in SLIDERS}
    drags = []
    for name, *_ in SLIDERS:
        d = want[name] - at[name]
        drags.append((name, round(d, 6)))
        at[name] += d
        for other in links[name][0]:
            at[other] = min(1.0, max(0.0, at[other] + d))
        for other in links[name][1]:
            at[other] = min(1.0, max(0.0, at[other] - d))
    assert all(abs(at[n] - want[n]) < 1e-6 for n in at), at
    return drags


def sliders_board(gi, game, k):
    sliders_solution()
    body = ""
    keys = {name: k(20 + i) for i, (name, *_) in enumerate(SLIDERS)}
    for i, (name, x, start, correct, same, reverse) in enumerate(SLIDERS):
        body += panel(name + "Track", k(40 + 2 * i), x - 12, TRACK_TOP - 30, 24, TRACK_LEN + 60, pic("track"), [("No Input", 1)])
        body += panel(name + "Mark", k(41 + 2 * i), x - 44, int(TRACK_TOP + correct * TRACK_LEN) - 4, 88, 8, pic("mark"),
                      [("No Input", 1)])
        y = int(TRACK_TOP + start * TRACK_LEN)
        body += obj(name, "CLinkedSlider", keys[name],
                    square(x, y, 72) + [("Texture Name", pic("stop_%d" % (i + 1))), ("Alpha Blend Mode", 1),
                                        ("Top Position", "%d:%d" % (x, TRACK_TOP)),
                                        ("Bottom Position", "%d:%d" % (x, TRACK_TOP + TRACK_LEN)),
                                        ("Start Percentage", start), ("Correct Percentage", correct),
                                        ("Tolerance in pixels", 12),
                                        ("Linked Sliders", "|".join(keys[n] for n in same)),
                                        ("Reverse Linked Sliders", "|".join(keys[n] for n in reverse))])
    return obj(game["name"], "CLinkedSlidersMinigame", game["game"],
               game_props(game, [("Texture Name", pic("organ"))]),
               body + hint_remark(obj, k, game["help"]) + back_to_the_page(obj, k, KEYS))


# ---- visit once: the lamplighter's round -------------------------------------------------------------

# Eight lamps joined by paths; the lamplighter starts at the first and must light every lamp once, never
# coming back to one already lit.
VISIT_PLACES = [(250, 200), (512, 170), (774, 200), (300, 400), (724, 400), (250, 600), (512, 560), (774, 600)]
VISIT_GRAPH = "0,1,3\\n1,2,3,4\\n2,4\\n3,5,6\\n4,6,7\\n5,6\\n6,7"


def visit_links():
    links = {i: [] for i in range(len(VISIT_PLACES))}
    for line in VISIT_GRAPH.split("\\n"):
        nodes = [int(v) for v in line.split(",")]
        for other in nodes[1:]:
            links[nodes[0]].append(other)
            links[other].append(nodes[0])
    return links


def visit_solution():
    links = visit_links()
    n = len(VISIT_PLACES)

    def walk(path):
        if len(path) == n:
            return path
        for nxt in links[path[-1]]:
            if nxt not in path:
                found = walk(path + [nxt])
                if found:
                    return found
        return None
    return walk([0])


def visit_board(gi, game, k):
    solution = visit_solution()
    assert solution, "the lamplighter's round visits every lamp"
    links = visit_links()
    body = panel("Paths", k(10), 0, 0, 1024, 768, pic("visit_paths"), [("No Input", 1)])
    for i, (x, y) in enumerate(VISIT_PLACES):
        body += obj("Lamp%d" % (i + 1), "CVisitOnceMGSlot", k(20 + i),
                    square(x, y, 88) + [("Texture Name", pic("visit_lamp")), ("Alpha Blend Mode", 1),
                                        ("Links", "|".join(k(20 + j) for j in links[i]))])
    body += obj("Lighter", "CVisitOnceMGToken", k(40),
                square(*VISIT_PLACES[0], 64) + [("Texture Name", pic("visit_lighter")), ("Alpha Blend Mode", 1),
                                                ("Current Slot", k(20))])
    return obj(game["name"], "CVisitOnceMinigame", game["game"],
               game_props(game, [("Texture Name", pic("night")), ("Graph Connections", VISIT_GRAPH),
                                 ("Token", k(40)), ("Token Speed", 900),
                                 ("Visited Slot Texture", pic("visit_lamp_lit"))]),
               body + hint_remark(obj, k, game["help"]) + back_to_the_page(obj, k, KEYS))


# ---- the magic square --------------------------------------------------------------------------------

# The square of 15: five numbers printed, the other four on tiles that the first entry shuffles; a tile
# dragged onto another swaps the two.
MAGIC_LAYOUT = "x,7,x,9,x,x,4,x,8"
MAGIC_TILES = [2, 6, 5, 1, 3]  # in the order of the layout's "x" places: the solution


def magic_board(gi, game, k):
    body = ""
    for i, v in enumerate(MAGIC_TILES):
        body += obj("Tile%d" % v, "CMagicSquareMGElement", k(20 + i),
                    square(0, 0, 110) + [("Texture Name", pic("tile_%d" % v)), ("Alpha Blend Mode", 1),
                                         ("Element Value", v)])
    board = obj(game["name"], "CMagicSquareMinigame", game["game"],
                game_props(game, [("Texture Name", pic("magic_board")), ("Size", 3), ("Magic Number", 15),
                                  ("Flight Time", 0.2), ("Board Layout", MAGIC_LAYOUT)], (332, 174, 360, 360)),
                body + hint_remark(obj, k, game["help"]) + back_to_the_page(obj, k, KEYS))
    return panel("Table", k(10), 0, 0, 1024, 768, pic("table"), [("No Input", 1)]) + board


# ---- shapes fit: the keeper's tool tray ---------------------------------------------------------------------

# The tray of four by three cells and four wooden pieces on the shelf under it; a piece dragged onto the
# tray snaps to its cells where it finds them free. The four fill the tray in one way only.
FIT_CELL = 64
FIT_TRAY = (384, 130, 4, 3)  # left, top, columns, rows
FIT_PIECES = [("Corner", "11\\n1.", (0, 0)), ("Hook", "11\\n.1\\n.1", (2, 0)), ("Bar", "11", (1, 1)),
              ("Plank", "111", (0, 2))]
FIT_SHELF = (150, 420, 724)


def fit_cells(desc):
    return [(c, r) for r, row in enumerate(desc.split("\\n")) for c, ch in enumerate(row) if ch not in " 0."]


def fit_solutions():
    """The number of ways the pieces fill the tray (each piece in its own shape, none turned)."""
    _, _, columns, rows = FIT_TRAY

    def place(i, free):
        if i == len(FIT_PIECES):
            return 1 if not free else 0
        cells = fit_cells(FIT_PIECES[i][1])
        count = 0
        for x in range(columns):
            for y in range(rows):
                moved = {(c + x, r + y) for c, r in cells}
                if moved <= free:
                    count += place(i + 1, free - moved)
        return count
    return place(0, {(c, r) for c in range(columns) for r in range(rows)})


def shapes_board(gi, game, k):
    assert fit_solutions() == 1, fit_solutions()
    left, top, columns, rows = FIT_TRAY
    pieces = ""
    for i, (name, desc, (x, y)) in enumerate(FIT_PIECES):
        lines = desc.split("\\n")
        pieces += obj(name, "CMinigameObject", k(30 + i),
                      [("Position", "%d:%d" % (x * FIT_CELL, y * FIT_CELL)), ("Width", len(lines[0]) * FIT_CELL),
                       ("Height", len(lines) * FIT_CELL), ("Texture Name", pic("piece_%s" % name.lower())),
                       ("Alpha Blend Mode", 1)])
    sx, sy, sw = FIT_SHELF
    body = obj("Shelf", "CWidget", k(10), [("Position", "%d:%d" % (sx, sy)), ("Width", sw), ("Height", 10),
                                          ("No Input", 1)])
    rect = [("Position", "%d:%d" % (left, top)), ("Width", columns * FIT_CELL), ("Height", rows * FIT_CELL),
            ("No Input", 1)]
    body += obj("Tray", "CWidget", k(11), rect)
    body += obj("Loose", "CWidget", k(12), rect)
    body += obj("Pieces", "CWidget", k(13), [("Position", "%d:%d" % (left, top)), ("Width", 0), ("Height", 0),
                                            ("No Input", 1)], pieces)
    board_desc = "\\n".join("1" * columns for _ in range(rows))
    return obj(game["name"], "CShapesFitMinigame", game["game"],
               game_props(game, [("Texture Name", pic("tray_table")), ("Blocks", k(13)), ("Blocks home parent", k(10)),
                                 ("Board Rect", k(11)), ("Unmatched Pieces Board Rect", k(12)),
                                 ("Board Desc", board_desc),
                                 ("Blocks Desc", "|".join(desc for _, desc, _ in FIT_PIECES))]),
               body + hint_remark(obj, k, game["help"]) + back_to_the_page(obj, k, KEYS))


# ---- letters: the keeper's word on the lamp-post's sign ----------------------------------------------------

# The sign's five boxes each want a letter of the word; the game hands the player the letters, muddled, into
# the inventory bar on its start, and each goes from the bar into a box (a click on a filled box gives its
# letter back). With every letter in its box the word lights up and the game finishes.
LETTERS_WORD = "LIGHT"
LETTERS_HANDED = "GTLHI"
LETTER_BOX, LETTER_W, LETTER_H = 112, 64, 88
LETTERS_Y = 360


def letter_box_x(i):
    return 512 + (i - (len(LETTERS_WORD) - 1) / 2.0) * (LETTER_BOX + 24)


def letters_board(gi, game, k):
    assert sorted(LETTERS_HANDED) == sorted(LETTERS_WORD) and LETTERS_HANDED != LETTERS_WORD
    body = panel("Sign", k(10), 96, LETTERS_Y - 150, 832, 300, pic("sign"), [("No Input", 1)])
    # The word's glow, shown once every letter is in its box.
    body += panel("Glow", k(11), 96, LETTERS_Y - 150, 832, 300, pic("sign_glow"), [("No Input", 1), ("Visible", 0)])
    for i, c in enumerate(LETTERS_WORD):
        body += obj("Box%d" % (i + 1), "CLetterItemBox", k(20 + i),
                    square(int(letter_box_x(i)), LETTERS_Y, LETTER_BOX) +
                    [("Texture Name", pic("letter_box")), ("Alpha Blend Mode", 1), ("Item Pattern Name", "Letter"),
                     ("Good Item Pattern Name", c)])
    letters = ""
    give = ""
    for i, c in enumerate(LETTERS_HANDED):
        letter = k(40 + i)
        letters += obj("Letter" + c, "CLetterItem", letter,
                       [("Visible", 0), ("Item name", "PUZZLE_LETTERS_LETTER"), ("Width", LETTER_W),
                        ("Height", LETTER_H), ("Texture Name", pic("letter_" + c)), ("Icon Image", pic("letter_" + c)),
                        ("Alpha Blend Mode", 1), ("Second Texture Name", pic("letter_" + c)), ("Special Name", c)])
        # Handed into the bar on the game's start, while the letter is nowhere yet.
        give += obj("Give" + c, "CAddItemAction", k(60 + 3 * i), [("Target", letter), ("Instant Collect", 1)],
                    obj("Conditions", "CHierarchyObject", k(61 + 3 * i), [],
                        obj("NotHandedYet", "CItemOnMapCondition", k(62 + 3 * i), [("Item", letter)])))
    body += obj("Letters", "CHierarchyObject", k(39), [], letters)
    body += obj("OnStart", "CHierarchyObject", k(59), [], give)
    # The sign has no second part: the word spelt, it glows, and the game finishes on the next frame.
    body += obj("OnFirstPartCompleted", "CHierarchyObject", k(80), [],
                obj("LightTheWord", "CShowAction", k(81), [("Target", k(11))]))
    # The skip puts every letter into its box, also the ones still waiting in the bar: they leave the bar
    # first.
    body += obj("OnSkipped", "CHierarchyObject", k(82), [],
                take_back_items(obj, k, [k(40 + i) for i in range(len(LETTERS_HANDED))]))
    return obj(game["name"], "CLettersMinigame", game["game"],
               game_props(game, [("Texture Name", pic("lamp_post"))]),
               body + hint_remark(obj, k, game["help"]) + back_to_the_page(obj, k, KEYS))


BOARDS = [move_tokens_board, sliders_board, visit_board, magic_board, shapes_board, letters_board]


def write_map(obj_, key, label, panel_, write_map_file, fade_curtain, page_node):
    global obj, panel
    obj, panel = obj_, panel_
    puzzles_kit.write_collection_map(
        __import__(__name__), BOARDS, obj, write_map_file, fade_curtain, page_node,
        """The tokens collection of the "Puzzles" page, one board each, every one in its own holder, hidden
     until the page's switcher shows it and starts its game on the way in: the suns and moons moved round
     the weather vane to their halves (move tokens), the organ's three linked stops let rest on their marks
     (linked sliders), the lamplighter's round that lights every lamp once (visit once), the square of 15
     (magic square), the keeper's tool tray filled by its four wooden pieces (shapes fit) and the lamp-post's
     sign, whose word the letters the game hands into the inventory bar spell, each put into its box
     (letters). Every board is solvable from its start. A game once finished (solved or skipped), and
     the arrow in the bottom left corner at any time, lead back to the page. Written by
     demo/art/make_puzzles.py.""")


# ---- pictures ----------------------------------------------------------------------------------------

NONE = (0, 0, 0, 0)
RIM = (28, 20, 14, 255)


def mix3(a, b, t):
    t = max(0.0, min(1.0, t))
    return tuple(a[i] + (b[i] - a[i]) * t for i in range(len(a)))


def seg_dist(px, py, ax, ay, bx, by):
    dx, dy = bx - ax, by - ay
    t = max(0.0, min(1.0, ((px - ax) * dx + (py - ay) * dy) / float(dx * dx + dy * dy)))
    return math.hypot(px - ax - t * dx, py - ay - t * dy)


def table(x, y):
    # Green baize with a soft vignette, for the tokens.
    d = ((x - 512) / 512.0) ** 2 + ((y - 384) / 384.0) ** 2
    grain = ((x * 7 + y * 13) % 17) / 17.0
    return mix3(mix3((40, 90, 70, 255), (34, 80, 62, 255), grain), (12, 30, 24, 255), d * 0.7)


def vane(x, y):
    d = math.hypot(x - 260, y - 260)
    if d > 256:
        return NONE
    if d > 248:
        return (170, 130, 60, 255)
    # The upper half warm (the suns'), the lower half cool (the moons'), cut by the slots' ring line.
    base = (120, 90, 40, 255) if y < 260 else (40, 60, 110, 255)
    if abs(d - RING_RADIUS) < 4:
        return (200, 170, 110, 255)
    return mix3(base, (20, 16, 12, 255), d / 300.0)


def slot(kind):
    rim = {"sun": (240, 190, 60, 255), "moon": (150, 180, 240, 255), "free": (200, 200, 200, 255)}[kind]

    def pixel(x, y):
        d = math.hypot(x - 48, y - 48)
        if d > 46:
            return NONE
        if d > 40:
            return rim
        return (30, 26, 22, 220)
    return pixel


def sun(x, y):
    d = math.hypot(x - 36, y - 36)
    a = math.atan2(y - 36, x - 36)
    if d < 20:
        return mix3((255, 230, 110, 255), (240, 150, 40, 255), d / 20.0)
    if d < 33 and math.cos(10 * a) > 0.3:
        return (240, 170, 40, 255)
    return NONE


def moon(x, y):
    if math.hypot(x - 36, y - 36) < 30 and math.hypot(x - 50, y - 28) > 24:
        return mix3((230, 236, 255, 255), (150, 170, 220, 255), math.hypot(x - 28, y - 40) / 30.0)
    return NONE


def organ(x, y):
    # Dark wood with the pipes' gold ends along the top.
    if y < 110 and (x // 40) % 2 == 0 and 160 < x < 864:
        return mix3((230, 200, 120, 255), (150, 110, 50, 255), abs((x % 40) - 20) / 20.0)
    return (70, 44, 30, 255) if (x // 64) % 2 else (62, 38, 26, 255)


def track(x, y):
    return RIM if x < 3 or x > 20 else (40, 30, 24, 255)


def mark(x, y):
    return (240, 200, 80, 255)


def stop(colour):
    def pixel(x, y):
        d = math.hypot(x - 36, y - 36)
        if d > 34:
            return NONE
        if d > 30:
            return RIM
        return mix3(colour, (255, 255, 255, 255), max(0.0, 1 - math.hypot(x - 28, y - 26) / 20.0) * 0.5)
    return pixel


def night(x, y):
    star = (x * 73 + y * 151) % 997 == 0
    return (250, 250, 220, 255) if star else mix3((16, 20, 46, 255), (40, 40, 70, 255), y / 768.0)


def visit_paths():
    links = visit_links()
    segs = [(VISIT_PLACES[a], VISIT_PLACES[b]) for a in links for b in links[a] if a < b]

    def pixel(x, y):
        for (ax, ay), (bx, by) in segs:
            if seg_dist(x, y, ax, ay, bx, by) < 5:
                return (170, 150, 110, 255)
        return NONE
    return pixel


def lamp(lit):
    def pixel(x, y):
        d = math.hypot(x - 44, y - 44)
        if lit and d < 42:
            glow = max(0.0, 1 - d / 42.0)
            if d < 16:
                return (255, 240, 160, 255)
            return (255, 210, 90, int(200 * glow))
        if d < 16:
            return (90, 84, 70, 255)
        if d < 19:
            return RIM
        return NONE
    return pixel


def lighter(x, y):
    # The lamplighter's hat seen from above, with his pole.
    if seg_dist(x, y, 10, 54, 54, 10) < 3:
        return (140, 100, 60, 255)
    d = math.hypot(x - 32, y - 32)
    if d < 18:
        return (40, 36, 50, 255) if d > 10 else (70, 60, 80, 255)
    return NONE


def tile(n):
    def pixel(x, y):
        if x < 4 or y < 4 or x >= 106 or y >= 106:
            return RIM
        if digit_on(n, x - 35, y - 23):
            return (60, 40, 20, 255)
        return mix3((250, 236, 200, 255), (220, 196, 150, 255), y / 110.0)
    return pixel


def magic_board_picture(x, y):
    c, r = x // 120, y // 120
    if x % 120 < 4 or y % 120 < 4 or x >= 356 or y >= 356:
        return (170, 130, 60, 255)
    field = MAGIC_LAYOUT.split(",")[r * 3 + c] if r < 3 and c < 3 else "x"
    if field != "x" and digit_on(int(field), x % 120 - 40, y % 120 - 28):
        return (240, 220, 170, 255)
    return (60, 44, 34, 255)


def draw_pictures(write_png, mix):
    draw_shapes_pictures(write_png)
    draw_letters_pictures(write_png)
    write_png(pic("table"), 1024, 768, table)
    write_png(pic("vane"), 520, 520, vane)
    for kind in ("sun", "moon", "free"):
        write_png(pic("slot_" + kind), 96, 96, slot(kind))
    write_png(pic("sun"), 72, 72, sun)
    write_png(pic("moon"), 72, 72, moon)
    write_png(pic("organ"), 1024, 768, organ)
    write_png(pic("track"), 24, TRACK_LEN + 60, track)
    write_png(pic("mark"), 88, 8, mark)
    for i, colour in enumerate(((200, 60, 50, 255), (60, 150, 70, 255), (60, 90, 200, 255))):
        write_png(pic("stop_%d" % (i + 1)), 72, 72, stop(colour))
    write_png(pic("night"), 1024, 768, night)
    write_png(pic("visit_paths"), 1024, 768, visit_paths())
    write_png(pic("visit_lamp"), 88, 88, lamp(False))
    write_png(pic("visit_lamp_lit"), 88, 88, lamp(True))
    write_png(pic("visit_lighter"), 64, 64, lighter)
    for v in MAGIC_TILES:
        write_png(pic("tile_%d" % v), 110, 110, tile(v))
    write_png(pic("magic_board"), 360, 360, magic_board_picture)


# ---- pictures of the tool tray ------------------------------------------------------------------------------

def tray_table(x, y):
    # The workbench's planks with the tray of four by three cells set into it.
    left, top, columns, rows = FIT_TRAY
    w, h = columns * FIT_CELL, rows * FIT_CELL
    if left - 8 <= x < left + w + 8 and top - 8 <= y < top + h + 8:
        if not (left <= x < left + w and top <= y < top + h):
            return (70, 44, 24, 255)
        if (x - left) % FIT_CELL < 2 or (y - top) % FIT_CELL < 2:
            return (60, 40, 24, 255)
        return (40, 28, 18, 255)
    sx, sy, sw = FIT_SHELF
    if sx <= x < sx + sw and sy - 6 <= y < sy:
        return (90, 60, 34, 255)
    return (140, 100, 60, 255) if (y // 48) % 2 else (130, 92, 54, 255)


def fit_piece(desc, colour):
    # A wooden piece in its shape, each cell with a bevel.
    cells = set(fit_cells(desc))

    def pixel(x, y):
        c, r = x // FIT_CELL, y // FIT_CELL
        if (c, r) not in cells:
            return NONE
        u, v = x % FIT_CELL, y % FIT_CELL
        inner = [((c - 1, r) in cells) or u >= 3, ((c + 1, r) in cells) or u < FIT_CELL - 3,
                 ((c, r - 1) in cells) or v >= 3, ((c, r + 1) in cells) or v < FIT_CELL - 3]
        if not all(inner):
            return (50, 30, 16, 255)
        return tuple(int(ch * (0.9 + 0.1 * (((x * 3 + y * 7) % 11) / 11.0))) for ch in colour) + (255,)
    return pixel


def draw_shapes_pictures(write_png):
    write_png(pic("tray_table"), 1024, 768, tray_table)
    colours = [(210, 160, 90), (180, 120, 70), (220, 190, 120), (160, 110, 80)]
    for (name, desc, _), colour in zip(FIT_PIECES, colours):
        lines = desc.split("\\n")
        write_png(pic("piece_%s" % name.lower()), len(lines[0]) * FIT_CELL, len(lines) * FIT_CELL,
                  fit_piece(desc, colour))


# ---- pictures of the letters ------------------------------------------------------------------------------

# Each letter's strokes in a box of 40 x 56: (left, top, width, height).
LETTER_STROKES = {
    "L": [(0, 0, 10, 56), (0, 46, 40, 10)],
    "I": [(15, 0, 10, 56), (4, 0, 32, 10), (4, 46, 32, 10)],
    "G": [(0, 0, 40, 10), (0, 0, 10, 56), (0, 46, 40, 10), (30, 26, 10, 30), (20, 26, 20, 9)],
    "H": [(0, 0, 10, 56), (30, 0, 10, 56), (0, 23, 40, 10)],
    "T": [(0, 0, 40, 10), (15, 0, 10, 56)],
}


def lamp_post(x, y):
    # The garden at night behind the lamp-post: a dark blue sky over the hedge, the post's shadow.
    if y > 560:
        return (22, 40, 26, 255) if (x // 24 + y // 24) % 2 else (26, 46, 30, 255)
    if 496 <= x < 528:
        return (30, 26, 24, 255)
    return mix3((14, 18, 44, 255), (34, 40, 76, 255), y / 560.0)


def sign(x, y):
    # The sign's oak board with a dark rim, hanging from two chains.
    if x < 10 or y < 10 or x >= 822 or y >= 290:
        return RIM
    grain = ((x * 3 + y * 11) % 23) / 23.0
    return (120 + int(20 * grain), 78 + int(14 * grain), 42 + int(8 * grain), 255)


def sign_glow(x, y):
    # A warm glow round the whole board.
    d = min(x, y, 831 - x, 299 - y)
    if d > 16:
        return NONE
    return (255, 220, 120, int(200 * (1.0 - d / 16.0)))


def letter_box(x, y):
    # A recess cut into the board for a letter.
    e = min(x, y, LETTER_BOX - 1 - x, LETTER_BOX - 1 - y)
    if e < 4:
        return (70, 44, 24, 255)
    return (52, 34, 20, 255)


def letter_tile(c):
    strokes = LETTER_STROKES[c]

    def pixel(x, y):
        # A pale wooden tile with the letter burnt into it.
        if x < 2 or y < 2 or x >= LETTER_W - 2 or y >= LETTER_H - 2:
            return RIM
        lx, ly = x - (LETTER_W - 40) // 2, y - (LETTER_H - 56) // 2
        if any(sx <= lx < sx + sw and sy <= ly < sy + sh for sx, sy, sw, sh in strokes):
            return (40, 24, 14, 255)
        return (226, 196, 140, 255)
    return pixel


def draw_letters_pictures(write_png):
    write_png(pic("lamp_post"), 1024, 768, lamp_post)
    write_png(pic("sign"), 832, 300, sign)
    write_png(pic("sign_glow"), 832, 300, sign_glow)
    write_png(pic("letter_box"), LETTER_BOX, LETTER_BOX, letter_box)
    for c in sorted(set(LETTERS_WORD)):
        write_png(pic("letter_" + c), LETTER_W, LETTER_H, letter_tile(c))
