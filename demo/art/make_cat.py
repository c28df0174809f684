#!/usr/bin/env python3
# Writes the puzzle of the collector's edition's cat on the garden wall (demo/Game/maps/garden_cat.zullmap),
# beside the story, and draws its pictures: the frozen pond behind the wall seen from above, a maze of
# stones on the ice with the cat's basket in one corner, and the arrows and buttons of the cat's program.
# The puzzle is the title's labyrinth: the direction buttons enter up to 21 slides, GO sets the cat
# sliding, each slide going on over the ice until a stone stops it, and the run that ends at the basket
# solves it. Run it again after changing the maze; its output is committed.
import math

from make_art import mix, write_png
import puzzles_kit
from make_puzzles import fade_curtain, obj, panel, write_map

SCOPE = 7125
GARDEN_NODE = "7000:1:1:0:0:0:0:0:0:0:3"
ROWS, COLUMNS = 10, 13
CELL = 48
X0, Y0 = 232, 104
START = (1, 0)
GOAL = (9, 9)
# The slides that bring the cat from its start to the basket (the hint plays them in this order).
SOLUTION = ["Right", "Down", "Right", "Down"]
# Stones between two cells, each named by the cell it stands beside and the side it stands on; the edge
# of the pond stops every slide too.
STONES = [((1, 5), "Right"), ((7, 5), "Down"), ((7, 9), "Right"), ((9, 4), "Right"), ((5, 4), "Up"),
          ((3, 8), "Down"), ((4, 11), "Right"), ((6, 2), "Left"), ((2, 10), "Down"), ((8, 7), "Up"),
          ((5, 12), "Up"), ((0, 7), "Left")]
WAYS = {"Up": (-1, 0), "Down": (1, 0), "Left": (0, -1), "Right": (0, 1)}
OPPOSITE = {"Up": "Down", "Down": "Up", "Left": "Right", "Right": "Left"}
SLOTS = 21
SLOT_W, SLOT_X0, SLOT_Y = 38, 113, 624


