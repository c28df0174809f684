# The mazes collection on the demo's "Puzzles" page (used by make_puzzles.py): its map
# (demo/Game/maps/puzzles_mazes.zullmap), one board a game, each in its own holder that the page's switcher
# shows on the way in, and the boards' pictures. Every board is authored solvable: the maze's and the
# sliding blocks' layout texts are solved by a breadth-first search here when the map is written, the pipes
# and the circuit start a few quarter turns away from their solved states, and the lamps' two corners light
# the whole board.
#
# Adding a game: one entry in GAMES (its name and the text key of its name; the help line's key is the
# name's with "_HELP") and its board function in BOARDS.
import math
from collections import deque

import puzzles_kit
from puzzles_kit import HELP_BOTTOM, back_to_the_page, game_props, hint_remark, square

NAME = "Mazes"
TITLE = "PUZZLES_MAZES"
INDEX = 6
KEYS = puzzles_kit.Keys(7067)
NODE = "7000:1:1:0:0:0:0:0:0:55:17"
MAP = "puzzles_mazes.zullmap"

GAMES = puzzles_kit.games(KEYS, [
    ("Maze", "PUZZLE_MAZE"),
    ("SlidingBlocks", "PUZZLE_SLIDING_BLOCKS"),
    ("Pipes", "PUZZLE_PIPES"),
    ("Circuit", "PUZZLE_CIRCUIT"),
    ("Lamps", "PUZZLE_LAMPS"),
    ("Sokoban", "PUZZLE_SOKOBAN"),
])

obj = panel = None  # the page script's builders, set by write_map


def pic(name):
    return "mz_%s.png" % name


def finish_on(k, n, event, game):
    """An action list that finishes the game when the board raises the event."""
    return obj(event, "CHierarchyObject", k(n), [],
               obj("Finish", "CFinishMinigameAction", k(n + 1), [("Target", game["game"])]))


# ---- the maze: the hedge garden ----------------------------------------------------------------------

# The text rows of the board ("\n" between them in the field); the grid adds a free row above and below
# and a free column on the right. The gardener starts at "c", must take the key "k" and reach the gate "f".
MAZE_ROWS = ["c..1.", "11.1k", "...1.", ".1...", ".1f1."]
# The maze's top row starts below the help line's strip; its bottom row ends above the screen's edge.
MAZE_X, MAZE_Y, MAZE_CELL = 272, 104, 80


def maze_grid():
    cols = max(len(r) for r in MAZE_ROWS)
    cols += cols % 2
    rows = [["."] * cols] + [list(r.ljust(cols, ".")) for r in MAZE_ROWS] + [["."] * cols]
    if len(rows) % 2:
        rows.append(["."] * cols)
    return rows


def maze_solution():
    """The arrows of the breadth-first search's shortest run: (column, row, direction) each, the direction
    0 right, 1 down, 2 left, 3 up; the run sets off to the right and an arrow acts once."""
    grid = maze_grid()
    rows, cols = len(grid), len(grid[0])
    start = next((c, r) for r in range(rows) for c in range(cols) if grid[r][c] == "c")
    keys = [(c, r) for r in range(rows) for c in range(cols) if grid[r][c] == "k"]
    steps = [(1, 0), (0, 1), (-1, 0), (0, -1)]
    queue = deque([(start, 0, 0, ())])
    seen = set()
    while queue:
        (c, r), d, mask, arrows = queue.popleft()
        if ((c, r), d, mask) in seen:
            continue
        seen.add(((c, r), d, mask))
        if grid[r][c] == "f":
            if mask == (1 << len(keys)) - 1:
                return list(arrows)
            continue
        if (c, r) in keys:
            mask |= 1 << keys.index((c, r))
        placed = any(a[:2] == (c, r) for a in arrows)
        for nd in range(4):
            if nd != d and placed:
                continue
            nc, nr = c + steps[nd][0], r + steps[nd][1]
            if not (0 <= nc < cols and 0 <= nr < rows) or grid[nr][nc] == "1":
                continue
            queue.append(((nc, nr), nd, mask, arrows + (((c, r, nd),) if nd != d else ())))
    return None


