# The title's own games on the demo's "Puzzles" page (used by make_puzzles.py): their map
# (demo/Game/maps/puzzles_title.zullmap), one board a game, each in its own holder that the page's switcher
# shows on the way in, built from committed map values (cells, walls, tags, starting cells), and the boards'
# pictures. Every board is authored solvable: a start reached by legal moves from the solved state, or a
# fixed board whose solution is checked here when the map is written.
#
# Adding a game: one entry in GAMES (its name and the text key of its name; the help line's key is the
# name's with "_HELP") and its board function in BOARDS.
import math
import random
from collections import deque

import puzzles_kit
from puzzles_kit import back_to_the_page, command_button, game_props, hint_remark, square

NAME = "Title"
TITLE = "PUZZLES_KEEPERS"
INDEX = 1
KEYS = puzzles_kit.Keys(7060)
NODE = "7000:1:1:0:0:0:0:0:0:55:11"
MAP = "puzzles_title.zullmap"
SEED = 25

GAMES = puzzles_kit.games(KEYS, [
    ("Cake", "PUZZLE_CAKE"),
    ("Clock", "PUZZLE_CLOCK"),
    ("Labyrinth", "PUZZLE_LABYRINTH"),
    ("MineSlider", "PUZZLE_MINE_SLIDER"),
    ("Sort", "PUZZLE_SORT"),
    ("Magnets", "PUZZLE_MAGNETS"),
    ("Gather", "PUZZLE_GATHER"),
    ("Nodes", "PUZZLE_NODES"),
    ("Vampire", "PUZZLE_VAMPIRE"),
    ("Spell", "PUZZLE_SPELL"),
])

obj = panel = label = None  # the page script's builders, set by write_map


def pic(name):
    return "ttl_%s.png" % name


# ---- the cake ----------------------------------------------------------------------------------------

CAKE_COLOURS = ["red", "green", "blue", "yellow"]
CAKE_TAGS = "abcdef"
CAKE_CENTRE = (512, 400)
CAKE_RADIUS = 210


def cake_layout():
    """Six tarts on a plate: one in the middle, five round it; each names the tarts its ribbons join (the
    middle one every other, each outer one its two neighbours and the middle), so that four colours are
    needed."""
    places = [CAKE_CENTRE]
    for i in range(5):
        a = -math.pi / 2 + i * 2 * math.pi / 5
        places.append((CAKE_CENTRE[0] + CAKE_RADIUS * math.cos(a), CAKE_CENTRE[1] + CAKE_RADIUS * math.sin(a)))
    links = {0: [1, 2, 3, 4, 5]}
    for i in range(1, 6):
        links[i] = [0, 1 + (i % 5), 1 + ((i + 3) % 5)]
    return places, links


def cake_solved(states, links):
    return all(states[i] != states[j] for i in links for j in links[i])


def cake_board(gi, game, k):
    places, links = cake_layout()
    rng = random.Random(SEED)
    # The start: every tart red but one, which no legal colouring has (the middle tart shares a colour).
    states = [0] * 6
    states[rng.randrange(1, 6)] = rng.randrange(1, 4)
    assert not cake_solved(states, links)
    body = panel("Plate", k(10), 512 - 330, 400 - 330, 660, 660, pic("cake_plate"), [("No Input", 1)])
    for i, (x, y) in enumerate(places):
        tag = CAKE_TAGS[i]
        body += obj("Tart_" + tag, "CCakeMinigameElement", k(20 + i),
                    square(int(x), int(y), 150) +
                    [("Tag", tag), ("current state", states[i]), ("Alpha Blend Mode", 1),
                     ("Texture Name", "Minigame_cake_%s_%s.png" % (CAKE_COLOURS[states[i]], tag)),
                     ("connected panels", "|".join(k(20 + j) for j in links[i]))])
    return obj(game["name"], "CCakeMinigame", game["game"],
               game_props(game, [("Texture Name", pic("table"))]),
               body + hint_remark(obj, k, game["help"]) + back_to_the_page(obj, k, KEYS))


# ---- the clock: a twin maze --------------------------------------------------------------------------

# Each grid's cells as rows of text: "." a cell, "#" a block, " " no cell (it stops a chip as a block does).
# The left chip starts on row 3, column 4 of its grid and must reach row 4, column 3; the right one starts
# on row 3, column 3 of its grid and must reach row 4, column 4. Both take every command.
CLOCK_LEFT = ["        ",
              "        ",
              "  .... ",
              "  #... ",
              "   .#  ",
              "   .   ",
              "        ",
              "        "]
CLOCK_RIGHT = ["        ",
               "        ",
               "  ...   ",
               "  ...#  ",
               "  #..#  ",
               "    .   ",
               "        ",
               "        "]
CLOCK_CELL = 44
CLOCK_MOVES = {"Up": (-1, 0), "Down": (1, 0), "Left": (0, -1), "Right": (0, 1)}


def clock_cells(rows):
    return {(r, c): ch for r, line in enumerate(rows) for c, ch in enumerate(line) if ch in ".#"}


def clock_solution():
    """The shortest commands from the chips' starts to their goals (checked when the map is written)."""
    left, right = clock_cells(CLOCK_LEFT), clock_cells(CLOCK_RIGHT)

    def step(cells, at, d):
        to = (at[0] + d[0], at[1] + d[1])
        return to if cells.get(to) == "." else at

    start, goal = ((3, 4), (3, 3)), ((4, 3), (4, 4))
    seen = {start: []}
    todo = deque([start])
    while todo:
        state = todo.popleft()
        if state == goal:
            return seen[state]
        for name, d in CLOCK_MOVES.items():
            nxt = (step(left, state[0], d), step(right, state[1], d))
            if nxt not in seen:
                seen[nxt] = seen[state] + [name]
                todo.append(nxt)
    return None


def clock_board(gi, game, k):
    solution = clock_solution()
    assert solution and len(solution) >= 3, solution
    body = ""
    n = 100
    for grid, rows, x0 in (("left", CLOCK_LEFT, 140), ("right", CLOCK_RIGHT, 540)):
        body += panel("Dial_" + grid, k(10 if grid == "left" else 11), x0 - 20, 110, 8 * CLOCK_CELL + 40,
                      8 * CLOCK_CELL + 40, pic("clock_dial"), [("No Input", 1)])
        for (r, c), ch in sorted(clock_cells(rows).items()):
            x, y = x0 + c * CLOCK_CELL + CLOCK_CELL // 2, 130 + r * CLOCK_CELL + CLOCK_CELL // 2
            body += obj("Cell_%s_%d_%d" % (grid, r, c), "CClockMinigameOthers", k(n),
                        square(x, y, CLOCK_CELL - 4) +
                        [("Tag", grid), ("X", r), ("Y", c), ("isBlock", 1 if ch == "#" else 0),
                         ("Texture Name", pic("clock_block" if ch == "#" else "clock_cell")), ("Alpha Blend Mode", 1)])
            n += 1
    for tag, m in (("left", 20), ("right", 21)):
        body += obj("Chip_" + tag, "CClockMinigameElement", k(m),
                    square(0, 0, CLOCK_CELL - 4) + [("Tag", tag), ("Texture Name", pic("clock_hand_" + tag)),
                                                    ("Alpha Blend Mode", 1)])
    for i, (name, x) in enumerate((("Left", 332), ("Up", 432), ("Down", 532), ("Right", 632))):
        body += command_button(obj, k, 30 + 3 * i, name, x, 560, 80, 80, pic("arrow_" + name.lower()), game, name)
    return obj(game["name"], "CClockMinigame", game["game"],
               game_props(game, [("Texture Name", pic("table")), ("move_speed", 400)]),
               body + hint_remark(obj, k, game["help"]) + back_to_the_page(obj, k, KEYS))