def K(n):
    return "%d:1:1:0:0:0:0:0:0:%d:%d" % (SCOPE, 1 + n // 256, n % 256)


def M(n):
    return "%d:1:1:0:0:0:0:0:0:0:%d" % (SCOPE, n)


GAME = K(1)


def walls():
    """Every cell's walled sides: the stones on both cells they stand between, and the pond's edge."""
    walled = {(r, c): set() for r in range(ROWS) for c in range(COLUMNS)}
    for (r, c), side in STONES:
        walled[(r, c)].add(side)
        dr, dc = WAYS[side]
        if (r + dr, c + dc) in walled:
            walled[(r + dr, c + dc)].add(OPPOSITE[side])
    for (r, c), sides in walled.items():
        for side, (dr, dc) in WAYS.items():
            if (r + dr, c + dc) not in walled:
                sides.add(side)
    return walled


def slide(walled, cell, way):
    r, c = cell
    dr, dc = WAYS[way]
    while way not in walled[(r, c)]:
        r, c = r + dr, c + dc
    return r, c


def check_the_solution(walled):
    cell = START
    for way in SOLUTION:
        moved = slide(walled, cell, way)
        assert moved != cell, "every slide of the solution moves the cat"
        cell = moved
    assert cell == GOAL, "the solution ends at the basket"


def at(x, y):
    return "%d:%d" % (x, y)


def cell_at(r, c):
    return X0 + c * CELL, Y0 + r * CELL


def write_puzzle():
    walled = walls()
    check_the_solution(walled)
    body = ""
    # The maze: one cell a place on the ice, drawn by the pond's picture; the cell the cat starts on is
    # tagged "start".
    for r in range(ROWS):
        for c in range(COLUMNS):
            x, y = cell_at(r, c)
            props = [("Position", at(x, y)), ("Width", CELL), ("Height", CELL), ("No Input", 1), ("X", r),
                     ("Y", c)]
            props += [("is%sBlocked" % {"Up": "Top", "Down": "Bot"}.get(side, side), 1)
                      for side in ("Left", "Right", "Up", "Down") if side in walled[(r, c)]]
            if (r, c) == START:
                props.append(("Tag", "start"))
            body += obj("Cell_%d_%d" % (r, c), "CLabirinthMinigameOthers", K(100 + r * COLUMNS + c), props)
    sx, sy = cell_at(*START)
    body += panel("Cat", K(10), sx, sy, 48, 40, "cat.png", [("No Input", 1)])

    # The program: a row of slots under the pond, each showing the arrow of the slide it holds.
    for i in range(SLOTS):
        x = SLOT_X0 + i * SLOT_W
        arrows = "".join(panel(way, K(400 + i * 8 + j), 2, 2, 32, 32, "cat_arrow_%s.png" % way.lower(),
                               [("Visible", 0), ("No Input", 1)])
                         for j, way in enumerate(WAYS))
        body += obj("Slot%d" % (i + 1), "CLabirinthMinigameElement", K(300 + i),
                    [("Position", at(x, SLOT_Y)), ("Width", 36), ("Height", 36), ("Texture Name", "cat_slot.png"),
                     ("Alpha Blend Mode", 1), ("No Input", 1)] +
                    [(way.lower(), K(400 + i * 8 + j)) for j, way in enumerate(WAYS)], arrows)

    # What the hint reads: how much of the solution the program holds ("P0" .. "P4"), or that it went
    # another way ("Off"), or that GO set a run going that cannot reach the basket ("Running") or will
    # ("Won").
    steps = ["P%d" % i for i in range(len(SOLUTION) + 1)]
    program = K(20)
    states = "".join(obj(s, "CActiveElementState", K(21 + i), [("State Name", s)])
                     for i, s in enumerate(steps + ["Off", "Running", "Won"]))
    body += obj("Program", "CActiveElement", program, [("Visible", 0), ("No Input", 1), ("m_CurState", "P0")],
                obj("States", "CHierarchyObject", K(19), [], states))

    def is_at(n, state, reverse=False):
        return obj("At", "CIsAEInStateCondition", K(n),
                   [("Active Element", program), ("State name", state)] + ([("Reverse", 1)] if reverse else []))

    def step_to(n, state, conditions, any_one=False):
        props = [("Target", program), ("State", state), ("All conditions must be true", 0 if any_one else 1)]
        return obj("Step", "CSetStateAction", K(n), props, obj("Conditions", "CHierarchyObject", K(n + 1), [],
                                                                  conditions))

    # The moves, each one custom action that its button and the hint both start.
    moves = {}
    for w, way in enumerate(WAYS):
        n = 600 + w * 40
        moves[way] = K(n)
        acts = obj("Enter", "CCallFunctionAction", K(n + 2), [("Object", GAME), ("Function", way)])
        # The furthest first, so that a step made is not taken again by the next.
        acts += step_to(n + 3, "Off", is_at(n + 5, steps[-1]))
        for i in reversed(range(len(SOLUTION))):
            acts += step_to(n + 6 + i * 3, steps[i + 1] if SOLUTION[i] == way else "Off", is_at(n + 8 + i * 3, steps[i]))
        body += obj(way + "Move", "CCustomAction", K(n), [], obj("OnTrigger", "CHierarchyObject", K(n + 1), [], acts))
    n = 800
    moves["GO"] = K(n)
    go = obj("Run", "CCallFunctionAction", K(n + 2), [("Object", GAME), ("Function", "GO")])
    go += step_to(n + 3, "Won", is_at(n + 5, steps[-1]))
    go += step_to(n + 6, "Running", "".join(is_at(n + 8 + i, s) for i, s in enumerate(steps[1:-1] + ["Off"])),
                  any_one=True)
    body += obj("GOMove", "CCustomAction", K(n), [], obj("OnTrigger", "CHierarchyObject", K(n + 1), [], go))
    n = 820
    moves["Clear"] = K(n)
    clear = obj("Reset", "CResetMGAction", K(n + 2), [("Minigame", GAME)])
    clear += obj("Step", "CSetStateAction", K(n + 3), [("Target", program), ("State", "P0")])
    body += obj("ClearMove", "CCustomAction", K(n), [], obj("OnTrigger", "CHierarchyObject", K(n + 1), [], clear))

    # The buttons: the four directions in a cross left of the pond, GO under them, Clear on the right.
    def button(name, n, x, y, w, h, texture, move, caption=None):
        props = [("Position", at(x, y)), ("Width", w), ("Height", h), ("Texture Name (up)", texture),
                 ("Alpha Blend Mode", 1), ("Plays mechanics sounds", 1)]
        if caption:
            props += [("Caption", caption), ("Font Name", "Button"), ("Text Color", "1:0.95:0.8:1")]
        return obj(name, "CButton", K(n), props,
                   obj("OnClick", "CHierarchyObject", K(n + 1), [],
                       obj("Move", "CTriggerAction", K(n + 2), [("Custom action", move)])))
    cross = {"Up": (88, 250), "Left": (24, 330), "Right": (152, 330), "Down": (88, 410)}
    for w, (way, (x, y)) in enumerate(cross.items()):
        body += button(way, 940 + w * 4, x, y, 64, 64, "cat_button_%s.png" % way.lower(), moves[way])
    body += button("GO", 960, 40, 500, 160, 64, "button.png", moves["GO"], "CAT_GO")
    body += button("Clear", 964, 856, 500, 160, 64, "button.png", moves["Clear"], "CAT_CLEAR")

    # The hint sends one good move: the next slide of the solution, GO once the program holds it all, and
    # Clear for a program that went another way (or a run that cannot reach the basket).
    hint = ""
    candidates = [("Won", "GO"), (steps[-1], "GO")] + [(steps[i], SOLUTION[i]) for i in reversed(range(len(SOLUTION)))]
    for i, (state, move) in enumerate(candidates):
        hint += obj("Send" + move, "CTriggerAction", K(860 + i * 4), [("Custom action", moves[move])],
                    obj("Conditions", "CHierarchyObject", K(861 + i * 4), [], is_at(862 + i * 4, state)))
    hint += obj("SendClear", "CTriggerAction", K(900), [("Custom action", moves["Clear"]), ("All conditions must be true", 0)],
                obj("Conditions", "CHierarchyObject", K(901), [], is_at(902, "Off") + is_at(903, "Running")))
    events = obj("OnShowHint", "CHierarchyObject", K(850), [], hint)
    # A run that ends anywhere but the basket clears the program, and the cat goes back to its start.
    events += obj("Auto reset", "CHierarchyObject", K(910), [],
                  obj("Again", "CTriggerAction", K(911), [("Custom action", moves["Clear"])]))
    events += obj("Max moves reached", "CHierarchyObject", K(912), [],
                  puzzles_kit.minigame_remark(obj, "TooMany", K(913), "CAT_TOO_MANY", 3))
    # At the basket: back into the garden, where the hero remarks on the cat.
    events += obj("OnFinished", "CHierarchyObject", K(914), [],
                  obj("BackToTheGarden", "CSwitchAction", K(916), [("Target", M(10))]))
    game = obj("CatLabyrinth", "CLabirinthMinigame", GAME,
               [("Width", 1024), ("Height", 768), ("Texture Name", "cat_pond.png"), ("Minigame Time", 10),
                ("Minigame Advanced Time", 20), ("Minigame Expert Time", 30), ("Help Text", "CAT_HELP"),
                ("move_speed", 600), ("hook", K(10))],
               body + events)
    scene = game
    scene += obj("Back", "CBackSwitcher", M(10),
                 [("Position", "24:680"), ("Width", 96), ("Height", 64), ("Texture Name", "arrow.png"),
                  ("Alpha Blend Mode", 1), ("Target", GARDEN_NODE), ("Cursor", "Nav Back"),
                  ("Cursor Context Text", "CAT_BACK")])
    scene += fade_curtain(SCOPE, 40)
    root = obj("Cat", "CHierarchyRoot", M(1), [], obj("CatScene", "CScene2D", M(2), [("Scene Type", 0)], scene))
    write_map("garden_cat.zullmap", """The puzzle of the collector's edition's cat on the garden wall, beside the
     story: the frozen pond behind the wall seen from above, stones standing on the ice, the cat on the left
     and its basket in the far corner. The direction buttons enter the cat's slides into the row of slots
     under the pond (up to 21), GO sets the cat sliding, each slide going on over the ice until a stone or
     the pond's edge stops it, and a run that ends at the basket solves it (any other clears the program
     and the cat goes back to its start; Clear does so at any time). The puzzle is set going by the cat's
     switcher in the garden when the player first comes in, so the hint never leads here before; from then
     on the HUD shows its controls, its help line and its skip, and the hint sends one good move: the next
     slide of the way to the basket, GO once the program holds it, or Clear for a program that went
     another way. Solved or skipped, the way leads back into the garden. The arrow in the bottom left
     corner leads back at any time. Written by demo/art/make_cat.py.""", root)


# ---- pictures --------------------------------------------------------------------------------------------

RIM = (28, 20, 14, 255)
NONE = (0, 0, 0, 0)
STONE = (70, 66, 62, 255)


def pond_picture(walled):
    w, h = COLUMNS * CELL, ROWS * CELL

    def pixel(x, y):
        u, v = x - X0, y - Y0
        if -10 <= u < w + 10 and -10 <= v < h + 10:
            if u < 0 or v < 0 or u >= w or v >= h:
                # The pond's bank of stones.
                return mix(STONE, (40, 38, 36, 255), 0.5 + 0.5 * math.sin(x * 0.7) * math.cos(y * 0.6))
            c, r = u // CELL, v // CELL
            du, dv = u - c * CELL, v - r * CELL
            sides = walled[(r, c)]
            # A stone along each walled side of the cell (the bank draws the pond's edge).
            if ((du < 4 and "Left" in sides and c > 0) or (du >= CELL - 4 and "Right" in sides and c < COLUMNS - 1)
                    or (dv < 4 and "Up" in sides and r > 0) or (dv >= CELL - 4 and "Down" in sides and r < ROWS - 1)):
                return STONE
            if (r, c) == GOAL:
                d = math.hypot((du - 24) / 22.0, (dv - 28) / 14.0)
                if d < 1.0:
                    inner = math.hypot((du - 24) / 17.0, (dv - 25) / 9.0) < 1.0
                    weave = (du + dv) % 6 < 3
                    if inner:
                        return (150, 40, 40, 255) if (du // 4 + dv // 4) % 2 else (120, 30, 30, 255)
                    return (170, 120, 60, 255) if weave else (130, 90, 40, 255)
            # The ice: pale blue, brighter towards the moon, with thin cracks.
            t = (x + 2 * y) / 3000.0
            base = mix((200, 222, 240, 255), (150, 180, 210, 255), t)
            crack = abs(math.sin(x * 0.05 + math.sin(y * 0.03) * 3.0)) < 0.02
            return mix(base, (255, 255, 255, 255), 0.6) if crack else base
        # Around the pond: the dark garden at night, the wall's back across the top.
        if y < 56:
            return (92, 84, 76, 255) if (x // 40 + y // 18) % 2 else (80, 72, 66, 255)
        g = 0.5 + 0.5 * math.sin(x * 0.11) * math.sin(y * 0.07)
        return mix((22, 40, 26, 255), (30, 52, 32, 255), g)
    return pixel


def arrow(way):
    def pixel(x, y):
        # An arrow pointing up, turned to its way.
        u, v = {"Up": (x, y), "Down": (x, 31 - y), "Left": (y, x), "Right": (y, 31 - x)}[way]
        if (abs(u - 16) < 4 and 12 <= v <= 28) or (4 <= v < 14 and abs(u - 16) < (v - 3)):
            return (250, 240, 210, 255)
        return NONE
    return pixel


def direction_button(way):
    inner = arrow(way)

    def pixel(x, y):
        d = math.hypot(x - 32, y - 32) - 30
        if d > 0:
            return NONE
        if d > -3:
            return RIM
        if 16 <= x < 48 and 16 <= y < 48 and inner(x - 16, y - 16) != NONE:
            return inner(x - 16, y - 16)
        return mix((120, 150, 190, 255), (60, 80, 120, 255), y / 64.0)
    return pixel


def slot(x, y):
    if x < 2 or y < 2 or x > 33 or y > 33:
        return (220, 220, 220, 255)
    return (30, 36, 50, 200)


def draw_pictures():
    write_png("cat_pond.png", 1024, 768, pond_picture(walls()))
    for way in WAYS:
        write_png("cat_arrow_%s.png" % way.lower(), 32, 32, arrow(way))
        write_png("cat_button_%s.png" % way.lower(), 64, 64, direction_button(way))
    write_png("cat_slot.png", 36, 36, slot)


if __name__ == "__main__":
    import sys

    write_puzzle()
    if "--maps" not in sys.argv:
        draw_pictures()