def maze_board(gi, game, k):
    assert maze_solution(), "the maze has a way through its key to the gate"
    grid = maze_grid()
    w, h = MAZE_CELL * len(grid[0]), MAZE_CELL * len(grid)
    assert MAZE_Y >= HELP_BOTTOM and MAZE_Y + h <= 768, "the maze keeps clear of the help line, inside the screen"
    anchor = lambda c, r: (int(c * MAZE_CELL + MAZE_CELL * 0.75), int(r * MAZE_CELL + MAZE_CELL * 0.75))
    sx, sy = anchor(0, 1)
    body = obj("Key", "CPanel", k(10), square(-200, -200, 56) + [("Texture Name", pic("key")), ("Alpha Blend Mode", 1),
                                                               ("Visible", 0), ("No Input", 1)])
    body += obj("Arrow", "CPanel", k(11), square(-200, -200, 56) + [("Texture Name", pic("arrow")),
                                                                  ("Alpha Blend Mode", 1), ("Visible", 0),
                                                                  ("No Input", 1)])
    body += obj("Gardener", "CPanel", k(12), square(sx, sy, 64) + [("Texture Name", pic("gardener")),
                                                                 ("Alpha Blend Mode", 1), ("No Input", 1)])
    fx, fy = next(anchor(c, r) for r in range(len(grid)) for c in range(len(grid[0])) if grid[r][c] == "f")
    body += obj("Gate", "CPanel", k(14), square(fx, fy, 72) + [("Texture Name", pic("gate")), ("Alpha Blend Mode", 1),
                                                             ("No Input", 1)])
    go = obj("GO", "CButton", k(13), [("Position", "%d:%d" % (800 - MAZE_X, 560 - MAZE_Y)), ("Width", 140),
                                      ("Height", 64), ("Texture Name (up)", pic("go")), ("Alpha Blend Mode", 1),
                                      ("Plays mechanics sounds", 1), ("Caption", "PUZZLE_MAZE_GO"),
                                      ("Font Name", "Button"), ("Text Color", "1:0.95:0.8:1")])
    textures = "|".join(pic("wall_%d" % code) for code in range(16))
    props = game_props(game, [("Texture Name", pic("garden")), ("Alpha Blend Mode", 1),
                              ("Board", "\\n".join(MAZE_ROWS)), ("Key Pattern Object", k(10)),
                              ("Arrow Pattern Object", k(11)), ("Character", k(12)), ("GO button", k(13)),
                              ("Character move time", 0.2), ("Texture files", textures)],
                       place=(MAZE_X, MAZE_Y, w, h))
    return obj(game["name"], "CMazeMinigame", game["game"], props,
               body + go + hint_remark(obj, k, game["help"]) + back_to_the_page(obj, k, KEYS))


# ---- sliding blocks: the flower pots ------------------------------------------------------------------

SLIDER_LAYOUT = ["XXXXXXX", "X     X", "X   XcX", "X   XcX", "XXXXXXX"]
SLIDER_POTS = [("PotA", 0, 0), ("PotB", 2, 0)]
SLIDER_X, SLIDER_Y, SLIDER_CELL = 312, 264, 80


def slider_solution():
    cols, rows = len(SLIDER_LAYOUT[0]) - 2, len(SLIDER_LAYOUT) - 2
    cell = lambda c, r: SLIDER_LAYOUT[r + 1][c + 1]
    goal = {(c, r) for r in range(rows) for c in range(cols) if cell(c, r) == "c"}
    start = tuple((c, r) for _, c, r in SLIDER_POTS)
    prev = {start: None}
    queue = deque([start])
    while queue:
        s = queue.popleft()
        if set(s) >= goal:
            moves = []
            while prev[s]:
                s, move = prev[s]
                moves.insert(0, move)
            return moves
        for b, (c, r) in enumerate(s):
            for dc, dr in ((1, 0), (-1, 0), (0, 1), (0, -1)):
                n = 0
                while True:
                    nc, nr = c + dc * (n + 1), r + dr * (n + 1)
                    if not (0 <= nc < cols and 0 <= nr < rows) or cell(nc, nr) == "X" or (nc, nr) in s:
                        break
                    n += 1
                    t = list(s)
                    t[b] = (nc, nr)
                    t = tuple(t)
                    if t not in prev:
                        prev[t] = (s, (b, (c, r), (nc, nr)))
                        queue.append(t)
    return None


