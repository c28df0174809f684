# The boards, paths and physics collection on the demo's "Puzzles" page (used by make_puzzles.py): its map
# (demo/Game/maps/puzzles_boards.zullmap), one board a game, each in its own holder that the page's switcher
# shows on the way in, and the boards' pictures. The ladder, which takes every panel of the map it stands
# in, has a map of its own (puzzles_ladder.py), which its line on the page leads into.
#
# Adding a game: one entry in GAMES (its name and the text key of its name; the help line's key is the
# name's with "_HELP") and its board function in BOARDS.
import math
import types

import puzzles_kit
import puzzles_ladder
from make_art import mix
from puzzles_kit import back_to_the_page, game_props, hint_remark, square

NAME = "Boards"
TITLE = "PUZZLES_BOARDS"
INDEX = 16
KEYS = puzzles_kit.Keys(7090)
NODE = "7000:1:1:0:0:0:0:0:0:55:40"
MAP = "puzzles_boards.zullmap"

GAMES = puzzles_kit.games(KEYS, [
    ("Untangle", "PUZZLE_UNTANGLE"),
    ("FindPath", "PUZZLE_FIND_PATH"),
    ("Ladder", "PUZZLE_LADDER"),
    ("MapWalk", "PUZZLE_MAP_WALK"),
    ("Harbour", "PUZZLE_HARBOUR"),
    ("RollingBalls", "PUZZLE_ROLLING_BALLS"),
    ("ClawMachine", "PUZZLE_CLAW_MACHINE"),
    ("BallDrop", "PUZZLE_BALL_DROP"),
    ("Picross", "PUZZLE_PICROSS"),
    ("MemoGate", "PUZZLE_MEMO_GATE"),
    ("Tableware", "PUZZLE_TABLEWARE"),
])
# The games whose boards stand in maps of their own, with their writers.
OWN_MAPS = {"Ladder": puzzles_ladder}
for _game in GAMES:
    if _game["name"] in OWN_MAPS:
        _game["node"] = OWN_MAPS[_game["name"]].NODE
        _game["arrow"] = OWN_MAPS[_game["name"]].arrow(KEYS.game(GAMES.index(_game)))

obj = panel = None  # the page script's builders, set by write_map


def pic(name):
    return "brd_%s.png" % name


# ---- untangle: brass pins on a cloth joined by cords ---------------------------------------------------

# The pins: where each stands at the start and where it stands in the untangled layout. Two pins start on
# the wrong side of a cord; dragging each to its place frees every cord.
UNTANGLE_PINS = [((300, 200), (300, 200)), ((700, 200), (700, 200)), ((150, 400), (700, 600)),
                 ((300, 600), (300, 600)), ((500, 130), (850, 400))]
UNTANGLE_CORDS = [(0, 1), (1, 2), (2, 3), (3, 0), (0, 2), (1, 4), (4, 2)]
PIN_SIZE = 48
CORD_WIDTH = 8