# ---- the labyrinth: a cat on the ice -----------------------------------------------------------------

LAB_ROWS, LAB_COLUMNS = 10, 13
LAB_CELL = 50
LAB_X, LAB_Y = 187, 96
LAB_START = (0, 0)
LAB_GOAL = (9, 9)
# Walls inside the pond, as (row, column, side): the cat slides each move's way until a wall or the edge.
LAB_WALLS = [(0, 6, "right"), (2, 0, "bottom"), (2, 3, "right"), (4, 6, "bottom"), (5, 12, "bottom"),
             (3, 9, "left"), (7, 2, "right"), (6, 9, "bottom"), (9, 9, "right"), (8, 5, "bottom"),
             (1, 11, "bottom"), (5, 4, "top"), (9, 4, "right")]
LAB_SIDES = {"top": (-1, 0, "bottom"), "bottom": (1, 0, "top"), "left": (0, -1, "right"), "right": (0, 1, "left")}
LAB_MOVES = {"Up": "top", "Down": "bottom", "Left": "left", "Right": "right"}
ICE = set()  # the inner walls' pictures the pond uses


def lab_walls():
    """Every cell's walls: the pond's edge, and each inner wall on both cells it parts."""
    walls = {(r, c): set() for r in range(LAB_ROWS) for c in range(LAB_COLUMNS)}
    for r in range(LAB_ROWS):
        walls[(r, 0)].add("left")
        walls[(r, LAB_COLUMNS - 1)].add("right")
    for c in range(LAB_COLUMNS):
        walls[(0, c)].add("top")
        walls[(LAB_ROWS - 1, c)].add("bottom")
    for r, c, side in LAB_WALLS:
        walls[(r, c)].add(side)
        dr, dc, other = LAB_SIDES[side]
        if (r + dr, c + dc) in walls:
            walls[(r + dr, c + dc)].add(other)
    return walls


def lab_solution():
    walls = lab_walls()

    def slide(at, side):
        dr, dc, _ = LAB_SIDES[side]
        while side not in walls[at]:
            at = (at[0] + dr, at[1] + dc)
        return at

    seen = {LAB_START: []}
    todo = deque([LAB_START])
    while todo:
        at = todo.popleft()
        if at == LAB_GOAL:
            return seen[at]
        for name, side in LAB_MOVES.items():
            to = slide(at, side)
            if to not in seen:
                seen[to] = seen[at] + [name]
                todo.append(to)
    return None


def labyrinth_board(gi, game, k):
    solution = lab_solution()
    assert solution and 4 <= len(solution) <= 21, solution
    walls = lab_walls()
    body = panel("Pond", k(10), LAB_X - 12, LAB_Y - 12, LAB_COLUMNS * LAB_CELL + 24, LAB_ROWS * LAB_CELL + 24,
                 pic("lab_pond"), [("No Input", 1)])
    n = 300
    for (r, c), sides in sorted(walls.items()):
        x, y = LAB_X + c * LAB_CELL + LAB_CELL // 2, LAB_Y + r * LAB_CELL + LAB_CELL // 2
        inner = "".join(s[0] for s in ("top", "bottom", "left", "right") if s in sides and not (
            (s == "top" and r == 0) or (s == "bottom" and r == LAB_ROWS - 1) or (s == "left" and c == 0) or
            (s == "right" and c == LAB_COLUMNS - 1)))
        texture = pic("lab_goal") if (r, c) == LAB_GOAL else pic("lab_ice_" + (inner or "open"))
        ICE.add(inner or "open")
        body += obj("Cell_%d_%d" % (r, c), "CLabirinthMinigameOthers", k(n),
                    square(x, y, LAB_CELL) +
                    [("X", r), ("Y", c), ("Tag", "start" if (r, c) == LAB_START else ""),
                     ("isTopBlocked", int("top" in sides)), ("isBotBlocked", int("bottom" in sides)),
                     ("isLeftBlocked", int("left" in sides)), ("isRightBlocked", int("right" in sides)),
                     ("Texture Name", texture), ("Alpha Blend Mode", 1)])
        n += 1
    # The program: 21 slots in a row under the pond, each with its four arrows (hidden until it holds one).
    for i in range(21):
        base = 20 + i * 5
        arrows = ""
        props = []
        for j, way in enumerate(("up", "down", "left", "right")):
            arrows += panel("Arrow_" + way, k(base + 1 + j), 0, 0, 36, 36, pic("lab_arrow_" + way),
                            [("Visible", 0), ("No Input", 1)])
            props.append((way, k(base + 1 + j)))
        body += obj("Slot%d" % (i + 1), "CLabirinthMinigameElement", k(base),
                    [("Position", "%d:%d" % (134 + i * 36, 612)), ("Width", 36), ("Height", 36),
                     ("Texture Name", pic("lab_slot")), ("Alpha Blend Mode", 1)] + props, arrows)
    body += obj("Cat", "CPanel", k(11), square(0, 0, LAB_CELL) +
                [("Texture Name", pic("lab_cat")), ("Alpha Blend Mode", 1), ("No Input", 1)])
    for i, name in enumerate(("Left", "Up", "Down", "Right")):
        body += command_button(obj, k, 200 + 3 * i, name, 300 + i * 90, 664, 80, 80, pic("arrow_" + name.lower()),
                               game, name)
    body += command_button(obj, k, 215, "GO", 680, 674, 160, 64, "button.png", game, "GO", caption="PUZZLE_GO")
    return obj(game["name"], "CLabirinthMinigame", game["game"],
               game_props(game, [("Texture Name", pic("table")), ("move_speed", 1200), ("hook", k(11))]),
               body + hint_remark(obj, k, game["help"]) + back_to_the_page(obj, k, KEYS))


# ---- the mine slider ---------------------------------------------------------------------------------

# Three rows of five cells; the lantern (the key) must reach row 1, column 4. A dragged piece takes along
# every piece of its line that can move the same way (a free cell before the edge), one cell a drag.
SLIDER_PIECES = [("Lantern", 1, 0, True), ("CrateA", 1, 2, False), ("CrateB", 1, 4, False), ("CrateC", 0, 4, False),
                 ("CrateD", 2, 3, False), ("CrateE", 0, 1, False)]
SLIDER_CELL = 120
SLIDER_X, SLIDER_Y = 272, 220


def slider_can_move(taken, r, c, dr, dc):
    """A piece can move that way when its run of taken cells that way ends in a free cell before the edge."""
    while 0 <= r < 3 and 0 <= c < 5:
        if (r, c) not in taken:
            return True
        r, c = r + dr, c + dc
    return False


def slider_solution():
    """The fewest drags that bring the lantern to its goal: a drag moves the piece and every other piece of
    its line that can move the same way, one cell."""
    start = tuple(sorted((name, (r, c)) for name, r, c, _ in SLIDER_PIECES))
    seen = {start: []}
    todo = deque([start])
    while todo:
        state = todo.popleft()
        at = dict(state)
        if at["Lantern"] == (1, 4):
            return seen[state]
        taken = set(at.values())
        for name, (r, c) in at.items():
            for way, (dr, dc) in (("right", (0, 1)), ("left", (0, -1)), ("down", (1, 0)), ("up", (-1, 0))):
                if not slider_can_move(taken, r, c, dr, dc):
                    continue
                moved = dict(at)
                for other, (r2, c2) in at.items():
                    if (r2 == r if dr == 0 else c2 == c) and slider_can_move(taken, r2, c2, dr, dc):
                        moved[other] = (r2 + dr, c2 + dc)
                nxt = tuple(sorted(moved.items()))
                if nxt not in seen:
                    seen[nxt] = seen[state] + [(name, way)]
                    todo.append(nxt)
    return None