def slider_board(gi, game, k):
    assert slider_solution(), "the pots reach the marks"
    cols, rows = len(SLIDER_LAYOUT[0]) - 2, len(SLIDER_LAYOUT) - 2
    pots = ""
    for i, (name, c, r) in enumerate(SLIDER_POTS):
        pots += obj(name, "CSliderBlock", k(20 + i),
                    [("Texture Name", pic("pot")), ("Alpha Blend Mode", 1), ("No Input", 1), ("Block Layout", "O"),
                     ("Initial grid position (X)", c), ("Initial grid position (Y)", r)])
    board = obj("Bed", "CSliderBoard", k(10),
                [("Position", "%d:%d" % (SLIDER_X, SLIDER_Y)), ("Width", cols * SLIDER_CELL),
                 ("Height", rows * SLIDER_CELL), ("Texture Name", pic("bed")), ("Alpha Blend Mode", 1),
                 ("Board Layout", "\\n".join(SLIDER_LAYOUT))],
                pots + finish_on(k, 30, "OnSolved", game))
    return obj(game["name"], "CSliderMinigame", game["game"], game_props(game, [("Texture Name", pic("table")),
                                                                               ("Alpha Blend Mode", 1)]),
               board + hint_remark(obj, k, game["help"]) + back_to_the_page(obj, k, KEYS))


# ---- pipes: the rain barrel ---------------------------------------------------------------------------

# A 3 x 3 board at (352, 224), cells of 120: (column, row, openings of the solved piece, role, start state).
PIPE_CELL, PIPE_X, PIPE_Y = 120, 352, 224
PIPES = [
    (0, 0, "r", "origin", 0), (1, 0, "lr", "", 1), (2, 0, "ld", "", 2),
    (2, 1, "ud", "", 1), (2, 2, "ul", "", 3), (1, 2, "rl", "", 1), (0, 2, "r", "outflow", 2),
    (0, 1, "ud", "spare", 1), (1, 1, "ur", "spare", 0),
]


