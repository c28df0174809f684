#!/usr/bin/env python3
# Writes the lock of the keeper's strongbox under the garden's bench (demo/Game/maps/garden_strongbox.zullmap),
# an optional puzzle beside the story, and draws its pictures: the strongbox shut and open under the bench
# (the keeper's old lantern-lighting diploma inside), and its front seen close with the brass dial of ten
# digits. The lock is a dial safe lock: five turns of the dial, each to the left or the right as far as a
# digit, in the order the last line of the keeper's note gives. Run it again after changing the lock; its
# output is committed.
import math

from make_art import mix, write_png
import puzzles_kit
from make_puzzles import fade_curtain, label, obj, write_map

SCOPE = 7063
GARDEN_NODE = "7000:1:1:0:0:0:0:0:0:0:3"
LOCK_GAME = "%d:1:1:0:0:0:0:0:0:1:2" % SCOPE
# The combination the keeper's note ends with: right to 3, left to 8, right to 1, left to 6, right to 2.
COMBINATION = ["R3", "L8", "R1", "L6", "R2"]
DIAL_X, DIAL_Y, DIAL_SIZE = 512, 330, 320


def K(n):
    return "%d:1:1:0:0:0:0:0:0:1:%d" % (SCOPE, n)


def M(n):
    return "%d:1:1:0:0:0:0:0:0:0:%d" % (SCOPE, n)