def slider_board(gi, game, k):
    solution = slider_solution()
    assert solution and len(solution) >= 5, solution
    body = panel("Mine", k(10), SLIDER_X - 30, SLIDER_Y - 30, 5 * SLIDER_CELL + 60, 3 * SLIDER_CELL + 60,
                 pic("slider_frame"), [("No Input", 1)])
    for r in range(3):
        for c in range(5):
            x, y = SLIDER_X + c * SLIDER_CELL + SLIDER_CELL // 2, SLIDER_Y + r * SLIDER_CELL + SLIDER_CELL // 2
            goal = (r, c) == (1, 4)
            body += obj("Cell_%d_%d" % (r, c), "CMineSliderMinigameOthers", k(100 + r * 5 + c),
                        square(x, y, SLIDER_CELL - 4) +
                        [("X", r), ("Y", c), ("Texture Name", pic("slider_goal" if goal else "slider_cell")),
                         ("Alpha Blend Mode", 1)])
    for i, (name, r, c, key) in enumerate(SLIDER_PIECES):
        x, y = SLIDER_X + c * SLIDER_CELL + SLIDER_CELL // 2, SLIDER_Y + r * SLIDER_CELL + SLIDER_CELL // 2
        body += obj(name, "CMineSliderMinigameElement", k(20 + i),
                    square(x, y, SLIDER_CELL - 8) +
                    [("current X", r), ("current Y", c), ("isKey?", int(key)),
                     ("Texture Name", pic("slider_lantern" if key else "slider_crate")), ("Alpha Blend Mode", 1)])
    return obj(game["name"], "CMineSliderMinigame", game["game"],
               game_props(game, [("Texture Name", pic("table"))]),
               body + hint_remark(obj, k, game["help"]) + back_to_the_page(obj, k, KEYS))


# ---- the sort: buttons to the left, shells to the right -----------------------------------------------

# Five rows of eight cells; the brass buttons (tag "green") belong in the right half, the shells in the left.
# A pusher at either end of a row shoves the run of pieces nearest to it one cell along, unless the run
# already touches the far end.
SORT_CELL, SORT_BORDER = 80, 10
SORT_X, SORT_Y = 147, 150
SORT_PIECES = [(0, 0, False), (0, 1, True), (1, 5, False), (1, 7, True), (2, 2, True), (2, 3, True),
               (3, 5, False), (3, 6, False), (4, 6, False), (4, 7, True)]


def sort_in_place(row_pieces):
    return all((c >= 4) == green for c, green in row_pieces)


def sort_push(row_pieces, step):
    """The row after a push from the left (step 1) or the right (step -1) end."""
    at = {c: g for c, g in row_pieces}
    order = range(8) if step > 0 else range(7, -1, -1)
    run = []
    for c in order:
        if c in at and (not run or run[-1] == c - step):
            run.append(c)
        elif run:
            break
    if not run or run[-1] == (7 if step > 0 else 0):
        return tuple(row_pieces)
    moved = {c + step if c in run else c: g for c, g in at.items()}
    return tuple(sorted(moved.items()))


def sort_solution():
    """The fewest pushes, row by row (a row's pushes touch no other row)."""
    presses = []
    for r in range(5):
        start = tuple(sorted((c, g) for rr, c, g in SORT_PIECES if rr == r))
        seen = {start: []}
        todo = deque([start])
        while todo:
            row = todo.popleft()
            if sort_in_place(row):
                presses += seen[row]
                break
            for name, step in (("Left%d" % r, 1), ("Right%d" % r, -1)):
                nxt = sort_push(row, step)
                if nxt not in seen:
                    seen[nxt] = seen[row] + [name]
                    todo.append(nxt)
        else:
            return None
    return presses


def sort_board(gi, game, k):
    solution = sort_solution()
    assert solution and len(solution) >= 6, solution
    w, h = 8 * (SORT_CELL + SORT_BORDER) + SORT_BORDER, 5 * (SORT_CELL + SORT_BORDER) + SORT_BORDER
    body = ""
    for i, (r, c, green) in enumerate(SORT_PIECES):
        x, y = c * (SORT_CELL + SORT_BORDER) + SORT_BORDER, r * (SORT_CELL + SORT_BORDER) + SORT_BORDER
        body += obj("Piece%d" % (i + 1), "CSortMinigameElement", k(20 + 2 * i),
                    [("Position", "%d:%d" % (x, y)), ("Width", SORT_CELL), ("Height", SORT_CELL),
                     ("Tag", "green" if green else "shell"), ("Matrix_x", r), ("Matrix_y", c),
                     ("Active panel", k(21 + 2 * i)), ("Texture Name", pic("sort_button" if green else "sort_shell")),
                     ("Alpha Blend Mode", 1)],
                    panel("Light", k(21 + 2 * i), 0, 0, SORT_CELL, SORT_CELL, pic("sort_light"),
                          [("Visible", 0), ("No Input", 1)]))
    for r in range(5):
        across = r * (SORT_CELL + SORT_BORDER) + SORT_BORDER
        for side, flag, hot_x, bar_x, n in (("Left", "goes right?", -60, -14, 60), ("Right", "goes left?", w + 4, w, 80)):
            name = "%s%d" % (side, r)
            m = n + 3 * r
            body += panel(name + "Arrow", k(m), hot_x, across + 10, 56, 60,
                          pic("sort_push_" + ("right" if side == "Left" else "left")), [("No Input", 1)])
            body += panel(name + "Bar", k(m + 1), bar_x, across, 14, SORT_CELL, pic("sort_bar"), [("No Input", 1)])
            body += obj(name, "CSortMinigameOthers", k(m + 2),
                        [("Position", "%d:%d" % (hot_x, across + 10)), ("Width", 56), ("Height", 60),
                         ("Alpha Blend Mode", 1), ("Tag", r), (flag, 1), ("pusher panel", k(m + 1))])
    board = obj(game["name"], "CSortMinigame", game["game"],
               game_props(game, [("Texture Name", pic("sort_board")), ("cell_size", SORT_CELL),
                                 ("border_size", SORT_BORDER), ("move_speed", 900)], (SORT_X, SORT_Y, w, h)),
               body + hint_remark(obj, k, game["help"]) + back_to_the_page(obj, k, KEYS))
    # The tray stands on the table, which the game (placed at the tray's corner) does not cover.
    return panel("Table", k(10), 0, 0, 1024, 768, pic("table"), [("No Input", 1)]) + board


# ---- the magnets -------------------------------------------------------------------------------------

# Each crystal rests at its home and is drawn by a magnet within reach halfway to it: a pulling magnet put
# down at twice the slot's distance from the home brings the crystal into its slot. The pushing magnet
# drives crystals away. A crystal is drawn back to its home ("Correct location") from its very first frame,
# also before the game's first start takes the homes, so the map gives the homes too.
MAG_RANGE = 160
MAG_CRYSTALS = [((330, 330), (390, 300)), ((690, 330), (650, 390))]
MAG_MAGNETS = [("PullA", 300, 600, True), ("PullB", 520, 600, True), ("Push", 740, 600, False)]
MAG_POLE = (160, 150, 704, 520)