def untangle_board(gi, game, k):
    body = ""
    for i, (a, b) in enumerate(UNTANGLE_CORDS):
        body += obj("Cord%d" % i, "CUntangledThread", k(40 + i),
                    [("Width", CORD_WIDTH), ("Height", 1), ("Pivot", "%d:0" % (CORD_WIDTH // 2)),
                     ("No Input", 1), ("Alpha Blend Mode", 1), ("Knot A", k(20 + a)), ("Knot B", k(20 + b)),
                     ("Collision texture", pic("cord_crossed")), ("No collision texture", pic("cord_free"))])
    for i, (start, solution) in enumerate(UNTANGLE_PINS):
        body += obj("Pin%d" % i, "CUntangledKnot", k(20 + i),
                    square(start[0], start[1], PIN_SIZE) +
                    [("Texture Name", pic("pin")), ("Alpha Blend Mode", 1), ("Over cursor", 2),
                     ("Solution", "%d:%d" % solution)])
    return obj(game["name"], "CUntangleMinigame", game["game"],
               game_props(game, [("Texture Name", pic("cloth"))]),
               body + hint_remark(obj, k, game["help"]) + back_to_the_page(obj, k, KEYS))


# ---- find path: the way to the lighthouse on the old map ----------------------------------------------

# The pathpoints: name, place, the pathpoints it leads to and its marks (S start, E end, C checkpoint, P on
# the way). The way runs from the village up to the bridge (the checkpoint) and on to the lighthouse; two
# side roads lead nowhere.
FIND_PATH_POINTS = [
    ("Village", (150, 620), ["Mill"], "SP"), ("Mill", (300, 520), ["Bridge", "Wood"], "P"),
    ("Wood", (200, 330), [], ""), ("Bridge", (450, 420), ["Crossing"], "CP"),
    ("Crossing", (650, 330), ["Lighthouse", "Quarry"], "P"), ("Quarry", (560, 160), [], ""),
    ("Lighthouse", (850, 240), [], "EP"),
]
STEP_SIZE = 14
FLAG_SIZE = 48


def find_path_board(gi, game, k):
    index = {p[0]: i for i, p in enumerate(FIND_PATH_POINTS)}
    body = panel("Step", k(10), -200, -200, STEP_SIZE, STEP_SIZE, pic("step"), [("No Input", 1)])
    body += panel("Flag", k(11), -200, -200, FLAG_SIZE, FLAG_SIZE, pic("flag"),
                  [("No Input", 1), ("Pivot", "%d:%d" % (FLAG_SIZE // 2, FLAG_SIZE - 4))])
    # The game shows the old map and draws the route over it; the map panel, which takes the pen's strokes,
    # lies over both unseen (a panel drawn over the route would hide it).
    body += obj("Map", "CMinigameObject", k(12),
                [("Width", 1024), ("Height", 768), ("Texture Name", pic("old_map")), ("Alpha Blend Mode", 1),
                 ("Color", "1:1:1:0"), ("Over cursor", 2)])
    for i, (name, (x, y), nexts, marks) in enumerate(FIND_PATH_POINTS):
        props = [("Position", "%d:%d" % (x, y))]
        if nexts:
            props.append(("Next pathpoints", "|".join(k(30 + index[n]) for n in nexts)))
        for mark, field in (("S", "Start pathpoint"), ("E", "End pathpoint"), ("C", "Checkpoint pathpoint"),
                            ("P", "Special pathpoint")):
            if mark in marks:
                props.append((field, 1))
        body += obj(name, "CPathpoint", k(30 + i), props)
    return obj(game["name"], "CFindPathMinigame", game["game"],
               game_props(game, [("Texture Name", pic("old_map")), ("Map panel", k(12)), ("Path texture", k(10)),
                                 ("Path density", 1.5),
                                 ("Checkpoint texture", k(11)), ("Maximum distance from path", 40)]),
               body + hint_remark(obj, k, game["help"]) + back_to_the_page(obj, k, KEYS))


# ---- rolling balls: the lantern's ball through the maze of shelves --------------------------------------

# The board text as the editor types it ("#" wall, "@" ball, "_" finish point), and the pieces its field
# change generates, written here as the editor saves them. The ball rolls right, down, right and down onto
# the finish point.
ROLL_TEXT = ["#######", "#@...##", "#.#...#", "#...#_#", "#######"]
ROLL_SIZE = 64
ROLL_PLACE = (288, 224)


def rolling_balls_board(gi, game, k):
    size = ROLL_SIZE
    groups = {"Obstacles": "", "FinishPoints": "", "Balls": ""}
    kinds = {"#": ("Obstacles", "CRBObstacle", "Obstacle", pic("rb_wall")),
             "_": ("FinishPoints", "CRBFinishPoint", "FinishPoint", pic("rb_finish")),
             "@": ("Balls", "CRBBall", "Ball", pic("rb_ball"))}
    counter, n = 0, 40
    for r, row in enumerate(ROLL_TEXT):
        for c, ch in enumerate(row):
            counter += 1
            if ch not in kinds:
                continue
            group, cls, stem, texture = kinds[ch]
            props = [("Position", "%d:%d" % (c * size, r * size)), ("Width", size), ("Height", size),
                     ("Texture Name", texture), ("Alpha Blend Mode", 1), ("Board position X", c),
                     ("Board position Y", r)]
            if ch == "@":
                props += [("Board start position X", c), ("Board start position Y", r)]
            groups[group] += obj(stem + str(counter), cls, k(n), props)
            n += 1
    buttons = ""
    for i, name in enumerate(["Up", "Down", "Left", "Right"]):
        buttons += obj("MoveButton_" + name, "CRBMoveButton", k(30 + i),
                       [("Position", "0:%d" % (i * size)), ("Width", size), ("Height", size), ("Visible", 0),
                        ("Texture Name", pic("rb_arrow_" + name.lower())), ("Alpha Blend Mode", 1),
                        ("Button Type", i)])
    body = "".join(obj(name, "CGroup", k(20 + i), [], groups[name])
                   for i, name in enumerate(["Obstacles", "FinishPoints", "Balls"]))
    body += obj("MoveButtons", "CGroup", k(23), [], buttons)
    width, height = len(ROLL_TEXT[0]) * size, len(ROLL_TEXT) * size
    return obj(game["name"], "CRollingBallsMinigame", game["game"],
               game_props(game, [("Texture Name", pic("rb_floor")), ("Board description", "\\n".join(ROLL_TEXT)),
                                 ("Object size", size), ("Board Width", len(ROLL_TEXT[0])),
                                 ("Board Height", len(ROLL_TEXT)), ("Ball speed", 400),
                                 ("Obstacle Textures", pic("rb_wall")), ("Ball Textures", pic("rb_ball")),
                                 ("Finish Point Textures", pic("rb_finish")),
                                 ("Move Button Textures", pic("rb_arrow_down"))],
                          (ROLL_PLACE[0], ROLL_PLACE[1], width, height)),
               body + hint_remark(obj, k, game["help"]) + back_to_the_page(obj, k, KEYS))


# ---- claw machine: the brass claw over the fair's prize ---------------------------------------------

# A grid of three columns by two rows on the machine's floor; the prize at the far right, the chute at the
# near left. Buttons send the claw's commands; the hint steps it one cell towards the prize.
CLAW_PLACE = (312, 200, 400, 200)
CLAW_TARGET = (2, 0)
CLAW_DROP = (0, 1)
CLAW_BUTTONS = [("Left", "moveleft", 362, 560), ("Up", "moveup", 452, 500), ("Release", "release", 452, 590),
                ("Down", "movedown", 452, 680), ("Right", "moveright", 542, 560)]


CLAW_SKEW = 0.25


def claw_cell(column, row):
    # The grid point's offset from the game, as the claw machine places it (equal skews).
    _, _, w, h = CLAW_PLACE
    y = row * h / 1.0
    return (column * w / 2.0 + (h - y) * math.tan(CLAW_SKEW), y)


def claw_machine_board(gi, game, k):
    x, y, w, h = CLAW_PLACE
    body = panel("Floor", k(10), -60, -60, w + 200, h + 120, pic("claw_floor"), [("No Input", 1)])
    cx, cy = claw_cell(*CLAW_DROP)
    body += panel("Chute", k(11), int(cx) - 44, int(cy) - 44, 88, 88, pic("claw_chute"), [("No Input", 1)])
    px, py = claw_cell(*CLAW_TARGET)
    body += panel("Prize", k(12), int(px) - 32, int(py) - 32, 64, 64, pic("claw_prize"), [("No Input", 1)])
    # The prize the claw holds, hidden until it grabs it (the one on the floor is put away then).
    carried = panel("Carried", k(14), 4, 34, 64, 64, pic("claw_prize"), [("No Input", 1), ("Visible", 0)])
    body += obj("Claw", "CPanel", k(13), square(0, 0, 72) + [("Texture Name", pic("claw")), ("Alpha Blend Mode", 1),
                                                              ("No Input", 1)], carried)
    for i, (name, value, bx, by) in enumerate(CLAW_BUTTONS):
        body += obj(name, "CButton", k(20 + 3 * i),
                    [("Position", "%d:%d" % (bx - x - 40, by - y - 40)), ("Width", 80), ("Height", 80),
                     ("Texture Name (up)", pic("claw_" + name.lower())), ("Alpha Blend Mode", 1),
                     ("Plays mechanics sounds", 1)],
                    obj("OnClick", "CHierarchyObject", k(21 + 3 * i), [],
                        obj("Send", "CSendValueAction", k(22 + 3 * i), [("Value", value), ("Target", game["game"])])))
    # Right while the prize lies to the right, else up: the second is refused while the first moves.
    hint = obj("OnShowHint", "CHierarchyObject", k(246), [],
               obj("Right", "CSendValueAction", k(247), [("Value", "moveright"), ("Target", game["game"])]) +
               obj("Up", "CSendValueAction", k(248), [("Value", "moveup"), ("Target", game["game"])]))
    hint += obj("OnGrab", "CHierarchyObject", k(15), [],
                obj("LiftThePrize", "CHideAction", k(16), [("Target", k(12))]) +
                obj("HoldThePrize", "CShowAction", k(17), [("Target", k(14))]))
    hint += obj("OnDrop", "CHierarchyObject", k(18), [],
                obj("LetThePrizeFall", "CHideAction", k(19), [("Target", k(14))]) +
                obj("PrizeBackInPlace", "CShowAction", k(35), [("Target", k(12))]))
    return obj(game["name"], "CAutomatMinigame", game["game"],
               game_props(game, [("Claw Reference", k(13)), ("Horizontal Lines", 1), ("Vertical Lines", 2),
                                 ("Target Pos", "%d:%d" % CLAW_TARGET), ("Drop Pos", "%d:%d" % CLAW_DROP),
                                 ("Far Scale", "0.7:0.7"), ("Skew Angle 1", CLAW_SKEW), ("Skew Angle 2", CLAW_SKEW)],
                          CLAW_PLACE),
               body + hint + back_to_the_page(obj, k, KEYS))



# ---- ball drop: the keeper's marbles through the sliding shelves ---------------------------------------

# The board text as the editor types it ("#" a block, "_" an open cell, "@" a marble in an open cell), and
# the rows, marbles and arrow buttons its field change generates, written here as the editor saves them.
# The left marble drops once the middle shelf slides one block left, the right one once it slides right of
# its start; the right marble then waits on the lower shelf until that slides two blocks right.
DROP_TEXT = ["#@_@#", "##_##", "#_###", "#___#"]
DROP_BLOCK = 80
DROP_PLACE = (312, 250)
DROP_MAX_SHIFT = 2
# The buttons stand clear of the shelves slid as far as they go.
DROP_BUTTON_LEFT = -(DROP_MAX_SHIFT + 1) * DROP_BLOCK


def ball_drop_board(gi, game, k):
    size = DROP_BLOCK
    balls = rows = buttons = ""
    ball = 0
    for r, text in enumerate(DROP_TEXT):
        cells = [c for c in text if c in "#_@"]
        y = r * size
        for c, ch in enumerate(cells):
            if ch != "@":
                continue
            balls += obj("Ball%d" % ball, "CBDBall", k(20 + ball),
                         [("Position", "%d:%d" % (c * size, y)), ("Width", size), ("Height", size),
                          ("Texture Name", pic("bd_marble")), ("Alpha Blend Mode", 1), ("No Input", 1),
                          ("Position In Row", c), ("Current Row", r), ("Connected Minigame", game["game"]),
                          ("Start Position In Row", c), ("Start Current Row", r),
                          ("Start Position", "%d:%d" % (c * size, y))])
            ball += 1
        rows += obj("Row%d" % r, "CBDBlocksRow", k(40 + r),
                    [("Position", "0:%d" % y), ("Width", len(cells) * size), ("Height", size),
                     ("Alpha Blend Mode", 1), ("Block Texture", pic("bd_block")),
                     ("Edge Block Texture", pic("bd_edge_block")),
                     ("Blocks In Row", "|".join("1" if ch == "#" else "0" for ch in cells)),
                     ("Row Number", r), ("Connected Minigame", game["game"])])
        for side, left in (("L", True), ("R", False)):
            texture = pic("bd_arrow_" + ("left" if left else "right"))
            buttons += obj("ControllButton%s%d" % (side, r), "CBDControllButton", k(60 + 2 * r + (0 if left else 1)),
                           [("Position", "%d:%d" % (DROP_BUTTON_LEFT if left else len(cells) * size + DROP_MAX_SHIFT * size,
                                                   y)), ("Width", size),
                            ("Height", size), ("Alpha Blend Mode", 1), ("Texture Name (up)", texture),
                            ("Texture Name (down)", texture), ("Texture Name (over)", texture),
                            ("Plays mechanics sounds", 1), ("Connected Row", k(40 + r)),
                            ("Connected Minigame", game["game"]), ("Is Left", 1 if left else 0)])
    body = panel("Loft", k(14), -DROP_PLACE[0], -DROP_PLACE[1], 1024, 768, pic("bd_loft"), [("No Input", 1)])
    body += obj("Balls", "CGroup", k(11), [], balls)
    body += obj("Rows", "CGroup", k(12), [], rows)
    body += obj("Buttons", "CGroup", k(13), [], buttons)
    width, height = len(DROP_TEXT[0]) * size, len(DROP_TEXT) * size
    return obj(game["name"], "CBallDropMinigame", game["game"],
               game_props(game, [("Block Size", size), ("Board description", "\\n".join(DROP_TEXT)),
                                 ("Block Texture", pic("bd_block")), ("Edge Block Texture", pic("bd_edge_block")),
                                 ("Ball Texture", pic("bd_marble")), ("Button Texture", pic("bd_arrow_left")),
                                 ("Max Row Shift", DROP_MAX_SHIFT)],
                          (DROP_PLACE[0], DROP_PLACE[1], width, height)),
               body + hint_remark(obj, k, game["help"]) + back_to_the_page(obj, k, KEYS))


# ---- picross: the keeper's squared notebook --------------------------------------------------------------

# Three pictures of seven by seven squares, each found line by line from its clues alone: the lantern, the
# key and the boat. The game shuffles them once and moves on to the next after each finish.
PICROSS_STAGES = [
    ["...X...", "..XXX..", ".X...X.", ".X.X.X.", ".X...X.", "..XXX..", ".XXXXX."],
    ["..XXX..", ".XX.XX.", "..XXX..", "...X...", "...XXX.", "...X...", "...XX.."],
    ["...X...", "...XX..", "...XXX.", "...X...", "XXXXXXX", ".XXXXX.", "..XXX.."],
]
PICROSS_SIDE = 7
PICROSS_TILE = 56
PICROSS_LEFT, PICROSS_TOP = 430, 262
PICROSS_CLUES = 4  # at most four runs in a line of seven
PICROSS_CLUE_W, PICROSS_CLUE_H = 34, 32
PICROSS_INK = (0.25, 0.17, 0.1)


def picross_colour(rgb, alpha):
    return "%g:%g:%g:%g" % (rgb[0], rgb[1], rgb[2], alpha)


def picross_board(gi, game, k):
    for stage in PICROSS_STAGES:
        assert len(stage) == PICROSS_SIDE and all(len(row) == PICROSS_SIDE for row in stage)
    side, tile = PICROSS_SIDE, PICROSS_TILE
    grid = ""
    for r in range(side):
        for c in range(side):
            grid += obj("Tile%d_%d" % (r, c), "CMinigameObject", k(100 + r * side + c),
                        [("Position", "%d:%d" % (PICROSS_LEFT + c * tile, PICROSS_TOP + r * tile)),
                         ("Width", tile), ("Height", tile), ("Texture Name", pic("px_tile")),
                         ("Alpha Blend Mode", 1), ("No Input", 1), ("Color", picross_colour(PICROSS_INK, 0))])
    clue = lambda name, n, x, y: obj(name, "CLabel", k(n),
                                     [("Position", "%d:%d" % (x, y)), ("Width", PICROSS_CLUE_W),
                                      ("Height", PICROSS_CLUE_H), ("Color", "0.25:0.17:0.1:1"), ("No Input", 1),
                                      ("Font Name", "CursorContext"), ("Horizontal Align", 2)])
    for r in range(side):
        for j in range(PICROSS_CLUES):
            grid += clue("RowClue%d_%d" % (r, j), 300 + r * PICROSS_CLUES + j,
                         PICROSS_LEFT - 8 - (PICROSS_CLUES - j) * PICROSS_CLUE_W, PICROSS_TOP + r * tile + 14)
    for i in range(PICROSS_CLUES):
        for c in range(side):
            grid += clue("ColumnClue%d_%d" % (i, c), 400 + i * side + c, PICROSS_LEFT + c * tile + 11,
                         PICROSS_TOP - 8 - (PICROSS_CLUES - i) * PICROSS_CLUE_H)
    body = obj("Grid", "CWidget", k(10), [("Width", 0), ("Height", 0), ("No Input", 1)], grid)
    body += obj("Cover", "CPanel", k(11), [("Position", "%d:%d" % (PICROSS_LEFT, PICROSS_TOP)),
                                           ("Width", side * tile), ("Height", side * tile)])
    body += panel("Cross", k(12), 0, 0, tile, tile, pic("px_cross"), [("Visible", 0), ("No Input", 1)])

    def scenario(name, n, alpha_from, alpha_to):
        keys = "".join(obj("Key%d" % (j + 1), "CKeyColor", k(n + 2 + j),
                           [("Time Offset", t), ("Blend Mode", 1), ("Color", picross_colour(PICROSS_INK, a))])
                       for j, (t, a) in enumerate(((0, alpha_from), (0.12, alpha_to))))
        return obj(name, "CScenario", k(n), [],
                   obj("Ink", "CTrack", k(n + 1), [("Object", k(100)), ("Property", "Color")], keys))

    body += scenario("ShowTile", 20, 0, 1) + scenario("HideTile", 30, 1, 0)
    stages = []
    for i, stage in enumerate(PICROSS_STAGES):
        stages.append(("Stage definition" + ("" if i == 0 else " %d" % i), "\\n".join(stage)))
    return obj(game["name"], "CPicrossMinigame", game["game"],
               game_props(game, [("Texture Name", pic("px_notebook")), ("Board Width", side),
                                 ("Board Height", side), ("Board", k(10)), ("Cover button", k(11)),
                                 ("Show tile scenario", k(20)), ("Hide tile scenario", k(30)),
                                 ("Cross object", k(12)), ("Solved tile color", "0.6:0.18:0.1:1"),
                                 ("Solved Disabled tile color", picross_colour(PICROSS_INK, 0.1)),
                                 ("Error sound", "wrong_use.snd")] + stages),
               body + hint_remark(obj, k, game["help"]) + back_to_the_page(obj, k, KEYS))


# ---- memo gate: the gems of the old gate ----------------------------------------------------------------

# Four sockets round the gate's arch; the gems glow in them, fall to the cobbles when let go, and are
# carried back each into the socket it glowed in.
GATE_CENTRE, GATE_RADIUS = (512, 420), 250
GATE_SOCKETS = [150, 115, 65, 30]  # degrees round the arch, from the left
GEM_COLOURS = [("red", (220, 50, 50)), ("blue", (60, 110, 230)), ("green", (60, 190, 90)),
               ("amber", (240, 170, 40))]
GEM_RADIUS = 30
SOCKET_SIZE = 76
GATE_BOUNDS = (120, 110, 904, 650)  # left, top, right, bottom of the gems' courtyard


def gate_socket(i):
    a = math.radians(GATE_SOCKETS[i])
    return (int(round(GATE_CENTRE[0] + GATE_RADIUS * math.cos(a))),
            int(round(GATE_CENTRE[1] - GATE_RADIUS * math.sin(a))))


def send_value_button(k, n, name, x, y, w, h, caption, value, target):
    """A button whose click sends a value to the game."""
    return obj(name, "CButton", k(n),
               [("Position", "%d:%d" % (x, y)), ("Width", w), ("Height", h), ("Texture Name (up)", "button.png"),
                ("Alpha Blend Mode", 1), ("Plays mechanics sounds", 1), ("Caption", caption),
                ("Font Name", "Button"), ("Text Color", "1:0.95:0.8:1")],
               obj("OnClick", "CHierarchyObject", k(n + 1), [],
                   obj("Send", "CSendValueAction", k(n + 2), [("Value", value), ("Target", target)])))


def memo_gate_board(gi, game, k):
    sockets = "".join(obj("Socket%d" % i, "CPanel", k(30 + i),
                          square(*gate_socket(i), SOCKET_SIZE) +
                          [("Texture Name", pic("mg_socket")), ("Alpha Blend Mode", 1)])
                      for i in range(len(GATE_SOCKETS)))
    left, top, right, bottom = GATE_BOUNDS
    body = obj("Sockets", "CWidget", k(10), [("Width", 0), ("Height", 0), ("No Input", 1)], sockets)
    body += obj("Courtyard", "CPanel", k(11), [("Position", "%d:%d" % (left, top)), ("Width", right - left),
                                               ("Height", bottom - top), ("No Input", 1)])
    body += obj("ReferenceGem", "CMemoGem", k(12),
                [("Visible", 0), ("No Input", 1), ("Speed Hit Multipler", 0.55), ("Insert Sound", "click.snd")])
    body += send_value_button(k, 40, "LetGo", 422, 690, 180, 56, "PUZZLE_MEMO_GATE_RELEASE", "release",
                              game["game"])
    return obj(game["name"], "CMemoGateMinigame", game["game"],
               game_props(game, [("Texture Name", pic("mg_gate")),
                                 ("Textures", "|".join(pic("mg_gem_" + name) for name, _ in GEM_COLOURS)),
                                 ("Objects Root", k(10)), ("Gem Radius", GEM_RADIUS),
                                 ("Gem Boundry Widget", k(11)), ("Reference Gem", k(12)),
                                 ("Num Of Gems", len(GATE_SOCKETS)), ("Appear Effect Time", 0.5)]),
               body + hint_remark(obj, k, game["help"]) + back_to_the_page(obj, k, KEYS))


# ---- tableware: the keeper's supper table ----------------------------------------------------------------

# Two places laid on the table, each a plate with a bowl on it, a fork left of them and a knife and a spoon
# right; the plates and bowls wait in their piles on the sideboard's edge, and some of the cutlery lies
# head down (the game deals it). A piece's set is the digit before its picture's extension, and a piece and
# its twin (the other way round) differ only by "good" or "wrong" in their pictures' names.
TABLE_PLACES = [(290, 300), (734, 300)]
CUTLERY = [("fork", -110), ("knife", 100), ("spoon", 140)]
CUTLERY_W, CUTLERY_H = 28, 150
PLATE_SIZE, BOWL_SIZE = 150, 100
PILES = {"plate": (400, 600), "bowl": (624, 600)}
PILE_COUNT = len(TABLE_PLACES)


def tableware_board(gi, game, k):
    plates = bowls = good = wrong = ""
    for i, (cx, cy) in enumerate(TABLE_PLACES):
        n = i + 1
        plates += obj("Plate%d" % n, "CMinigameObject", k(20 + i),
                      square(cx, cy, PLATE_SIZE) + [("Texture Name", pic("tw_plate%d" % n)), ("Alpha Blend Mode", 1)])
        bowls += obj("Bowl%d" % n, "CMinigameObject", k(30 + i),
                     square(cx, cy, BOWL_SIZE) + [("Texture Name", pic("tw_bowl%d" % n)), ("Alpha Blend Mode", 1)])
        for j, (name, dx) in enumerate(CUTLERY):
            at = square(cx + dx, cy, CUTLERY_W, CUTLERY_H)
            good += obj("%sGood%d" % (name.title(), n), "CMinigameObject", k(40 + 10 * i + j),
                        at + [("Texture Name", pic("tw_%s_good%d" % (name, n))), ("Alpha Blend Mode", 1)])
            wrong += obj("%sWrong%d" % (name.title(), n), "CMinigameObject", k(60 + 10 * i + j),
                         at + [("Texture Name", pic("tw_%s_wrong%d" % (name, n))), ("Alpha Blend Mode", 1),
                               ("Visible", 0)])
    piles = buttons = ""
    for p, (kind, (px, py)) in enumerate(sorted(PILES.items(), key=lambda item: item[0] != "plate")):
        size = PLATE_SIZE if kind == "plate" else BOWL_SIZE
        stack = "".join(obj("Pile%s%d" % (kind.title(), s), "CMinigameObject", k(90 + 10 * p + s),
                            square(px, py - 8 * s, size) + [("Texture Name", pic("tw_pile_" + kind)),
                                                            ("Alpha Blend Mode", 1), ("No Input", 1)])
                        for s in range(PILE_COUNT))
        piles += obj(kind.title() + "Pile", "CWidget", k(80 + p), [("Width", 0), ("Height", 0), ("No Input", 1)],
                     stack)
        buttons += obj(kind.title() + "PileButton", "CMinigameObject", k(85 + p),
                       square(px, py - 8 * (PILE_COUNT - 1) // 2, size + 10, size + 8 * PILE_COUNT))
    container = lambda name, n, pieces: obj(name, "CWidget", k(n), [("Width", 0), ("Height", 0), ("No Input", 1)],
                                            pieces)
    body = container("Plates", 10, plates) + container("Bowls", 11, bowls) + container("GoodCutlery", 12, good)
    body += container("WrongCutlery", 13, wrong) + piles + buttons
    return obj(game["name"], "CTableWareMinigame", game["game"],
               game_props(game, [("Texture Name", pic("tw_table")), ("Wrong cutlery", k(13)),
                                 ("Good cutlery", k(12)), ("Plates", k(10)), ("Plates pile", k(80)),
                                 ("Plates pile button", k(85)), ("Bowls", k(11)), ("Bowls pile", k(81)),
                                 ("Bowls pile button", k(86)), ("Plate Cursor tex", pic("tw_plate_cursor")),
                                 ("Bowl Cursor tex", pic("tw_bowl_cursor"))]),
               body + hint_remark(obj, k, game["help"]) + back_to_the_page(obj, k, KEYS))


# ---- map walking: the keeper's rounds on the island -----------------------------------------------------

# A grid of 8 x 6 cells of 128 pixels over the island; the keeper starts at the harbour by the bottom left
# corner (one cell in, clear of the arrow back to the page) and visits the well, then the lighthouse, each
# leg in its fewest steps.
WALK_CELLS = (8, 6)
WALK_START = (1, 5)
WALK_STOPS = [("Well", (2, 2)), ("Lighthouse", (6, 1))]
WALK_CELL = 128


def map_walk_board(gi, game, k):
    body = obj("Keeper", "CPanel", k(10),
               square(WALK_START[0] * WALK_CELL + 64, WALK_START[1] * WALK_CELL + 64, 72) +
               [("Texture Name", pic("keeper")), ("Alpha Blend Mode", 1), ("No Input", 1)])
    stops = ""
    for i, (name, (x, y)) in enumerate(WALK_STOPS):
        stops += obj(name, "CMapMGDestination", k(21 + i), [("X", x), ("Y", y)])
    body += obj("Destinations", "CHierarchyObject", k(20), [], stops)
    return obj(game["name"], "CMapMinigame", game["game"],
               game_props(game, [("Texture Name", pic("island")), ("Fields Count X", WALK_CELLS[0]),
                                 ("Fields Count Y", WALK_CELLS[1]),
                                 ("Start Position", "%d:%d" % WALK_START), ("Player Panel", k(10)),
                                 ("Move Speed", 500), ("Move Tile Tex", pic("tile")), ("Trail Tex", pic("steps"))]),
               body + hint_remark(obj, k, game["help"]) + back_to_the_page(obj, k, KEYS))


# ---- harbour: the keeper's boat along the coast --------------------------------------------------------

# Three quays along the coast, the boat at the first; it belongs at the lighthouse's quay, the last. The
# middle quay's links lead on before they lead back.
QUAYS = [("Jetty", (200, 520)), ("Cove", (512, 420)), ("Quay", (824, 320))]
QUAY_LINKS = {"Jetty": ["Cove"], "Cove": ["Quay", "Jetty"], "Quay": ["Cove"]}
QUAY_SIZE = 120
BOAT_SIZE = 80


def harbour_board(gi, game, k):
    index = {name: i for i, (name, _) in enumerate(QUAYS)}
    body = ""
    for i, (name, (x, y)) in enumerate(QUAYS):
        props = square(x, y, QUAY_SIZE) + [("Texture Name", pic("quay")), ("Alpha Blend Mode", 1),
                                           ("Links", "|".join(k(20 + index[n]) for n in QUAY_LINKS[name]))]
        if i == 0:
            props.append(("Cur Ship", k(30)))
        if i == len(QUAYS) - 1:
            props.append(("Dest Ship", k(30)))
        body += obj(name, "CHarbor", k(20 + i), props)
    x, y = QUAYS[0][1]
    body += obj("Boat", "CHarborMGShip", k(30),
                square(x, y, BOAT_SIZE) + [("Texture Name", pic("boat")), ("Alpha Blend Mode", 1),
                                           ("Current Harbor", k(20)), ("Over cursor", 2)])
    return obj(game["name"], "CHarborMinigame", game["game"],
               game_props(game, [("Texture Name", pic("coast")), ("Ship Speed", 300)]),
               body + hint_remark(obj, k, game["help"]) + back_to_the_page(obj, k, KEYS))


# One board function a game, in the order of GAMES; None for a game whose board stands in its own map.
BOARDS = [untangle_board, find_path_board, None, map_walk_board, harbour_board, rolling_balls_board,
          claw_machine_board, ball_drop_board, picross_board, memo_gate_board, tableware_board]


def write_map(obj_, key, label, panel_, write_map_file, fade_curtain, page_node):
    global obj, panel
    obj, panel = obj_, panel_
    here = [gi for gi, game in enumerate(GAMES) if game["name"] not in OWN_MAPS]
    for gi, game in enumerate(GAMES):
        if game["name"] in OWN_MAPS:
            OWN_MAPS[game["name"]].write_map(obj, __import__(__name__), game, KEYS.game(gi), write_map_file)
    # The collection's map holds the other games, each under its own keys.
    shown = types.SimpleNamespace(NAME=NAME, KEYS=KEYS, MAP=MAP, GAMES=[GAMES[gi] for gi in here])
    puzzles_kit.write_collection_map(
        shown, [lambda _, game, k, gi=gi: BOARDS[gi](gi, game, KEYS.game(gi)) for gi in here], obj,
        write_map_file, fade_curtain, page_node,
        """The boards, paths and physics collection of the "Puzzles" page, one board each, every one in its
     own holder, hidden until the page's switcher shows it and starts its game on the way in: brass pins
     on a green cloth joined by cords that glow red while they cross another, dragged until no cord crosses
     (untangle; two pins start on the wrong side), and the old map of the coast whose road the pen follows
     from the village over the bridge (the checkpoint) to the lighthouse, past two side roads that lead
     nowhere (find path), the island the keeper walks cell by cell to the well and on to the lighthouse,
     each leg in its fewest steps (map walking), the coast whose quays the keeper's boat is sent along, a
     tap or a drag at a time, to the lighthouse's quay (harbour), the lantern's ball rolled through the
     shelves onto its mark (rolling balls; the pieces as the board text generates them), and the brass claw
     steered by its buttons to the prize and back over the chute (claw machine), the keeper's two marbles dropped
     through the sliding shelves into the tray, each shelf slid a block at a time by its brass buttons or
     dragged (ball drop; the pieces as the board text generates them), the keeper's squared notebook whose
     squares are inked by their row and column clues into a lantern, a key or a boat (picross), and the old
     gate whose four gems glow in the sockets round its arch, fall to the cobbles when let go and are
     carried back each to its own socket (memo gate), and the keeper's supper table, laid for two with plates
     and bowls carried from their piles and every fork, knife and spoon turned head up (tableware). The ladder stands in a map of its own. A game once finished (solved or skipped), and the arrow in the bottom left corner
     at any time, lead back to the page. Written by demo/art/make_puzzles.py.""")


# ---- pictures ----------------------------------------------------------------------------------------

NONE = (0, 0, 0, 0)
BRASS = (214, 170, 70, 255)
BRASS_DARK = (130, 96, 36, 255)
PARCHMENT = (226, 204, 160, 255)
INK = (90, 60, 40, 255)


def cloth_picture(x, y):
    # A billiard-green cloth with a weave and a dark wooden frame.
    if x < 40 or x >= 984 or y < 90 or y >= 728:
        return (70, 44, 28, 255)
    weave = ((x // 3 + y // 3) % 2) * 0.06
    shade = 1.0 - 0.25 * (((x - 512) / 512.0) ** 2 + ((y - 400) / 400.0) ** 2)
    return tuple(c * (shade - weave) for c in (40, 120, 70)) + (255,)


def pin_picture(x, y):
    # A brass pin head seen from above: a ring with a bright rim and a dark hole.
    c = (PIN_SIZE - 1) / 2.0
    r = math.hypot(x - c, y - c)
    if r > c:
        return NONE
    if r < 7:
        return (40, 30, 20, 255)
    light = 0.75 + 0.25 * math.cos(math.atan2(y - c, x - c) + 2.3)
    base = BRASS if r < c - 3 else BRASS_DARK
    return tuple(v * light for v in base[:3]) + (255,)


def cord(colour):
    def pixel(x, y):
        edge = abs(x - (CORD_WIDTH - 1) / 2.0) / (CORD_WIDTH / 2.0)
        return tuple(v * (1.0 - 0.4 * edge) for v in colour) + (255,)
    return pixel


def segment_distance(px, py, a, b):
    dx, dy = b[0] - a[0], b[1] - a[1]
    t = max(0.0, min(1.0, ((px - a[0]) * dx + (py - a[1]) * dy) / float(dx * dx + dy * dy)))
    return math.hypot(px - a[0] - t * dx, py - a[1] - t * dy)


FIND_PATH_ROADS = [(FIND_PATH_POINTS[i][1], FIND_PATH_POINTS[j][1]) for i, p in enumerate(FIND_PATH_POINTS)
                   for j, q in enumerate(FIND_PATH_POINTS) if q[0] in p[2]]


def old_map_picture(x, y):
    # Parchment with the sea to the east, a river crossed by the bridge, the roads in dotted ink, a
    # lighthouse on its cape and the village's roofs.
    grain = ((x * 7 + y * 13) % 19) / 19.0
    coast = 760 + 60 * math.sin(y / 90.0)
    if x > coast and math.hypot(x - 850, y - 240) > 70:
        return tuple(c * (0.92 + 0.08 * grain) for c in (110, 150, 170)) + (255,)
    colour = tuple(c * (0.93 + 0.07 * grain) for c in PARCHMENT[:3])
    river = abs(x - (450 + 80 * math.sin(y / 70.0)))
    if river < 12 and abs(y - 420) > 14:
        colour = (120, 150, 160)
    for a, b in FIND_PATH_ROADS:
        if segment_distance(x, y, a, b) < 4 and (x + y) % 14 < 9:
            colour = INK[:3]
    if math.hypot(x - 850, y - 240) < 22:
        colour = (200, 60, 50) if (y // 10) % 2 else (240, 240, 230)
    if abs(x - 150) < 40 and abs(y - 640) < 24:
        colour = (160, 70, 50) if y < 640 else (200, 180, 140)
    if x < 20 or x >= 1004 or y < 20 or y >= 748:
        colour = (110, 80, 50)
    return colour + (255,)


def step_picture(x, y):
    # A red ink dot of the drawn way.
    c = (STEP_SIZE - 1) / 2.0
    return (180, 30, 30, 255) if math.hypot(x - c, y - c) <= c else NONE


def flag_picture(x, y):
    # A little red pennant on a pole, its foot at the checkpoint.
    if 22 <= x <= 25 and y >= 4:
        return (60, 40, 30, 255)
    if 25 < x <= 25 + (20 - abs(y - 14)) * 1.2 and 4 <= y <= 24:
        return (210, 40, 40, 255)
    return NONE


def island_picture(x, y):
    # The island from above: grass, a sandy rim, the sea; the harbour's jetty, the well and the lighthouse
    # on their cells, and a faint grid of the keeper's cells.
    grain = ((x * 7 + y * 13) % 23) / 23.0
    r = math.hypot((x - 512) / 520.0, (y - 384) / 400.0)
    if r > 1.0:
        colour = (60, 110, 150)
    elif r > 0.93:
        colour = (220, 200, 150)
    else:
        colour = tuple(c * (0.9 + 0.1 * grain) for c in (90, 150, 80))
    for name, (cx, cy) in WALK_STOPS:
        d = math.hypot(x - (cx + 0.5) * WALK_CELL, y - (cy + 0.5) * WALK_CELL)
        if d < 34:
            colour = (120, 120, 130) if name == "Well" else ((200, 50, 40) if (y // 12) % 2 else (240, 240, 230))
        if name == "Well" and d < 20:
            colour = (40, 60, 90)
    if WALK_START[0] * WALK_CELL + 20 <= x < WALK_START[0] * WALK_CELL + 108 and y >= WALK_START[1] * WALK_CELL + 90:
        colour = (130, 90, 50)
    if x % WALK_CELL < 2 or y % WALK_CELL < 2:
        colour = tuple(c * 0.85 for c in colour)
    return colour + (255,)


def keeper_picture(x, y):
    # The lantern keeper seen from above: a dark coat, a round hat and the lantern's glow at his side.
    c = 35.5
    if math.hypot(x - 50, y - 44) < 9:
        return (255, 210, 90, 255)
    r = math.hypot(x - c, y - c)
    if r < 14:
        return (60, 40, 30, 255)
    if r < 28:
        return (40, 50, 80, 255)
    return NONE


def steps_picture(x, y):
    # Two footprints pointing up the picture (the walk's direction before the footprint is turned).
    for fx, fy in ((11, 14), (21, 20)):
        if ((x - fx) / 4.0) ** 2 + ((y - fy) / 7.0) ** 2 <= 1.0:
            return (60, 40, 30, 200)
    return NONE


def coast_picture(x, y):
    # The sea below a coast that climbs to the right, the lighthouse on its headland, the ways between the
    # quays drawn as dotted lanes on the water.
    grain = ((x * 7 + y * 13) % 23) / 23.0
    shore = 360 - 0.25 * x + 20 * math.sin(x / 60.0)
    if y < shore:
        colour = tuple(c * (0.9 + 0.1 * grain) for c in (110, 140, 80))
    else:
        colour = tuple(c * (0.92 + 0.08 * grain) for c in (60, 110, 150))
    if math.hypot(x - 900, y - 160) < 26:
        colour = (200, 50, 40) if (y // 12) % 2 else (240, 240, 230)
    for a, b in zip(QUAYS, QUAYS[1:]):
        if segment_distance(x, y, a[1], b[1]) < 3 and (x // 10) % 2:
            colour = (230, 230, 240)
    return colour + (255,)


def quay_picture(x, y):
    # A round stone quay with a ring of bollards.
    c = (QUAY_SIZE - 1) / 2.0
    r = math.hypot(x - c, y - c)
    if r > c:
        return NONE
    if r > c - 8:
        return (110, 104, 96, 255)
    a = math.atan2(y - c, x - c)
    if r > c - 18 and abs(math.sin(a * 4)) < 0.15:
        return (50, 40, 30, 255)
    return (160, 150, 136, 255)


def boat_picture(x, y):
    # The keeper's red boat from above, bow to the right, with a bench.
    dx, dy = (x - 40) / 36.0, (y - 40) / 18.0
    if dx * dx + dy * dy > 1.0 or (dx > 0.3 and abs(dy) > 1.0 - (dx - 0.3) * 1.4):
        return NONE
    if abs(x - 36) < 4:
        return (120, 80, 50, 255)
    return (190, 50, 40, 255) if dx * dx + dy * dy > 0.7 else (220, 180, 120, 255)


def draw_pictures(write_png, mix):
    write_png(pic("cloth"), 1024, 768, cloth_picture)
    write_png(pic("pin"), PIN_SIZE, PIN_SIZE, pin_picture)
    write_png(pic("cord_crossed"), CORD_WIDTH, 8, cord((220, 50, 40)))
    write_png(pic("cord_free"), CORD_WIDTH, 8, cord((240, 210, 120)))
    write_png(pic("old_map"), 1024, 768, old_map_picture)
    write_png(pic("step"), STEP_SIZE, STEP_SIZE, step_picture)
    write_png(pic("flag"), FLAG_SIZE, FLAG_SIZE, flag_picture)
    write_png(pic("island"), 1024, 768, island_picture)
    write_png(pic("keeper"), 72, 72, keeper_picture)
    write_png(pic("tile"), 8, 8, lambda x, y: (255, 240, 150, 90))
    write_png(pic("steps"), 32, 32, steps_picture)
    write_png(pic("coast"), 1024, 768, coast_picture)
    write_png(pic("quay"), QUAY_SIZE, QUAY_SIZE, quay_picture)
    write_png(pic("boat"), BOAT_SIZE, BOAT_SIZE, boat_picture)
    draw_board_pictures(write_png)
    draw_ball_drop_pictures(write_png)
    draw_picross_pictures(write_png)
    draw_memo_gate_pictures(write_png)
    draw_tableware_pictures(write_png)
    puzzles_ladder.draw_pictures(write_png)


# ---- pictures of the rolling balls and the claw machine ------------------------------------------------

def rb_floor(x, y):
    return (96, 70, 46, 255) if (x // 64 + y // 64) % 2 else (104, 77, 50, 255)


def rb_wall(x, y):
    edge = x < 4 or y < 4 or x >= 60 or y >= 60
    return (70, 50, 34, 255) if edge or y % 16 < 2 else (140, 104, 66, 255)


def rb_ball(x, y):
    d = math.hypot(x - 32, y - 32)
    if d > 26:
        return NONE
    return tuple(a + (b - a) * min(1.0, math.hypot(x - 24, y - 24) / 34.0) for a, b in zip((250, 230, 170, 255), (190, 120, 40, 255)))


def rb_finish(x, y):
    d = math.hypot(x - 32, y - 32)
    return (255, 210, 90, 255) if abs(d - 22) < 3 else NONE


def arrow(direction):
    def pixel(x, y):
        u, v = {"up": (x, y), "down": (x, 63 - y), "left": (y, x), "right": (y, 63 - x)}[direction]
        return (255, 220, 120, 200) if 12 <= v <= 52 and abs(u - 32) <= (v - 12) * 0.6 else NONE
    return pixel


def claw_floor(x, y):
    if x < 6 or y < 6 or x >= 594 or y >= 314:
        return (120, 30, 30, 255)
    return (60, 48, 70, 255) if (x // 40 + y // 40) % 2 else (70, 56, 80, 255)


def claw_chute(x, y):
    return (20, 16, 24, 255) if 6 <= x < 82 and 6 <= y < 82 else (160, 140, 60, 255)


def claw_prize(x, y):
    d = math.hypot(x - 32, y - 34)
    if d > 28:
        return NONE
    return (230, 80, 90, 255) if (x + y) // 8 % 2 else (250, 200, 80, 255)


def claw(x, y):
    if 32 <= x < 40 and y < 40:
        return (200, 200, 210, 255)
    for side in (-1, 1):
        if abs(x - (36 + side * (8 + (y - 36) * 0.5))) < 4 and 36 <= y < 70:
            return (180, 180, 190, 255)
    return NONE


def claw_button(symbol):
    def pixel(x, y):
        d = math.hypot(x - 40, y - 40)
        if d > 38:
            return NONE
        if d > 34:
            return (90, 60, 30, 255)
        return (255, 230, 150, 255) if symbol(x, y) else (170, 40, 40, 255)
    return pixel


def draw_board_pictures(write_png):
    write_png(pic("rb_floor"), 448, 320, rb_floor)
    write_png(pic("rb_wall"), 64, 64, rb_wall)
    write_png(pic("rb_ball"), 64, 64, rb_ball)
    write_png(pic("rb_finish"), 64, 64, rb_finish)
    for direction in ("up", "down", "left", "right"):
        write_png(pic("rb_arrow_" + direction), 64, 64, arrow(direction))
    write_png(pic("claw_floor"), 600, 320, claw_floor)
    write_png(pic("claw_chute"), 88, 88, claw_chute)
    write_png(pic("claw_prize"), 64, 64, claw_prize)
    write_png(pic("claw"), 72, 72, claw)
    # Each arrow's point on the side it steps the claw to.
    symbols = {"left": lambda x, y: 16 <= x <= 56 and abs(y - 40) <= (x - 16) * 0.5,
               "right": lambda x, y: 24 <= x <= 64 and abs(y - 40) <= (64 - x) * 0.5,
               "up": lambda x, y: 16 <= y <= 56 and abs(x - 40) <= (y - 16) * 0.5,
               "down": lambda x, y: 24 <= y <= 64 and abs(x - 40) <= (64 - y) * 0.5,
               "release": lambda x, y: abs(math.hypot(x - 40, y - 40) - 16) < 5}
    for name, symbol in symbols.items():
        write_png(pic("claw_" + name), 80, 80, claw_button(symbol))


# ---- pictures of the ball drop -------------------------------------------------------------------------

def bd_loft(x, y):
    # The net loft's boarded wall, and on it the shelf case: a dark back as wide as the shelves slide, a
    # wooden rim, and the tray along the bottom.
    w, h = len(DROP_TEXT[0]) * DROP_BLOCK, len(DROP_TEXT) * DROP_BLOCK
    left = DROP_PLACE[0] - DROP_MAX_SHIFT * DROP_BLOCK - 12
    right = DROP_PLACE[0] + w + DROP_MAX_SHIFT * DROP_BLOCK + 12
    top, bottom = DROP_PLACE[1] - 12, DROP_PLACE[1] + h + 12
    if left <= x < right and top <= y < bottom:
        if x < left + 10 or x >= right - 10 or y < top + 10 or y >= bottom - 10:
            return (96, 62, 36, 255)
        if y >= bottom - 12 - DROP_BLOCK:
            return (58, 44, 34, 255) if (x // 8) % 2 else (64, 48, 36, 255)
        return (34, 28, 30, 255) if (x + y) % 7 else (40, 32, 34, 255)
    grain = ((x * 7 + y * 13) % 17) / 17.0
    plank = 1.0 if (x // 128) % 2 else 0.88
    colour = mix((52, 38, 30, 255), (70, 50, 36, 255), grain * plank)
    return (30, 22, 18, 255) if x % 128 < 3 else colour


def bd_block(edge):
    def pixel(x, y):
        # A block of the sliding shelf: planed wood with dark ends; the shelf's ends carry a brass cap.
        if x < 3 or y < 3 or x >= DROP_BLOCK - 3 or y >= DROP_BLOCK - 3:
            return (70, 46, 28, 255)
        grain = 0.9 + 0.1 * math.sin(y / 3.0 + math.sin(x / 11.0) * 2.0)
        base = (176, 126, 74) if not edge else (150, 106, 60)
        if edge and 10 <= y < DROP_BLOCK - 10 and 26 <= x < DROP_BLOCK - 26:
            base = BRASS[:3]
        return tuple(int(v * grain) for v in base) + (255,)
    return pixel


def bd_marble(x, y):
    # A glass marble with a swirl of red and a bright highlight.
    c = (DROP_BLOCK - 1) / 2.0
    d = math.hypot(x - c, y - c)
    if d > c - 6:
        return NONE
    if math.hypot(x - c + 11, y - c + 11) < 7:
        return (255, 255, 255, 255)
    swirl = math.sin(math.atan2(y - c, x - c) * 3 + d / 5.0) > 0.4
    shade = 1.0 - 0.5 * d / c
    base = (220, 60, 50) if swirl else (120, 170, 230)
    return tuple(int(v * (0.5 + shade)) if v * (0.5 + shade) < 255 else 255 for v in base) + (255,)


def bd_arrow(left):
    def pixel(x, y):
        # A round brass button with a dark arrow pointing the way the shelf slides.
        c = (DROP_BLOCK - 1) / 2.0
        d = math.hypot(x - c, y - c)
        if d > c - 4:
            return NONE
        if d > c - 9:
            return BRASS_DARK
        u = (x - c) if not left else (c - x)
        if -16 <= u <= 18 and abs(y - c) <= (18 - u) * 0.7:
            return (60, 36, 20, 255)
        return BRASS
    return pixel


def draw_ball_drop_pictures(write_png):
    write_png(pic("bd_loft"), 1024, 768, bd_loft)
    write_png(pic("bd_block"), DROP_BLOCK, DROP_BLOCK, bd_block(False))
    write_png(pic("bd_edge_block"), DROP_BLOCK, DROP_BLOCK, bd_block(True))
    write_png(pic("bd_marble"), DROP_BLOCK, DROP_BLOCK, bd_marble)
    write_png(pic("bd_arrow_left"), DROP_BLOCK, DROP_BLOCK, bd_arrow(True))
    write_png(pic("bd_arrow_right"), DROP_BLOCK, DROP_BLOCK, bd_arrow(False))


# ---- pictures of the picross ---------------------------------------------------------------------------

def px_notebook(x, y):
    # A squared notebook open on the dark desk: the grid ruled in blue, heavier every seven squares, the
    # clue margins left and above it shaded.
    if x < 200 or x >= 880 or y < 100 or y >= 690:
        return mix((40, 28, 20, 255), (58, 40, 28, 255), ((x * 7 + y * 13) % 17) / 17.0)
    paper = (236, 228, 206)
    gx, gy = x - PICROSS_LEFT, y - PICROSS_TOP
    size = PICROSS_SIDE * PICROSS_TILE
    if 0 <= gx <= size and 0 <= gy <= size:
        if gx % PICROSS_TILE < 2 or gy % PICROSS_TILE < 2 or gx >= size - 1 or gy >= size - 1:
            return (70, 90, 150, 255) if gx in (0, 1, size - 1, size) or gy in (0, 1, size - 1, size) \
                else (140, 160, 200, 255)
        return paper + (255,)
    if (0 <= gy < size and gx < 0) or (0 <= gx < size and gy < 0):
        paper = (224, 212, 182) if ((gy if gx < 0 else gx) // PICROSS_TILE) % 2 else (230, 220, 192)
    if (x - 200) % 28 == 0 or (y - 100) % 28 == 0:
        return (200, 204, 214, 255)
    return paper + (255,)


def px_tile(x, y):
    # A square inked in: white, tinted by the tile's colour.
    return (255, 255, 255, 255) if 3 <= x < PICROSS_TILE - 2 and 3 <= y < PICROSS_TILE - 2 else NONE


def px_cross(x, y):
    # A red cross over a square that may not change.
    c = (PICROSS_TILE - 1) / 2.0
    if max(abs(x - c), abs(y - c)) > c - 8:
        return NONE
    return (210, 40, 30, 230) if min(abs((x - c) - (y - c)), abs((x - c) + (y - c))) < 4 else NONE


def draw_picross_pictures(write_png):
    write_png(pic("px_notebook"), 1024, 768, px_notebook)
    write_png(pic("px_tile"), PICROSS_TILE, PICROSS_TILE, px_tile)
    write_png(pic("px_cross"), PICROSS_TILE, PICROSS_TILE, px_cross)


# ---- pictures of the memo gate -------------------------------------------------------------------------

def mg_gate(x, y):
    # The old gate at night: a wall of grey stones with a round arch, dark beyond, over the cobbles.
    cx, cy = GATE_CENTRE
    ground = GATE_BOUNDS[3] - 30
    if y >= ground:
        cobble = ((x // 36 + (y - ground) // 18) % 2) * 0.1 + ((x * 7 + y * 3) % 11) / 110.0
        edge = (x + ((y - ground) // 18) * 18) % 36 < 2 or (y - ground) % 18 < 2
        return (50, 48, 52, 255) if edge else tuple(int(c * (0.85 + cobble)) for c in (110, 104, 100)) + (255,)
    r = math.hypot(x - cx, y - cy)
    inside = (abs(x - cx) < GATE_RADIUS - 60 and y > cy) or r < GATE_RADIUS - 60
    if inside:
        return (200, 200, 230, 255) if (x * 7919 + y * 104729) % 1499 == 0 else (18, 22, 40, 255)
    if y < 90:
        return (24, 30, 58, 255)
    ring = GATE_RADIUS - 60 <= r < GATE_RADIUS + 50 and y <= cy
    row = (y // 40) if not ring else int(math.degrees(math.atan2(cy - y, x - cx)) // 12)
    shift = 0 if ring else (40 if row % 2 else 0)
    joint = (y % 40 < 3 or (x + shift) % 80 < 3) if not ring else \
        (abs(math.degrees(math.atan2(cy - y, x - cx)) % 12) < 0.6 or abs(r - (GATE_RADIUS + 50)) < 3)
    if joint:
        return (52, 50, 54, 255)
    tone = 0.85 + 0.15 * (((row * 37 + (x + shift) // 80 * 11) % 7) / 7.0)
    base = (138, 132, 124) if not ring else (160, 152, 140)
    return tuple(int(c * tone) for c in base) + (255,)


def mg_socket(x, y):
    # A hollow cut into the arch's stone, with a worn bronze ring.
    c = (SOCKET_SIZE - 1) / 2.0
    r = math.hypot(x - c, y - c)
    if r > c:
        return NONE
    if r > c - 6:
        return BRASS_DARK
    shade = 0.4 + 0.6 * r / c
    return (int(30 * shade), int(26 * shade), int(28 * shade), 255)


def mg_gem(rgb):
    def pixel(x, y):
        # A cut gem: an octagon of facets, lighter to the top left, with a glint.
        c = (2 * GEM_RADIUS - 1) / 2.0
        dx, dy = x - c, y - c
        if max(abs(dx), abs(dy)) > c - 2 or abs(dx) + abs(dy) > 1.4 * (c - 2):
            return NONE
        facet = 1.15 if dx + dy < 0 else 0.8
        if max(abs(dx), abs(dy)) < c * 0.45 and abs(dx) + abs(dy) < 0.63 * c:
            facet = 1.0
        if math.hypot(dx + 10, dy + 10) < 4:
            return (255, 255, 255, 255)
        return tuple(int(v * facet) for v in rgb) + (255,)
    return pixel


def draw_memo_gate_pictures(write_png):
    write_png(pic("mg_gate"), 1024, 768, mg_gate)
    write_png(pic("mg_socket"), SOCKET_SIZE, SOCKET_SIZE, mg_socket)
    for name, rgb in GEM_COLOURS:
        write_png(pic("mg_gem_" + name), 2 * GEM_RADIUS, 2 * GEM_RADIUS, mg_gem(rgb))


# ---- pictures of the tableware -------------------------------------------------------------------------

def tw_table(x, y):
    # The table from above: long boards of dark oak, a linen runner under the places, the sideboard's edge
    # along the bottom where the piles stand.
    if y >= 520:
        grain = 0.93 + 0.07 * math.sin(x / 27.0 + math.sin(y / 37.0) * 2.0)
        return (int(96 * grain), int(62 * grain), int(40 * grain), 255) if y > 526 else (50, 32, 22, 255)
    if 170 <= y < 430 and 120 <= x < 904:
        weave = ((x // 2 + y // 2) % 2) * 6
        return (234 - weave, 226 - weave, 206 - weave, 255) if not (176 <= y < 180 or 420 <= y < 424) \
            else (180, 60, 50, 255)
    grain = 0.93 + 0.07 * math.sin(x / 31.0 + math.sin(y / 41.0) * 2.0 + (y // 104) * 1.7)
    board = (y // 104) % 2
    if y % 104 < 2:
        return (40, 26, 18, 255)
    return tuple(int(c * grain) for c in ((128, 84, 52) if board else (118, 78, 48))) + (255,)


def tw_plate(size, rim, inner):
    def pixel(x, y):
        # Seen from above: a round plate with a coloured rim, or a deep bowl with a shadow inside.
        c = (size - 1) / 2.0
        r = math.hypot(x - c, y - c)
        if r > c:
            return NONE
        if r > c - 3:
            return (150, 150, 160, 255)
        if r > c - 14:
            return rim + (255,)
        shade = 1.0 - 0.25 * (1.0 - r / c) if inner else 1.0
        return (int(244 * shade), int(242 * shade), int(236 * shade), 255)
    return pixel


def tw_pile(kind):
    size = PLATE_SIZE if kind == "plate" else BOWL_SIZE
    face = tw_plate(size, (60, 90, 160) if kind == "plate" else (70, 130, 90), kind == "bowl")

    def pixel(x, y):
        # A piece on the pile: the plate's face with a dark edge below, so the stack shows its layers.
        p = face(x, y)
        if p[3] == 0 and face(x, max(0, y - 6))[3] != 0:
            return (110, 110, 120, 255)
        return p
    return pixel


def tw_cutlery(name, head_up):
    def pixel(x, y):
        # Silver cutlery seen from above, head up (good) or head down (wrong): a fork's four tines, a
        # knife's blade, a spoon's bowl, above a handle.
        v = y if head_up else CUTLERY_H - 1 - y
        c = (CUTLERY_W - 1) / 2.0
        silver = (200, 204, 214, 255)
        dark = (120, 124, 136, 255)
        if v >= 62:  # the handle
            half = 5 if v < 130 else 6
            if abs(x - c) <= half:
                return dark if abs(x - c) > half - 1.5 else silver
            return NONE
        if name == "fork":
            if 40 <= v < 62:
                return silver if abs(x - c) <= 11 - (v - 40) * 6 / 22.0 else NONE
            if 4 <= v < 40 and abs(x - c) <= 11 and int(x - c + 11) % 6 < 3:
                return silver
            return NONE
        if name == "knife":
            if abs(x - c) <= 6 and (v > 8 or abs(x - c) < v * 0.8):
                return silver if x - c < 4 else dark
            return NONE
        d = ((x - c) / 12.0) ** 2 + ((v - 28) / 26.0) ** 2
        if d <= 1.0:
            return silver if d < 0.75 else dark
        if 52 <= v < 62 and abs(x - c) <= 4:
            return silver
        return NONE
    return pixel


def draw_tableware_pictures(write_png):
    write_png(pic("tw_table"), 1024, 768, tw_table)
    for n in range(1, len(TABLE_PLACES) + 1):
        write_png(pic("tw_plate%d" % n), PLATE_SIZE, PLATE_SIZE, tw_plate(PLATE_SIZE, (60, 90, 160), False))
        write_png(pic("tw_bowl%d" % n), BOWL_SIZE, BOWL_SIZE, tw_plate(BOWL_SIZE, (70, 130, 90), True))
        for name, _ in CUTLERY:
            write_png(pic("tw_%s_good%d" % (name, n)), CUTLERY_W, CUTLERY_H, tw_cutlery(name, True))
            write_png(pic("tw_%s_wrong%d" % (name, n)), CUTLERY_W, CUTLERY_H, tw_cutlery(name, False))
    write_png(pic("tw_pile_plate"), PLATE_SIZE, PLATE_SIZE, tw_pile("plate"))
    write_png(pic("tw_pile_bowl"), BOWL_SIZE, BOWL_SIZE, tw_pile("bowl"))
    write_png(pic("tw_plate_cursor"), PLATE_SIZE, PLATE_SIZE, tw_plate(PLATE_SIZE, (60, 90, 160), False))
    write_png(pic("tw_bowl_cursor"), BOWL_SIZE, BOWL_SIZE, tw_plate(BOWL_SIZE, (70, 130, 90), True))