def write_lock():
    fields = [("Position", "%d:%d" % (DIAL_X, DIAL_Y)), ("Width", DIAL_SIZE), ("Height", DIAL_SIZE),
              ("Pivot", "%d:%d" % (DIAL_SIZE // 2, DIAL_SIZE // 2)), ("Texture Name", "strongbox_dial.png"),
              ("Alpha Blend Mode", 1)]
    labels = ""
    for i in range(5):
        fields.append(("Label%d" % (i + 1), K(30 + i)))
        fields.append(("Solution%d" % (i + 1), COMBINATION[i]))
        labels += label("Entered%d" % (i + 1), K(30 + i), 292 + 92 * i, 560, 80, 44, "", font="Button")
    # Five right turns open the box; five with a wrong one among them turn the dial back for a new try.
    dial = obj("Dial", "CNewSafeLockMinigame", K(20), fields,
               obj("OnSequenceCompleted", "CHierarchyObject", K(21), [],
                   obj("Open", "CFinishMinigameAction", K(22), [("Target", LOCK_GAME)])) +
               obj("OnWrongSequenceCompleted", "CHierarchyObject", K(23), [],
                   obj("TryAgain", "CCallFunctionAction", K(24), [("Object", K(20)), ("Function", "Reset")]) +
                   puzzles_kit.minigame_remark(obj, "SayNo", K(25), "STRONGBOX_WRONG", 3)))
    # Opened (or skipped): the way leads back into the garden, where the strongbox stands open and the hero
    # remarks on the diploma inside.
    opened = obj("OnFinished", "CHierarchyObject", K(40), [],
                 obj("BackToTheGarden", "CSwitchAction", K(41), [("Target", M(10))]))
    game = obj("StrongboxLock", "CBaseMinigame", LOCK_GAME,
               [("Width", 1024), ("Height", 768), ("Minigame Time", 10), ("Minigame Advanced Time", 20),
                ("Minigame Expert Time", 30), ("Help Text", "STRONGBOX_HELP"),
                ("Texture Name", "strongbox_front.png")],
               dial + labels +
               obj("OnShowHint", "CHierarchyObject", K(50), [],
                   puzzles_kit.minigame_remark(obj, "Remark", K(51), "STRONGBOX_HELP", 4)) + opened)
    scene = game
    scene += obj("Back", "CBackSwitcher", M(10),
                 [("Position", "24:680"), ("Width", 96), ("Height", 64), ("Texture Name", "arrow.png"),
                  ("Alpha Blend Mode", 1), ("Target", GARDEN_NODE), ("Cursor", "Nav Back"),
                  ("Cursor Context Text", "STRONGBOX_BACK")])
    scene += fade_curtain(SCOPE, 60)
    body = obj("Strongbox", "CHierarchyRoot", M(1), [],
               obj("StrongboxScene", "CScene2D", M(2), [("Scene Type", 0)], scene))
    write_map("garden_strongbox.zullmap", """The lock of the keeper's strongbox under the garden's bench, a puzzle beside
     the story: the box's front seen close with its brass dial of ten digits. The dial is turned by dragging
     it round its middle; each turn that stops on a digit enters it, "R" for a turn to the right and "L" for
     one to the left, on the next of five plates under the dial. The last line of the keeper's note gives the
     combination: right to 3, left to 8, right to 1, left to 6, right to 2. Five right turns open the box; a
     wrong one among them turns the dial back for a new try. The lock is set going by the strongbox's switcher
     in the garden on the way in, so the hint never leads here; from then on the HUD shows its help line and
     its skip. Opened or skipped, the way leads back into the garden, where the strongbox stands open with the
     keeper's old lantern-lighting diploma and the hero remarks on it. The arrow in the bottom left corner
     leads back at any time. Written by demo/art/make_strongbox.py.""", body)


# ---- pictures --------------------------------------------------------------------------------------------

NONE = (0, 0, 0, 0)
IRON = (52, 56, 60, 255)
IRON_DARK = (30, 32, 36, 255)
BRASS = (200, 160, 70, 255)
BRASS_DARK = (140, 104, 44, 255)

# Digits 0..9 in a 3 x 5 grid, one string a row.
GLYPHS = {
    0: ["###", "#.#", "#.#", "#.#", "###"], 1: [".#.", "##.", ".#.", ".#.", "###"],
    2: ["###", "..#", "###", "#..", "###"], 3: ["###", "..#", ".##", "..#", "###"],
    4: ["#.#", "#.#", "###", "..#", "..#"], 5: ["###", "#..", "###", "..#", "###"],
    6: ["###", "#..", "###", "#.#", "###"], 7: ["###", "..#", ".#.", ".#.", ".#."],
    8: ["###", "#.#", "###", "#.#", "###"], 9: ["###", "#.#", "###", "..#", "###"],
}


def glyph_at(digit, u, v, cell):
    """Whether the point (u, v), relative to the glyph's top left corner, is ink of the digit."""
    c, r = int(u // cell), int(v // cell)
    if u < 0 or v < 0 or c > 2 or r > 4:
        return False
    return GLYPHS[digit][r][c] == "#"


def dial(x, y):
    # The brass dial: a ring of ten digits, digit k painted k tenths of a turn clockwise from the top (so
    # the dial turned back by k tenths shows k under the pointer above it), ticks between, a knurled rim.
    cx = cy = DIAL_SIZE / 2
    dx, dy = x + 0.5 - cx, y + 0.5 - cy
    d = math.hypot(dx, dy)
    if d > 158:
        return NONE
    if d > 148:
        return BRASS_DARK if int(math.degrees(math.atan2(dy, dx)) * 2) % 6 < 3 else BRASS
    angle = (math.degrees(math.atan2(dx, -dy)) + 360.0) % 360.0
    for k in range(10):
        a = math.radians(k * 36.0)
        gx, gy = cx + 112 * math.sin(a), cy - 112 * math.cos(a)
        if glyph_at(k, x - (gx - 12), y - (gy - 20), 8):
            return (60, 36, 18, 255)
    if 132 < d < 146 and abs((angle + 18.0) % 36.0 - 18.0) < 1.2:
        return BRASS_DARK
    if d < 40:
        return mix(BRASS, (240, 210, 130, 255), max(0.0, 1.0 - d / 40.0))
    return mix(BRASS, BRASS_DARK, d / 160.0)


def front(x, y):
    # The strongbox's iron front filling the view, rivets at its corners, the pointer above the dial and a
    # row of five small brass plates under it for the turns entered.
    if abs(x - DIAL_X) < 10 and 146 < y < 170 and (y - 146) > abs(x - DIAL_X) * 2.2:
        return (220, 40, 30, 255)
    for i in range(5):
        px = 292 + 92 * i
        if px <= x < px + 80 and 560 <= y < 604:
            return BRASS if (px + 3 <= x < px + 77 and 563 <= y < 601) else BRASS_DARK
    for rx, ry in ((96, 96), (928, 96), (96, 672), (928, 672)):
        if math.hypot(x - rx, y - ry) < 14:
            return (110, 114, 120, 255)
    if x < 40 or x >= 984 or y < 40 or y >= 728:
        return IRON_DARK
    shade = 0.5 + 0.5 * math.sin(x * 0.013 + y * 0.007)
    return mix(IRON, (64, 70, 76, 255), shade * 0.5)


def strongbox(opened):
    def pixel(x, y):
        # The strongbox 56 wide and 36 high (its lid up when open): iron with a brass dial on its front.
        if opened:
            if y < 14:
                return IRON_DARK if 4 <= x <= 52 and y >= 2 else NONE  # the lid raised behind
            if y < 20 and 6 <= x <= 50:
                # The diploma inside: a rolled paper with a red ribbon.
                if 26 <= x <= 29:
                    return (190, 30, 30, 255)
                return (245, 236, 205, 255)
        if y < 14 and not opened:
            return IRON_DARK if (x < 2 or x > 53 or y < 2) else IRON
        if y < 14:
            return NONE
        if x < 2 or x > 53 or y > 34:
            return IRON_DARK
        if math.hypot(x - 28, y - 25) < 6:
            return BRASS
        return IRON
    return pixel


def draw_pictures():
    write_png("strongbox_dial.png", DIAL_SIZE, DIAL_SIZE, dial)
    write_png("strongbox_front.png", 1024, 768, front)
    write_png("garden_strongbox.png", 56, 36, strongbox(False))
    write_png("garden_strongbox_open.png", 56, 36, strongbox(True))


if __name__ == "__main__":
    import sys

    write_lock()
    if "--maps" not in sys.argv:
        draw_pictures()