def magnets_board(gi, game, k):
    body = panel("Pole", k(10), MAG_POLE[0], MAG_POLE[1], MAG_POLE[2], MAG_POLE[3], pic("mag_pole"), [("No Input", 1)])
    for i, ((hx, hy), (sx, sy)) in enumerate(MAG_CRYSTALS):
        # The slot within reach, and the magnet's spot for it far enough from the other crystal.
        mx, my = 2 * sx - hx, 2 * sy - hy
        assert math.hypot(sx - hx, sy - hy) < MAG_RANGE / 2
        for j, ((ox, oy), _) in enumerate(MAG_CRYSTALS):
            if j != i:
                assert math.hypot(mx - ox, my - oy) > MAG_RANGE + 40
        body += obj("Slot%d" % (i + 1), "CPanel", k(20 + 4 * i),
                    square(sx, sy, 64) + [("Texture Name", pic("mag_slot")), ("Alpha Blend Mode", 1), ("No Input", 1)])
        body += obj("Light%d" % (i + 1), "CPanel", k(21 + 4 * i),
                    square(sx, sy, 96) + [("Texture Name", pic("mag_light")), ("Alpha Blend Mode", 1), ("No Input", 1),
                                          ("Visible", 0)])
        body += obj("Crystal%d" % (i + 1), "CMagnetsMinigameOthers", k(22 + 4 * i),
                    square(hx, hy, 56) + [("Texture Name", pic("mag_crystal")), ("Alpha Blend Mode", 1),
                                          ("Slot", k(20 + 4 * i)), ("Light", k(21 + 4 * i)),
                                          ("Correct location", "%d:%d" % (hx, hy))])
    for i, (name, x, y, pull) in enumerate(MAG_MAGNETS):
        body += obj(name, "CMagnetsMinigameElement", k(40 + i),
                    square(x, y, 64) + [("Texture Name", pic("mag_pull" if pull else "mag_push")),
                                        ("Alpha Blend Mode", 1), ("isPull", int(pull)),
                                        ("Correct location", "%d:%d" % (x, y))])
    return obj(game["name"], "CMagnetsMinigame", game["game"],
               game_props(game, [("Texture Name", pic("table")), ("distanceToPull", MAG_RANGE),
                                 ("distanceToSlotIn", 12), ("m_Pole", k(10))]),
               body + hint_remark(obj, k, game["help"]) + back_to_the_page(obj, k, KEYS))


# ---- the gather: beads of three colours --------------------------------------------------------------

GATHER_POLE = (200, 150, 624, 470)
GATHER_TILE = 64