def pipe_board(gi, game, k):
    pieces = ""
    for i, (c, r, flows, role, state) in enumerate(PIPES):
        props = square(PIPE_X + c * PIPE_CELL + PIPE_CELL // 2, PIPE_Y + r * PIPE_CELL + PIPE_CELL // 2, PIPE_CELL)
        props += [("Texture Name", pic("pipe_" + "".join(sorted(flows)))), ("Alpha Blend Mode", 1),
                  ("loaded_from_save", 1), ("rotation_state", state), ("Rotation", "%.7f" % (state * math.pi / 2))]
        for side, field in (("u", "Flow up"), ("d", "Flow down"), ("l", "Flow left"), ("r", "Flow right")):
            if side in flows:
                props.append((field, 1))
        if role == "origin":
            props += [("Origin", 1), ("Is fixed", 1)]
        if role == "outflow":
            props.append(("Outflow", 1))
        if role != "spare":
            props.append(("Part of solution", 1))
        pieces += obj("Pipe%d" % i, "CPipesElement", k(20 + i), props)
    return obj(game["name"], "CPipesMinigame", game["game"],
               game_props(game, [("Texture Name", pic("barrel")), ("Alpha Blend Mode", 1)]),
               pieces + hint_remark(obj, k, game["help"]) + back_to_the_page(obj, k, KEYS))


# ---- the circuit: the lantern's wiring ----------------------------------------------------------------

# The battery, three bulbs and the connectors between them: (name, x, y, sides up/right/down/left as the
# names of fragments, openings, start state); every connector is solved in state 0.
CIRCUIT_FRAGMENTS = [("Battery", 212, 384, True), ("Bulb1", 512, 384, False), ("Bulb2", 812, 384, False),
                     ("Bulb3", 512, 624, False)]
CIRCUIT_CONNECTORS = [("Wire1", 362, 384, (None, "Bulb1", None, "Battery"), "lr", 1),
                      ("Wire2", 662, 384, (None, "Bulb2", None, "Bulb1"), "lr", 3),
                      ("Wire3", 512, 504, ("Bulb1", None, "Bulb3", None), "ud", 1)]


def circuit_board(gi, game, k):
    ids = {name: k(10 + i) for i, (name, _, _, _) in enumerate(CIRCUIT_FRAGMENTS)}
    parts = ""
    for i, (name, x, y, source) in enumerate(CIRCUIT_FRAGMENTS):
        props = square(x, y, 110) + [("Texture Name", pic("battery" if source else "bulb")), ("Alpha Blend Mode", 1),
                                     ("No Input", 1)]
        lit = ""
        if source:
            props.append(("Is Power Source", 1))
        else:
            glow = k(40 + i)
            lit = obj("Glow", "CPanel", glow, square(55, 55, 110) + [("Texture Name", pic("glow")),
                                                                   ("Alpha Blend Mode", 1), ("Visible", 0),
                                                                   ("No Input", 1)])
            lit += obj("OnPowerTurnedOn", "CHierarchyObject", k(50 + i), [],
                       obj("Show", "CShowAction", k(55 + i), [("Target", glow)]))
            lit += obj("OnPowerTurnedOff", "CHierarchyObject", k(60 + i), [],
                       obj("Hide", "CHideAction", k(65 + i), [("Target", glow)]))
        parts += obj(name, "CCircuitFragment", ids[name], props, lit)
    for i, (name, x, y, sides, flows, state) in enumerate(CIRCUIT_CONNECTORS):
        props = square(x, y, 100) + [("Texture Name", pic("wire_" + flows)), ("Alpha Blend Mode", 1),
                                     ("rotation_state", state), ("Rotation", "%.7f" % (state * math.pi / 2))]
        for field, side in zip(("Up Side", "Right Side", "Down Side", "Left Side"), sides):
            if side:
                props.append((field, ids[side]))
        for side, field in (("u", "Flow up"), ("d", "Flow down"), ("l", "Flow left"), ("r", "Flow right")):
            if side in flows:
                props.append((field, 1))
        parts += obj(name, "CCircuitConnector", k(20 + i), props)
    props = game_props(game, [("Texture Name", pic("wall")), ("Alpha Blend Mode", 1), ("Target 1", ids["Bulb1"]),
                              ("Target 2", ids["Bulb2"]), ("Target 3", ids["Bulb3"])])
    return obj(game["name"], "CCircuitMinigame", game["game"], props,
               parts + hint_remark(obj, k, game["help"]) + back_to_the_page(obj, k, KEYS))


# ---- the lamps: the keeper's lantern on the flagstones -------------------------------------------------

LAMP_X, LAMP_Y, LAMP_TILE = 432, 224, 96
LAMP_DISABLED = {(1, 1)}
LAMP_SOLUTION = [(0, 0), (2, 2)]


def lamps_lit(lanterns):
    lit = set()
    for c, r in lanterns:
        lit.add((c, r))
        for dc, dr in ((1, 0), (-1, 0), (0, 1), (0, -1)):
            nc, nr = c + dc, r + dr
            while 0 <= nc < 3 and 0 <= nr < 3 and (nc, nr) not in LAMP_DISABLED:
                lit.add((nc, nr))
                nc, nr = nc + dc, nr + dr
    return lit


def lamps_board(gi, game, k):
    assert lamps_lit(LAMP_SOLUTION) | LAMP_DISABLED == {(c, r) for c in range(3) for r in range(3)}
    tiles = ""
    for r in range(3):
        for c in range(3):
            props = square(c * LAMP_TILE, r * LAMP_TILE, LAMP_TILE) + [("Texture Name", pic("light")),
                                                                      ("Alpha Blend Mode", 1)]
            if (c, r) in LAMP_DISABLED:
                props.append(("Is disabled", 1))
            if (c, r) in LAMP_SOLUTION:
                props.append(("Is solution", 1))
            tiles += obj("Tile%d%d" % (c, r), "CLampsTile", k(20 + r * 3 + c), props)
    slots = "".join(obj("Slot%d" % i, "CPanel", k(40 + i), square(0, i * 120, 96) + [("Texture Name", pic("lantern")),
                                                                                   ("Alpha Blend Mode", 1),
                                                                                   ("No Input", 1)])
                    for i in range(2))
    body = panel("Flagstones", k(10), LAMP_X - LAMP_TILE // 2, LAMP_Y - LAMP_TILE // 2, 3 * LAMP_TILE, 3 * LAMP_TILE,
                 pic("flagstones"), [("No Input", 1)])
    # A tile shows only its light, so the dark stone that no lantern may stand on is drawn beneath the tiles.
    stones = "".join(obj("DarkStone%d%d" % (c, r), "CPanel", k(30 + r * 3 + c),
                         square(c * LAMP_TILE, r * LAMP_TILE, LAMP_TILE) + [("Texture Name", pic("stone")),
                                                                           ("Alpha Blend Mode", 1), ("No Input", 1)])
                     for c, r in sorted(LAMP_DISABLED))
    body += obj("DarkStones", "CWidget", k(15), [("Position", "%d:%d" % (LAMP_X, LAMP_Y)), ("No Input", 1)], stones)
    body += obj("Tiles", "CWidget", k(11), [("Position", "%d:%d" % (LAMP_X, LAMP_Y)), ("No Input", 1)], tiles)
    body += obj("Compartments", "CHierarchyObject2D", k(12), [("Position", "%d:%d" % (200, 270))], slots)
    body += obj("Lanterns", "CWidget", k(13), [("Position", "%d:%d" % (LAMP_X, LAMP_Y)), ("No Input", 1)])
    body += obj("Lantern", "CLampsLantern", k(14), square(-300, -300, 80) + [("Texture Name", pic("lantern")),
                                                                           ("Alpha Blend Mode", 1), ("Visible", 0)])
    props = game_props(game, [("Texture Name", pic("yard")), ("Alpha Blend Mode", 1), ("Tiles Parent", k(11)),
                              ("Lanterns Parent", k(13)), ("Lanterns Template", k(14)),
                              ("Lantern Compartment", k(12)), ("Tile Width", LAMP_TILE),
                              ("Tile Height", LAMP_TILE), ("Solve animation duration", 0.9)])
    return obj(game["name"], "CLampsMinigame", game["game"], props,
               body + hint_remark(obj, k, game["help"]) + back_to_the_page(obj, k, KEYS))


# ---- Sokoban: the pots pushed onto the flowerbed's marks ------------------------------------------------

# The board text inside its frame of '#': '.' the marks, '$' the garden gate the gardener walks to once both
# pots stand on their marks; the pieces' letters (the gardener P, the pots A and B, the wasps' nest T, which
# watches the four cells beside it) stand on floor.
SOKO_ROWS = ["#########", "#  $   T#", "#   #   #", "# A   B #", "#  . .  #", "#   P   #", "#########"]
SOKO_X, SOKO_Y, SOKO_CELL = 232, 184, 80


def soko_cells():
    return [(c, r, SOKO_ROWS[r + 1][c + 1]) for r in range(len(SOKO_ROWS) - 2) for c in range(len(SOKO_ROWS[0]) - 2)]


def soko_find(letter):
    return [(c, r) for c, r, ch in soko_cells() if ch == letter]


def sokoban_solution():
    """The gardener's single steps of the breadth-first search's shortest solution (0 right, 1 down, 2 left,
    3 up): a step into a pot pushes it on; never into a hedge, the nest or a cell the nest watches."""
    cols, rows = len(SOKO_ROWS[0]) - 2, len(SOKO_ROWS) - 2
    nest = soko_find("T")[0]
    watched = {(nest[0] + dc, nest[1] + dr) for dc, dr in ((1, 0), (-1, 0), (0, 1), (0, -1))}
    marks = set(soko_find("."))
    steps = [(1, 0), (0, 1), (-1, 0), (0, -1)]

    def free(p):
        c, r = p
        return 0 <= c < cols and 0 <= r < rows and SOKO_ROWS[r + 1][c + 1] != "#" and p != nest and p not in watched

    start = (soko_find("P")[0], frozenset(soko_find("A") + soko_find("B")))
    prev = {start: None}
    queue = deque([start])
    while queue:
        s = queue.popleft()
        player, pots = s
        if marks <= pots:
            moves = []
            while prev[s]:
                s, d = prev[s]
                moves.insert(0, d)
            return moves
        for d, (dc, dr) in enumerate(steps):
            n = (player[0] + dc, player[1] + dr)
            if not free(n):
                continue
            moved = pots
            if n in pots:
                beyond = (n[0] + dc, n[1] + dr)
                if not free(beyond) or beyond in pots:
                    continue
                moved = (pots - {n}) | {beyond}
            t = (n, moved)
            if t not in prev:
                prev[t] = (s, d)
                queue.append(t)
    return None


def sokoban_board(gi, game, k):
    assert sokoban_solution(), "the pots reach the marks"
    cols, rows = len(SOKO_ROWS[0]) - 2, len(SOKO_ROWS) - 2
    layout = "\\n".join(["; the flowerbed: pots onto the marks, the gate after"] +
                         [row.replace("A", " ").replace("B", " ").replace("P", " ").replace("T", " ")
                          for row in SOKO_ROWS])

    def piece(name, cls, n, at, picture, extra=()):
        return obj(name, cls, k(n), [("Texture Name", pic(picture)), ("Alpha Blend Mode", 1), ("No Input", 1),
                                     ("Initial coordinate (X)", at[0]), ("Initial coordinate (Y)", at[1])] +
                   list(extra))

    pieces = piece("Gardener", "CSokobanPlayer", 20, soko_find("P")[0], "gardener_top")
    pieces += piece("PotA", "CSokobanBlock", 21, soko_find("A")[0], "pot")
    pieces += piece("PotB", "CSokobanBlock", 22, soko_find("B")[0], "pot")
    pieces += piece("Nest", "CSokobanTrap", 23, soko_find("T")[0], "nest", [("Is Movable", 0)])
    board = obj("Flowerbed", "CSokobanBoard", k(10),
                [("Position", "%d:%d" % (SOKO_X, SOKO_Y)), ("Width", cols * SOKO_CELL), ("Height", rows * SOKO_CELL),
                 ("Texture Name", pic("flowerbed")), ("Alpha Blend Mode", 1), ("Board Layout", layout),
                 ("Walk Speed", 6), ("Rotation Speed", 4)],
                obj("Pieces", "CGroup", k(11), [], pieces) + finish_on(k, 30, "OnSolved", game))
    return obj(game["name"], "CSokobanMinigame", game["game"],
               game_props(game, [("Texture Name", pic("lawn")), ("Alpha Blend Mode", 1)]),
               board + hint_remark(obj, k, game["help"]) + back_to_the_page(obj, k, KEYS))


BOARDS = [maze_board, slider_board, pipe_board, circuit_board, lamps_board, sokoban_board]


def write_map(obj_, key, label, panel_, write_map_file, fade_curtain, page_node):
    global obj, panel
    obj, panel = obj_, panel_
    puzzles_kit.write_collection_map(
        __import__(__name__), BOARDS, obj, write_map_file, fade_curtain, page_node,
        """The mazes collection of the "Puzzles" page, one board each, every one in its own holder, hidden
     until the page's switcher shows it and starts its game on the way in: the gardener sent by arrows
     through the hedges to the gate with the key (maze), the two flower pots slid onto the bed's marks
     (sliding blocks), the rain barrel's pipes turned into one sealed way to the drain (pipes), the
     lantern's wires turned until the three bulbs glow (electric circuit) and two lanterns set on the
     flagstones to light them all (lamps) and the gardener pushing two flower pots onto the flowerbed's marks
     past the wasps' nest (Sokoban). Every board is solvable from its start. A game once finished
     (solved or skipped), and the arrow in the bottom left corner at any time, lead back to the page.
     Written by demo/art/make_puzzles.py.""")


# ---- pictures ----------------------------------------------------------------------------------------

NONE = (0, 0, 0, 0)
RIM = (28, 20, 14, 255)
HEDGE = (46, 96, 40, 255)
HEDGE_DARK = (28, 64, 26, 255)


def mix3(a, b, t):
    t = max(0.0, min(1.0, t))
    return tuple(a[i] + (b[i] - a[i]) * t for i in range(len(a)))


def grain(x, y):
    return ((x * 7 + y * 13) % 17) / 17.0


def disc(x, y, cx, cy, r):
    return (x - cx) ** 2 + (y - cy) ** 2 <= r * r


def ground(dark, light):
    return lambda x, y: mix3(dark, light, 0.4 + 0.6 * grain(x, y))


def wall(code):
    # A 2.5 x 2.5 cell tile: the hedge fills the quarters (0.4 of the tile each) of the wall cells.
    # Each cell's hedge is drawn a quarter cell right and down of the cell's corner, as the pieces stand.
    def px(x, y):
        if x < 20 or y < 20:
            return NONE
        q = ((x - 20) // 80, (y - 20) // 80)
        bit = {(0, 0): 8, (1, 0): 4, (0, 1): 2, (1, 1): 1}.get(q, 0)
        if not code & bit:
            return NONE
        inner = 6 <= (x - 20) % 80 < 74 and 6 <= (y - 20) % 80 < 74
        return mix3(HEDGE_DARK, HEDGE, grain(x, y)) if inner else HEDGE_DARK
    return px


def gate(x, y):
    if (x < 8 or x >= 64 or y < 8) and 0 <= x < 72 and 0 <= y < 72:
        return (120, 80, 40, 255)
    if 8 <= x < 64 and 8 <= y < 72 and (x - 8) % 14 < 4:
        return (90, 60, 30, 255)
    return NONE


def key_picture(x, y):
    if disc(x, y, 18, 28, 12) and not disc(x, y, 18, 28, 6):
        return (230, 190, 60, 255)
    if 28 <= x < 50 and 25 <= y < 31 or 40 <= x < 44 and 31 <= y < 38 or 46 <= x < 50 and 31 <= y < 36:
        return (230, 190, 60, 255)
    return NONE


def arrow_picture(x, y):
    # Pointing right at rotation 0.
    if 10 <= x < 34 and 23 <= y < 33:
        return (250, 240, 220, 255)
    if 34 <= x < 48 and abs(y - 28) <= (48 - x):
        return (250, 240, 220, 255)
    return NONE


def gardener(x, y):
    if disc(x, y, 32, 20, 11):
        return (240, 200, 160, 255)
    if 18 <= x < 46 and 30 <= y < 60:
        return (70, 110, 170, 255)
    if 14 <= x < 50 and 8 <= y < 13:
        return (160, 120, 60, 255)
    return NONE


def button(x, y):
    if 4 <= x < 136 and 4 <= y < 60:
        return mix3((90, 150, 70, 255), (120, 190, 90, 255), y / 64.0)
    return RIM


def pot(x, y):
    if 14 <= x < 66 and 24 <= y < 72 and abs(x - 40) <= 26 - (y - 24) // 6:
        return mix3((170, 80, 40, 255), (200, 110, 60, 255), grain(x, y))
    if disc(x, y, 40, 20, 16):
        return (220, 90, 120, 255)
    return NONE


def bed(x, y):
    c, r = x // 80, y // 80
    if c == 3 and r >= 1:
        return mix3((80, 80, 80, 255), (110, 110, 110, 255), grain(x, y))
    if c == 4 and r >= 1:
        return (110, 70, 40, 255) if not (30 <= x % 80 < 50 and 30 <= y % 80 < 50) else (240, 220, 120, 255)
    return mix3((90, 130, 60, 255), (110, 150, 70, 255), grain(x, y))


def pipe(flows):
    def px(x, y):
        cx = 60
        spans = {"u": (50 <= x < 70 and y < 70), "d": (50 <= x < 70 and y >= 50),
                 "l": (50 <= y < 70 and x < 70), "r": (50 <= y < 70 and x >= 50)}
        if any(spans[f] for f in flows) or disc(x, y, cx, cx, 12):
            return mix3((110, 120, 130, 255), (160, 170, 180, 255), grain(x, y))
        if x < 3 or y < 3 or x >= 117 or y >= 117:
            return (60, 50, 40, 255)
        return (90, 70, 50, 255)
    return px


def wire(flows):
    def px(x, y):
        if "lr" == flows and 44 <= y < 56 or "ud" == flows and 44 <= x < 56:
            return (200, 140, 60, 255)
        if disc(x, y, 50, 50, 46) and not disc(x, y, 50, 50, 42):
            return RIM
        return (70, 60, 55, 200) if disc(x, y, 50, 50, 42) else NONE
    return px


def bulb(x, y):
    if disc(x, y, 55, 48, 30):
        return (230, 230, 210, 255)
    if 42 <= x < 68 and 76 <= y < 96:
        return (120, 120, 120, 255)
    return NONE


def glow(x, y):
    d = math.hypot(x - 55, y - 48)
    return (255, 220, 120, int(max(0.0, 1.0 - d / 55.0) * 220))


def battery(x, y):
    if 25 <= x < 85 and 30 <= y < 90:
        return (60, 60, 70, 255) if y > 40 else (200, 60, 50, 255)
    if 45 <= x < 65 and 20 <= y < 30:
        return (200, 200, 200, 255)
    return NONE


def lantern(x, y):
    if 24 <= x < 72 and 24 <= y < 84:
        inner = 30 <= x < 66 and 30 <= y < 78
        return (250, 210, 110, 255) if inner else (70, 50, 30, 255)
    if disc(x, y, 48, 18, 9) and not disc(x, y, 48, 18, 5):
        return (70, 50, 30, 255)
    return NONE


def light(x, y):
    return (255, 230, 150, 110)


def stone(x, y):
    return mix3((70, 70, 75, 255), (95, 95, 100, 255), grain(x, y))


def flagstones(x, y):
    if x % 96 < 3 or y % 96 < 3:
        return (50, 45, 40, 255)
    return mix3((120, 115, 105, 255), (140, 135, 125, 255), grain(x, y))


def flowerbed(x, y):
    # The board's picture: hedges on the walls, soil marks for the pots, the gate of the final cell.
    c, r = x // SOKO_CELL, y // SOKO_CELL
    ch = SOKO_ROWS[r + 1][c + 1]
    fx, fy = x % SOKO_CELL, y % SOKO_CELL
    if ch == "#":
        inner = 6 <= fx < 74 and 6 <= fy < 74
        return mix3(HEDGE_DARK, HEDGE, grain(x, y)) if inner else HEDGE_DARK
    if ch == "." and disc(fx, fy, 40, 40, 30):
        return (110, 70, 40, 255) if not disc(fx, fy, 40, 40, 8) else (240, 220, 120, 255)
    if ch == "$" and ((fx < 8 or fx >= 72 or fy < 8) or (fx - 8) % 14 < 4):
        return (120, 80, 40, 255)
    nx, ny = soko_find("T")[0]
    if abs(c - nx) + abs(r - ny) == 1:  # the cells the wasps watch, a little yellow
        return mix3((130, 140, 50, 255), (150, 160, 60, 255), grain(x, y))
    return mix3((90, 130, 60, 255), (110, 150, 70, 255), grain(x, y))


def gardener_top(x, y):
    # The gardener seen from above, facing up (the board turns him to face his way).
    if disc(x, y, 40, 30, 14):
        return (160, 120, 60, 255) if y < 30 else (240, 200, 160, 255)
    if 20 <= x < 60 and 44 <= y < 70 and abs(x - 40) <= 20 - (y - 44) // 4:
        return (70, 110, 170, 255)
    return NONE


def nest(x, y):
    # A grey paper nest hanging from the hedge, its wasps around it.
    if disc(x, y, 40, 44, 24):
        return (150, 140, 120, 255) if (y // 6) % 2 else (120, 110, 95, 255)
    if disc(x, y, 40, 44, 30) and (x + y) % 9 == 0:
        return (40, 30, 10, 255)
    for wx, wy in ((14, 14), (66, 18), (62, 70)):
        if disc(x, y, wx, wy, 5):
            return (230, 190, 40, 255) if (x - wx) % 4 < 2 else (30, 25, 10, 255)
    return NONE


def draw_pictures(write_png, mix):
    write_png(pic("garden"), MAZE_CELL * 6, MAZE_CELL * 8, ground((120, 150, 90, 255), (140, 170, 100, 255)))
    for code in range(16):
        write_png(pic("wall_%d" % code), 200, 200, wall(code))
    write_png(pic("key"), 56, 56, key_picture)
    write_png(pic("gate"), 72, 72, gate)
    write_png(pic("arrow"), 56, 56, arrow_picture)
    write_png(pic("gardener"), 64, 64, gardener)
    write_png(pic("go"), 140, 64, button)
    write_png(pic("table"), 1024, 768, ground((60, 44, 30, 255), (80, 60, 40, 255)))
    write_png(pic("pot"), 80, 80, pot)
    write_png(pic("bed"), 400, 240, bed)
    write_png(pic("barrel"), 1024, 768, ground((50, 60, 70, 255), (70, 80, 90, 255)))
    for flows in ("r", "lr", "dl", "du", "lu", "ru"):
        write_png(pic("pipe_" + flows), 120, 120, pipe(flows))
    write_png(pic("wall"), 1024, 768, ground((90, 80, 70, 255), (110, 100, 90, 255)))
    write_png(pic("wire_lr"), 100, 100, wire("lr"))
    write_png(pic("wire_ud"), 100, 100, wire("ud"))
    write_png(pic("bulb"), 110, 110, bulb)
    write_png(pic("glow"), 110, 110, glow)
    write_png(pic("battery"), 110, 110, battery)
    write_png(pic("yard"), 1024, 768, ground((70, 80, 60, 255), (90, 100, 75, 255)))
    write_png(pic("lantern"), 96, 96, lantern)
    write_png(pic("light"), 96, 96, light)
    write_png(pic("stone"), 96, 96, stone)
    write_png(pic("flagstones"), 3 * LAMP_TILE, 3 * LAMP_TILE, flagstones)
    write_png(pic("lawn"), 1024, 768, ground((70, 100, 50, 255), (90, 120, 60, 255)))
    write_png(pic("flowerbed"), (len(SOKO_ROWS[0]) - 2) * SOKO_CELL, (len(SOKO_ROWS) - 2) * SOKO_CELL, flowerbed)
    write_png(pic("gardener_top"), 80, 80, gardener_top)
    write_png(pic("nest"), 80, 80, nest)