def gather_board(gi, game, k):
    """The template bead is dealt at random over the cloth as three red, three green and two blue beads; a
    dragged bead gathers the beads of its colour within its ring and takes them off the cloth when let go."""
    x, y, w, h = GATHER_POLE
    body = panel("Cloth", k(10), x, y, w, h, pic("gather_cloth"), [("No Input", 1)])
    body += obj("Bead", "CGatherMinigameElement", k(11),
                square(512, 385, GATHER_TILE) + [("Texture Name", pic("gather_bead")), ("Alpha Blend Mode", 1),
                                                  ("Range panel", k(12))],
                obj("Range", "CPanel", k(12),
                    [("Position", "%d:%d" % (GATHER_TILE // 2, GATHER_TILE // 2)), ("Width", 200), ("Height", 200),
                     ("Pivot", "100:100"), ("Texture Name", pic("gather_range")), ("Alpha Blend Mode", 1),
                     ("No Input", 1), ("Visible", 0)]))
    body += label("Left", k(13), 780, 640, 120, 40, "", font="Button", align=0)
    return obj(game["name"], "CGatherMinigame", game["game"],
               game_props(game, [("Texture Name", pic("table")), ("m_Pole", k(10)), ("m_Label_1", k(13)),
                                 ("startingRange", 1), ("increaseRangeOnPick", 0.2), ("redTilesCount", 3),
                                 ("greenTilesCount", 3), ("blueTilesCount", 2)]),
               body + hint_remark(obj, k, game["help"]) + back_to_the_page(obj, k, KEYS))


# ---- the nodes: three pegs, two ropes, three rounds of lamps -----------------------------------------

NODES_START = [(300, 620), (512, 620), (724, 620)]
# Where the pegs stand for each round; the round's lamps lie on its two ropes.
NODES_ROUNDS = [[(300, 250), (512, 450), (724, 250)],
                [(300, 560), (512, 300), (724, 560)],
                [(340, 210), (512, 210), (774, 210)]]
# The game's four corners where no peg may be put down.
NODES_FORBIDDEN = [((810, 0), (1214, 46), (1171, 228)), ((1050, 141), (1334, 306), (1210, 607)),
                   ((568, 0), (162, 252), (161, 0)), ((323, 105), (145, 564), (24, 90))]


def in_triangle(p, a, b, c):
    def side(p1, p2, p3):
        return (p1[0] - p3[0]) * (p2[1] - p3[1]) - (p2[0] - p3[0]) * (p1[1] - p3[1])
    d1, d2, d3 = side(p, a, b), side(p, b, c), side(p, c, a)
    return not ((d1 < 0 or d2 < 0 or d3 < 0) and (d1 > 0 or d2 > 0 or d3 > 0))
NODES_LAMP_RADIUS = 16


def nodes_lamps():
    lamps = []
    for pegs in NODES_ROUNDS + [NODES_START]:
        for peg in pegs:
            assert not any(in_triangle(peg, *t) for t in NODES_FORBIDDEN), peg
    for r, pegs in enumerate(NODES_ROUNDS):
        for (ax, ay), (bx, by) in ((pegs[0], pegs[1]), (pegs[1], pegs[2])):
            lamps.append((r + 1, (ax + bx) // 2, (ay + by) // 2))
    # No lamp lies on a rope of another round's pegs or of the start.
    for r, x, y in lamps:
        for other, pegs in enumerate(NODES_ROUNDS + [NODES_START]):
            if other + 1 != r:
                for a, b in ((pegs[0], pegs[1]), (pegs[1], pegs[2])):
                    assert seg_dist(x, y, a[0], a[1], b[0], b[1]) > 2 * NODES_LAMP_RADIUS, (r, x, y, other)
    return lamps


def nodes_board(gi, game, k):
    # (A rope probes the lamps only while it takes input; the pegs lie over the ropes.)
    body = ""
    for i, (rnd, x, y) in enumerate(nodes_lamps()):
        body += obj("Lamp%d" % (i + 1), "CNodesMinigameOthers", k(60 + 3 * i),
                    square(x, y, 2 * NODES_LAMP_RADIUS) +
                    [("radius", NODES_LAMP_RADIUS), ("round", rnd), ("on_panel", k(61 + 3 * i)),
                     ("off_panel", k(62 + 3 * i))],
                    panel("On", k(61 + 3 * i), -8, -8, 48, 48, pic("nodes_lamp_on_%d" % rnd), [("No Input", 1), ("Visible", 0)]) +
                    panel("Off", k(62 + 3 * i), 0, 0, 32, 32, pic("nodes_lamp_off_%d" % rnd), [("No Input", 1)]))
    for i, (a, b) in enumerate(((0, 1), (1, 2))):
        body += obj("Rope%d" % (i + 1), "CNodesMinigameLines", k(30 + 2 * i),
                    [("Position", "%d:%d" % NODES_START[a]), ("Width", 212), ("Height", 8), ("Pivot", "0:4"),
                     ("Texture Name", pic("nodes_rope")), ("Alpha Blend Mode", 1),
                     ("connector_1", k(20 + a)), ("connector_2", k(20 + b)), ("runner", k(31 + 2 * i))],
                    obj("Runner", "CPanel", k(31 + 2 * i), [("Position", "0:4"), ("Width", 2), ("Height", 2),
                                                           ("No Input", 1)]))
    for i, (x, y) in enumerate(NODES_START):
        body += obj("Peg%d" % (i + 1), "CNodesMinigameElement", k(20 + i),
                    square(x, y, 48) + [("Texture Name", pic("nodes_peg")), ("Alpha Blend Mode", 1)])
    return obj(game["name"], "CNodesMinigame", game["game"],
               game_props(game, [("Texture Name", pic("nodes_board")), ("Left Border X", 150), ("Right Border X", 874),
                                 ("Top Border Y", 120), ("Bot Border y", 680)]),
               body + hint_remark(obj, k, game["help"]) + back_to_the_page(obj, k, KEYS))


# ---- the vampire: lanterns lighting the crypt --------------------------------------------------------

# The crypt's cells ("." a cell, "#" a pillar); each lantern lights its cell and the cells the ways it
# shines, up to a pillar or the wall. Every cell lit is a round; lighting it three times finishes.
VAMPIRE_CELLS = ["....",
                 ".#..",
                 "...."]
VAMPIRE_LANTERNS = [("Lantern1", ("goes right?", "goes down?"), (860, 230)),
                    ("Lantern2", ("goes right?",), (860, 360)),
                    ("Lantern3", ("goes right?",), (860, 490))]
VAMPIRE_CELL = 110
VAMPIRE_X, VAMPIRE_Y = 200, 220


def vampire_board(gi, game, k):
    body = panel("Crypt", k(10), VAMPIRE_X - 20, VAMPIRE_Y - 20, 4 * VAMPIRE_CELL + 40, 3 * VAMPIRE_CELL + 40,
                 pic("vampire_crypt"), [("No Input", 1)])
    n = 100
    for r, line in enumerate(VAMPIRE_CELLS):
        for c, ch in enumerate(line):
            x, y = VAMPIRE_X + c * VAMPIRE_CELL + VAMPIRE_CELL // 2, VAMPIRE_Y + r * VAMPIRE_CELL + VAMPIRE_CELL // 2
            body += obj("Cell_%d_%d" % (r, c), "CVampireMinigameOthers", k(n),
                        square(x, y, VAMPIRE_CELL - 6) +
                        [("Matrix_x", r), ("Matrix_y", c), ("is it block?", int(ch == "#")),
                         ("Texture Name", pic("vampire_pillar" if ch == "#" else "vampire_cell")), ("Alpha Blend Mode", 1)])
            n += 1
    for i, (name, ways, (x, y)) in enumerate(VAMPIRE_LANTERNS):
        body += obj(name, "CVampireMinigameElement", k(20 + i),
                    square(x, y, 90) + [(w, 1) for w in ways] +
                    [("Texture Name", pic("vampire_lantern_%s" % "_".join(w.split()[1][0] for w in ways))),
                     ("Alpha Blend Mode", 1), ("Correct location", "%d:%d" % (x, y))])
    body += panel("Good", k(30), 760, 620, 40, 40, pic("vampire_good"), [("No Input", 1), ("Visible", 0)])
    body += panel("Bad", k(31), 760, 620, 40, 40, pic("vampire_bad"), [("No Input", 1), ("Visible", 0)])
    return obj(game["name"], "CVampireMinigame", game["game"],
               game_props(game, [("Texture Name", pic("table")), ("green", k(30)), ("red", k(31)),
                                 ("MinAnimPlayTime", 3), ("MaxAnimPlayTime", 6)]),
               body + hint_remark(obj, k, game["help"]) + back_to_the_page(obj, k, KEYS))


# ---- the spell: a spark chasing the wand -------------------------------------------------------------

def spell_board(gi, game, k):
    """The wand is dragged and the spark follows it, closing part of the gap each second; over the dark
    pool the spark fizzles (the "Loose Sound"). The game has no test of its own: the Cast button finishes
    it once the player has drawn the spark along the rune."""
    body = panel("Rune", k(10), 212, 140, 600, 440, pic("spell_rune"), [("No Input", 1)])
    body += obj("Pool", "CPanel", k(11), square(512, 360, 140) +
                [("Texture Name", pic("spell_pool")), ("Alpha Blend Mode", 1), ("No Input", 1)])
    body += obj("Spark", "CSpellMinigameOthers", k(12), square(300, 520, 48) +
                [("Texture Name", pic("spell_spark")), ("Alpha Blend Mode", 1), ("No Input", 1)])
    body += obj("Wand", "CSpellMinigameElement", k(13), square(300, 520, 64) +
                [("Texture Name", pic("spell_wand")), ("Alpha Blend Mode", 1)])
    body += obj("Speed", "CLabel", k(14), [("Position", "780:600"), ("Width", 120), ("Height", 32), ("Color", "1:0.95:0.8:1"),
                                          ("No Input", 1), ("Font Name", "Comment"), ("Horizontal Align", 0)])
    body += obj("Cast", "CButton", k(15),
                [("Position", "432:640"), ("Width", 160), ("Height", 64), ("Texture Name (up)", "button.png"),
                 ("Alpha Blend Mode", 1), ("Plays mechanics sounds", 1), ("Caption", "PUZZLE_CAST"),
                 ("Font Name", "Button"), ("Text Color", "1:0.95:0.8:1")],
                obj("OnClick", "CHierarchyObject", k(16), [],
                    obj("Finish", "CFinishMinigameAction", k(17), [("Target", game["game"])])))
    return obj(game["name"], "CSpellMinigame", game["game"],
               game_props(game, [("Texture Name", pic("table")), ("move_speed", 250), ("m_Label", k(14)),
                                 ("back_Panel", k(11))]),
               body + hint_remark(obj, k, game["help"]) + back_to_the_page(obj, k, KEYS))


BOARDS = [cake_board, clock_board, labyrinth_board, slider_board, sort_board, magnets_board, gather_board,
          nodes_board, vampire_board, spell_board]


def write_map(obj_, key, key_label, panel_, write_map_file, fade_curtain, page_node):
    global obj, panel, label
    obj, panel, label = obj_, panel_, key_label
    puzzles_kit.write_collection_map(
        __import__(__name__), BOARDS, obj, write_map_file, fade_curtain, page_node,
        """The title's own games of the "Puzzles" page, one board each, every one in its own holder, hidden
     until the page's switcher shows it and starts its game on the way in: the six tarts coloured so that
     no two joined by a ribbon share a colour (cake), the two clock hands walked together through their
     mazes (clock), the cat sent sliding over the ice to its basket by a program of moves (labyrinth) and
     the lantern pushed out of the mine between the crates (mine slider), the buttons and shells pushed
     into their halves of the tray (sort), the crystals drawn into their slots by the magnets (magnets),
     the beads gathered off the cloth by colour (gather), the ropes between three pegs laid over each
     round's lamps (nodes), the crypt lit by three lanterns three times (vampire) and the spark drawn along
     the rune by the wand (spell). Every board is solvable from its
     start. A game once finished (solved or skipped), and the arrow in the bottom left corner at any time,
     lead back to the page. Written by demo/art/make_puzzles.py.""")


# ---- pictures ----------------------------------------------------------------------------------------

NONE = (0, 0, 0, 0)
RIM = (28, 20, 14, 255)
CAKE_RGB = {"red": (210, 60, 60), "green": (80, 170, 70), "blue": (70, 110, 210), "yellow": (240, 200, 60)}


def mix3(a, b, t):
    t = max(0.0, min(1.0, t))
    return tuple(a[i] + (b[i] - a[i]) * t for i in range(len(a)))


def table(x, y):
    # The keeper's kitchen table: warm planks with a soft vignette.
    plank = (y // 96) % 2
    grain = ((x * 3 + (y % 96) * 17) % 23) / 23.0
    base = mix3((120, 82, 50, 255), (100, 66, 40, 255), grain * 0.5 + 0.2 * plank)
    d = ((x - 512) / 512.0) ** 2 + ((y - 384) / 384.0) ** 2
    if y % 96 < 2:
        return (60, 40, 24, 255)
    return mix3(base, (40, 26, 16, 255), d * 0.6)


def seg_dist(px, py, ax, ay, bx, by):
    dx, dy = bx - ax, by - ay
    t = max(0.0, min(1.0, ((px - ax) * dx + (py - ay) * dy) / float(dx * dx + dy * dy)))
    return math.hypot(px - ax - t * dx, py - ay - t * dy)


def cake_plate():
    places, links = cake_layout()
    # Local to the plate's corner.
    pts = [(x - (512 - 330), y - (400 - 330)) for x, y in places]
    ribbons = [(pts[i], pts[j]) for i in links for j in links[i] if i < j]

    def pixel(x, y):
        d = math.hypot(x - 330, y - 330)
        if d > 328:
            return NONE
        if d > 320:
            return (200, 190, 170, 255)
        for (ax, ay), (bx, by) in ribbons:
            if seg_dist(x, y, ax, ay, bx, by) < 6:
                return (230, 180, 70, 255)
        return mix3((250, 246, 236, 255), (220, 214, 200, 255), d / 330.0)
    return pixel


def tart(colour):
    rgb = CAKE_RGB[colour]

    def pixel(x, y):
        d = math.hypot(x - 75, y - 75)
        if d > 70:
            return NONE
        if d > 66:
            return RIM
        if d > 54:
            # The crust, fluted.
            a = math.atan2(y - 75, x - 75)
            return (200, 150, 80, 255) if math.cos(18 * a) > -0.3 else (170, 120, 60, 255)
        shine = max(0.0, 1 - math.hypot(x - 58, y - 58) / 30.0)
        return mix3(rgb + (255,), (255, 255, 255, 255), shine * 0.5)
    return pixel


def dial(x, y):
    w = 8 * CLOCK_CELL + 40
    if x < 4 or y < 4 or x >= w - 4 or y >= w - 4:
        return RIM
    return mix3((236, 226, 200, 255), (200, 186, 150, 255), math.hypot(x - w / 2, y - w / 2) / w)


def clock_cell(block):
    def pixel(x, y):
        if x < 2 or y < 2 or x > CLOCK_CELL - 7 or y > CLOCK_CELL - 7:
            return RIM
        if block:
            return (90, 60, 40, 255) if (x + y) % 8 < 4 else (70, 46, 30, 255)
        return (250, 244, 226, 255)
    return pixel


def clock_hand(colour):
    def pixel(x, y):
        # A clock hand pointing right, from a round hub.
        c = (CLOCK_CELL - 4) / 2.0
        if math.hypot(x - c + 8, y - c) < 8:
            return colour
        if abs(y - c) < 4 - (x - c + 8) * 0.1 and c - 8 <= x <= 2 * c - 2:
            return colour
        return NONE
    return pixel


def arrow_button(direction, size):
    def pixel(x, y):
        c = size / 2.0
        d = math.hypot(x - c, y - c)
        if d > c - 2:
            return NONE
        if d > c - 6:
            return RIM
        # The arrow pointing right, turned to its direction.
        u, v = {"right": (x - c, y - c), "left": (c - x, y - c), "up": (c - y, x - c), "down": (y - c, x - c)}[direction]
        r = c * 0.55
        if (-r <= u <= 0 and abs(v) < r * 0.25) or (0 <= u <= r and abs(v) < (r - u) * 0.8):
            return (250, 240, 210, 255)
        return mix3((200, 150, 70, 255), (130, 90, 40, 255), y / float(size))
    return pixel


def pond(x, y):
    w, h = LAB_COLUMNS * LAB_CELL + 24, LAB_ROWS * LAB_CELL + 24
    if x < 12 or y < 12 or x >= w - 12 or y >= h - 12:
        return (110, 110, 120, 255) if (x // 8 + y // 8) % 2 else (90, 90, 100, 255)
    return (180, 220, 240, 255)


def ice(inner):
    def pixel(x, y):
        walls = (("t" in inner and y < 5) or ("b" in inner and y >= LAB_CELL - 5) or
                 ("l" in inner and x < 5) or ("r" in inner and x >= LAB_CELL - 5))
        if walls:
            return (90, 70, 60, 255)
        streak = ((x + 2 * y) % 37) < 2
        base = (200, 232, 248, 255) if (x + y) % 2 else (192, 226, 244, 255)
        return (240, 250, 255, 255) if streak else base
    return pixel


def basket(x, y):
    d = math.hypot(x - 25, y - 28)
    if d < 20 and y > 18:
        return (170, 120, 60, 255) if (x + y) % 6 < 3 else (140, 96, 44, 255)
    if abs(d - 16) < 2 and y <= 18:
        return (140, 96, 44, 255)
    return (200, 232, 248, 255)


def cat(x, y):
    # A grey cat's face: round head, two ears, green eyes.
    d = math.hypot(x - 25, y - 28)
    ear = (abs(x - 14) < 16 - y * 1.4 and y < 16 and x < 22) or (abs(x - 36) < 16 - y * 1.4 and y < 16 and x > 28)
    if math.hypot(x - 18, y - 26) < 4 or math.hypot(x - 32, y - 26) < 4:
        return (110, 200, 80, 255)
    if d < 18 or ear:
        return (120, 120, 130, 255) if d < 16 or ear else RIM
    return NONE


def slot(x, y):
    if x < 2 or y < 2 or x > 33 or y > 33:
        return RIM
    return (60, 50, 44, 220)


def slider_frame(x, y):
    w, h = 5 * SLIDER_CELL + 60, 3 * SLIDER_CELL + 60
    if x < 30 or y < 30 or x >= w - 30 or y >= h - 30:
        # The mine's timber props.
        return (110, 76, 40, 255) if (x // 20 + y // 20) % 2 else (96, 64, 34, 255)
    return (40, 34, 30, 255)


def slider_cell(goal):
    def pixel(x, y):
        if x < 2 or y < 2 or x > SLIDER_CELL - 7 or y > SLIDER_CELL - 7:
            return (30, 24, 20, 255)
        if goal and math.hypot(x - 58, y - 58) < 40:
            return (240, 200, 80, 255) if math.hypot(x - 58, y - 58) > 34 else (70, 60, 50, 255)
        return (70, 60, 50, 255) if (x * 7 + y * 3) % 11 else (60, 52, 44, 255)
    return pixel


def crate(x, y):
    s = SLIDER_CELL - 8
    if x < 4 or y < 4 or x >= s - 4 or y >= s - 4:
        return RIM
    if x < 14 or y < 14 or x >= s - 14 or y >= s - 14 or abs(x - y) < 6:
        return (170, 120, 60, 255)
    return (200, 150, 80, 255)


def lantern(x, y):
    c = (SLIDER_CELL - 8) / 2.0
    if abs(x - c) < 26 and 26 <= y <= 86:
        if abs(x - c) > 20 or y < 32 or y > 80:
            return (60, 50, 40, 255)
        return mix3((255, 250, 200, 255), (240, 170, 50, 255), math.hypot(x - c, y - 56) / 30.0)
    if abs(math.hypot(x - c, y - 22) - 10) < 3 and y < 24:
        return (60, 50, 40, 255)
    return NONE


def sort_board_picture(x, y):
    # The tray: the shells' half pale sand, the buttons' half dark blue, cells sunk into it.
    w = 8 * (SORT_CELL + SORT_BORDER) + SORT_BORDER
    step = SORT_CELL + SORT_BORDER
    left = x < w // 2
    base = (214, 196, 150, 255) if left else (60, 80, 120, 255)
    if (x % step) < SORT_BORDER or (y % step) < SORT_BORDER:
        return mix3(base, (30, 24, 20, 255), 0.5)
    return base


def sort_shell(x, y):
    c = SORT_CELL / 2.0
    d = math.hypot(x - c, y - c - 6)
    a = math.atan2(y - c - 6, x - c)
    if d < 32 and y < c + 10:
        return (250, 220, 200, 255) if math.cos(9 * a) > 0 else (230, 180, 160, 255)
    if abs(x - c) < 10 and c + 6 <= y <= c + 20:
        return (230, 180, 160, 255)
    return NONE


def sort_button(x, y):
    c = SORT_CELL / 2.0
    d = math.hypot(x - c, y - c)
    if d > 32:
        return NONE
    if d > 29:
        return RIM
    for hx, hy in ((-8, -8), (8, -8), (-8, 8), (8, 8)):
        if math.hypot(x - c - hx, y - c - hy) < 4:
            return (120, 80, 30, 255)
    return mix3((250, 210, 110, 255), (190, 140, 50, 255), d / 30.0)


def sort_light(x, y):
    d = abs(math.hypot(x - SORT_CELL / 2.0, y - SORT_CELL / 2.0) - 36)
    return (140, 255, 140, 200) if d < 3 else NONE


def sort_pusher_arrow(direction):
    def pixel(x, y):
        u = x if direction == "right" else 55 - x
        if abs(y - 30) < 26 - abs(u - 28) * 0.9 and u > 10:
            return (240, 200, 100, 255)
        return NONE
    return pixel


def sort_bar(x, y):
    return RIM if x in (0, 13) else (170, 130, 60, 255)


def mag_pole(x, y):
    if x < 6 or y < 6 or x >= MAG_POLE[2] - 6 or y >= MAG_POLE[3] - 6:
        return (110, 110, 120, 255)
    return (52, 56, 66, 255) if (x // 32 + y // 32) % 2 else (58, 62, 72, 255)


def mag_crystal(x, y):
    c = 28
    if abs(x - c) / 20.0 + abs(y - c) / 27.0 > 1:
        return NONE
    return (160, 220, 255, 255) if x < c else (110, 170, 230, 255)


def mag_slot(x, y):
    d = math.hypot(x - 32, y - 32)
    return (200, 200, 210, 255) if abs(d - 26) < 3 else NONE


def mag_light(x, y):
    d = math.hypot(x - 48, y - 48)
    return (255, 250, 200, max(0, int(180 * (1 - d / 48.0)))) if d < 48 else NONE


def magnet(pull):
    def pixel(x, y):
        # A horseshoe: red for pulling, blue for pushing, with silver tips.
        d = math.hypot(x - 32, y - 28)
        if 12 <= d <= 26 and y <= 28:
            return (200, 50, 40, 255) if pull else (50, 90, 200, 255)
        if (12 <= abs(x - 32) <= 26) and 28 < y <= 58:
            return (220, 220, 230, 255) if y > 46 else ((200, 50, 40, 255) if pull else (50, 90, 200, 255))
        return NONE
    return pixel


def gather_cloth(x, y):
    w, h = GATHER_POLE[2], GATHER_POLE[3]
    if x < 8 or y < 8 or x >= w - 8 or y >= h - 8:
        return (150, 110, 50, 255)
    return (110, 40, 50, 255) if (x // 24 + y // 24) % 2 else (96, 34, 44, 255)


def gather_bead(x, y):
    # A white bead, tinted by its colour in play.
    c = GATHER_TILE / 2.0
    d = math.hypot(x - c, y - c)
    if d > 28:
        return NONE
    if d > 25:
        return (120, 120, 120, 255)
    if d < 6:
        return (90, 90, 90, 255)
    return mix3((255, 255, 255, 255), (190, 190, 190, 255), math.hypot(x - c + 8, y - c + 8) / 36.0)


def gather_range(x, y):
    d = math.hypot(x - 100, y - 100)
    return (255, 240, 180, 160) if abs(d - 96) < 3 else NONE


def nodes_board_picture(x, y):
    base = table(x, y)
    if x < 150 or x > 874 or y < 120 or y > 680:
        return base
    return mix3(base, (230, 220, 190, 255), 0.6)


def nodes_lamp(rnd, on):
    rgb = [(220, 70, 60), (70, 180, 70), (70, 110, 220)][rnd - 1]

    def pixel(x, y):
        size = 48 if on else 32
        d = math.hypot(x - size / 2.0, y - size / 2.0)
        if on:
            if d < 12:
                return (255, 255, 220, 255)
            if d < 24:
                return rgb + (int(220 * (1 - (d - 12) / 12.0)),)
            return NONE
        if d < 12:
            return tuple(int(v * 0.5) for v in rgb) + (255,)
        if d < 14:
            return RIM
        return NONE
    return pixel


def nodes_rope(x, y):
    return (150, 110, 60, 255) if (x + y * 2) % 8 < 4 else (120, 84, 44, 255)


def nodes_peg(x, y):
    d = math.hypot(x - 24, y - 24)
    if d > 22:
        return NONE
    if d > 19:
        return RIM
    return mix3((220, 200, 160, 255), (140, 110, 70, 255), d / 20.0)


def vampire_crypt(x, y):
    w, h = 4 * VAMPIRE_CELL + 40, 3 * VAMPIRE_CELL + 40
    if x < 20 or y < 20 or x >= w - 20 or y >= h - 20:
        return (80, 76, 84, 255) if (x // 20 + y // 10) % 2 else (66, 62, 70, 255)
    return (20, 18, 26, 255)


def vampire_cell(x, y):
    s = VAMPIRE_CELL - 6
    if x < 3 or y < 3 or x >= s - 3 or y >= s - 3:
        return (50, 46, 60, 255)
    return (36, 32, 46, 255) if (x * 5 + y * 3) % 13 else (44, 40, 54, 255)


def vampire_pillar(x, y):
    s = VAMPIRE_CELL - 6
    if 20 <= x < s - 20:
        return (150, 144, 136, 255) if (x - 20) % 12 < 8 else (120, 114, 108, 255)
    if (y < 14 or y >= s - 14) and 8 <= x < s - 8:
        return (170, 164, 156, 255)
    return vampire_cell(x, y)


def vampire_lantern(ways):
    def pixel(x, y):
        # A lantern, with gold rays the ways it shines.
        c = 45
        if "r" in ways and abs(y - c) < 6 and x > 66:
            return (250, 220, 110, 255)
        if "d" in ways and abs(x - c) < 6 and y > 66:
            return (250, 220, 110, 255)
        if abs(x - c) < 18 and 24 <= y <= 66:
            if abs(x - c) > 14 or y < 28 or y > 62:
                return (60, 50, 40, 255)
            return mix3((255, 250, 200, 255), (240, 170, 50, 255), math.hypot(x - c, y - 45) / 22.0)
        if abs(math.hypot(x - c, y - 20) - 8) < 2.5 and y < 22:
            return (60, 50, 40, 255)
        return NONE
    return pixel


def spell_rune(x, y):
    # A gold rune (a five-pointed star in a ring) on dark slate.
    cx, cy = 300, 220
    d = math.hypot(x - cx, y - cy)
    if abs(d - 200) < 4:
        return (220, 180, 80, 255)
    pts = [(cx + 190 * math.cos(-math.pi / 2 + i * 4 * math.pi / 5), cy + 190 * math.sin(-math.pi / 2 + i * 4 * math.pi / 5))
           for i in range(5)]
    for i in range(5):
        (ax, ay), (bx, by) = pts[i], pts[(i + 1) % 5]
        if seg_dist(x, y, ax, ay, bx, by) < 3:
            return (220, 180, 80, 255)
    return (40, 44, 56, 255) if (x // 40 + y // 40) % 2 else (36, 40, 52, 255)


def spell_pool(x, y):
    d = math.hypot(x - 70, y - 70)
    return (10, 10, 20, 230) if d < 66 else NONE


def spell_spark(x, y):
    d = math.hypot(x - 24, y - 24)
    a = math.atan2(y - 24, x - 24)
    if d < 8 or (d < 22 and math.cos(6 * a) > 0.85):
        return (255, 250, 200, 255)
    if d < 14:
        return (180, 220, 255, int(200 * (1 - d / 14.0)))
    return NONE


def spell_wand(x, y):
    if seg_dist(x, y, 10, 54, 50, 14) < 4:
        return (70, 40, 30, 255)
    if math.hypot(x - 52, y - 12) < 7:
        return (250, 240, 200, 255)
    return NONE


def draw_pictures(write_png, mix):
    write_png(pic("table"), 1024, 768, table)
    write_png(pic("cake_plate"), 660, 660, cake_plate())
    for colour in CAKE_COLOURS:
        texture = tart(colour)
        for tag in CAKE_TAGS:
            write_png("Minigame_cake_%s_%s.png" % (colour, tag), 150, 150, texture)
    write_png(pic("clock_dial"), 8 * CLOCK_CELL + 40, 8 * CLOCK_CELL + 40, dial)
    write_png(pic("clock_cell"), CLOCK_CELL - 4, CLOCK_CELL - 4, clock_cell(False))
    write_png(pic("clock_block"), CLOCK_CELL - 4, CLOCK_CELL - 4, clock_cell(True))
    write_png(pic("clock_hand_left"), CLOCK_CELL - 4, CLOCK_CELL - 4, clock_hand((40, 40, 60, 255)))
    write_png(pic("clock_hand_right"), CLOCK_CELL - 4, CLOCK_CELL - 4, clock_hand((180, 40, 40, 255)))
    for way in ("left", "up", "down", "right"):
        write_png(pic("arrow_" + way), 80, 80, arrow_button(way, 80))
        write_png(pic("lab_arrow_" + way), 36, 36, arrow_button(way, 36))
    write_png(pic("lab_pond"), LAB_COLUMNS * LAB_CELL + 24, LAB_ROWS * LAB_CELL + 24, pond)
    for inner in sorted(ICE):
        write_png(pic("lab_ice_" + inner), LAB_CELL, LAB_CELL, ice("" if inner == "open" else inner))
    write_png(pic("lab_goal"), LAB_CELL, LAB_CELL, basket)
    write_png(pic("lab_cat"), LAB_CELL, LAB_CELL, cat)
    write_png(pic("lab_slot"), 36, 36, slot)
    write_png(pic("slider_frame"), 5 * SLIDER_CELL + 60, 3 * SLIDER_CELL + 60, slider_frame)
    write_png(pic("slider_cell"), SLIDER_CELL - 4, SLIDER_CELL - 4, slider_cell(False))
    write_png(pic("slider_goal"), SLIDER_CELL - 4, SLIDER_CELL - 4, slider_cell(True))
    write_png(pic("slider_crate"), SLIDER_CELL - 8, SLIDER_CELL - 8, crate)
    write_png(pic("slider_lantern"), SLIDER_CELL - 8, SLIDER_CELL - 8, lantern)
    write_png(pic("sort_board"), 8 * (SORT_CELL + SORT_BORDER) + SORT_BORDER, 5 * (SORT_CELL + SORT_BORDER) + SORT_BORDER,
              sort_board_picture)
    write_png(pic("sort_shell"), SORT_CELL, SORT_CELL, sort_shell)
    write_png(pic("sort_button"), SORT_CELL, SORT_CELL, sort_button)
    write_png(pic("sort_light"), SORT_CELL, SORT_CELL, sort_light)
    write_png(pic("sort_push_right"), 56, 60, sort_pusher_arrow("right"))
    write_png(pic("sort_push_left"), 56, 60, sort_pusher_arrow("left"))
    write_png(pic("sort_bar"), 14, SORT_CELL, sort_bar)
    write_png("Minigame_sort_button_over.png", 56, 60, lambda x, y: (255, 240, 180, 70))
    write_png(pic("mag_pole"), MAG_POLE[2], MAG_POLE[3], mag_pole)
    write_png(pic("mag_crystal"), 56, 56, mag_crystal)
    write_png(pic("mag_slot"), 64, 64, mag_slot)
    write_png(pic("mag_light"), 96, 96, mag_light)
    write_png(pic("mag_pull"), 64, 64, magnet(True))
    write_png(pic("mag_push"), 64, 64, magnet(False))
    write_png(pic("gather_cloth"), GATHER_POLE[2], GATHER_POLE[3], gather_cloth)
    write_png(pic("gather_bead"), GATHER_TILE, GATHER_TILE, gather_bead)
    write_png(pic("gather_range"), 200, 200, gather_range)
    write_png(pic("nodes_board"), 1024, 768, nodes_board_picture)
    for rnd in (1, 2, 3):
        write_png(pic("nodes_lamp_on_%d" % rnd), 48, 48, nodes_lamp(rnd, True))
        write_png(pic("nodes_lamp_off_%d" % rnd), 32, 32, nodes_lamp(rnd, False))
    write_png(pic("nodes_rope"), 16, 8, nodes_rope)
    write_png(pic("nodes_peg"), 48, 48, nodes_peg)
    write_png(pic("vampire_crypt"), 4 * VAMPIRE_CELL + 40, 3 * VAMPIRE_CELL + 40, vampire_crypt)
    write_png(pic("vampire_cell"), VAMPIRE_CELL - 6, VAMPIRE_CELL - 6, vampire_cell)
    write_png(pic("vampire_pillar"), VAMPIRE_CELL - 6, VAMPIRE_CELL - 6, vampire_pillar)
    write_png(pic("vampire_lantern_r_d"), 90, 90, vampire_lantern("rd"))
    write_png(pic("vampire_lantern_r"), 90, 90, vampire_lantern("r"))
    write_png(pic("vampire_good"), 40, 40, lambda x, y: (110, 220, 90, 255) if math.hypot(x - 20, y - 20) < 16 else NONE)
    write_png(pic("vampire_bad"), 40, 40, lambda x, y: (220, 70, 60, 255) if math.hypot(x - 20, y - 20) < 16 else NONE)
    write_png(pic("spell_rune"), 600, 440, spell_rune)
    write_png(pic("spell_pool"), 140, 140, spell_pool)
    write_png(pic("spell_spark"), 48, 48, spell_spark)
    write_png(pic("spell_wand"), 64, 64, spell_wand)
