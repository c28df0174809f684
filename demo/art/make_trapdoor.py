#!/usr/bin/env python3
# Writes the trap door in the shed's floor (demo/Game/maps/shed_trapdoor.zullmap), an optional puzzle beside
# the story, and draws its pictures: the hatch shut and open in the shed's floor, and the hatch seen close
# with its two sickle bolts. The lock is the sickle locks' trap door game: each bolt is held by the ring round
# it and turned about its pin, only the way it opens; turned far enough it swings the rest of the way, and
# the hatch opens once both stand clear. Run it again after changing the lock; its output is committed.
import math

from make_art import mix, write_png
from make_puzzles import fade_curtain, obj, write_map
from puzzles_kit import game_props, hint_remark, square

SCOPE = 7059
SHED_NODE = "7000:1:1:0:0:0:0:0:0:0:8"
LOCK_GAME = "%d:1:1:0:0:0:0:0:0:1:2" % SCOPE
# The bolts' pins on the hatch, and the way each opens (degrees, counter-clockwise on the screen).
PINS = [(400, 400), (624, 400)]
FINALS = [120, -120]
GRIP = 200


def K(n):
    return "%d:1:1:0:0:0:0:0:0:1:%d" % (SCOPE, n)


def M(n):
    return "%d:1:1:0:0:0:0:0:0:0:%d" % (SCOPE, n)


def write_lock():
    game = {"name": "TrapDoorLock", "game": LOCK_GAME, "help": "TRAPDOOR_HELP"}
    images = ""
    grips = ""
    for i, (x, y) in enumerate(PINS):
        images += obj("Bolt%d" % (i + 1), "CMinigameObject", K(20 + i),
                      square(x, y, 200) + [("Texture Name", "trapdoor_sickle%d.png" % (i + 1)),
                                           ("Alpha Blend Mode", 1), ("No Input", 1)])
        grips += obj("Grip%d" % (i + 1), "CMinigameObject", K(30 + i),
                     square(x, y, GRIP) + [("Texture Name", "trapdoor_grip.png"), ("Alpha Blend Mode", 1)])
    # Opened (or skipped): the way leads back into the shed, where the hatch stands open over the empty
    # cellar and the hero remarks on it.
    opened = obj("OnFinished", "CHierarchyObject", M(20), [],
                 obj("BackToTheShed", "CSwitchAction", M(22), [("Target", M(10))]))
    props = game_props(game, [("Sickle MG objects", K(11)), ("Sickle images", K(10)),
                              ("Minimum Angle factor", 0.8), ("Dock sickle time", 0.5)])
    props += [("Sickle Final Angle %d" % (i + 1), a) for i, a in enumerate(FINALS)]
    lock = obj("TrapDoorLock", "CTrapDoorMinigame", LOCK_GAME, props,
               obj("Hatch", "CPanel", K(5), [("Width", 1024), ("Height", 768), ("Texture Name", "trapdoor_close.png"),
                                             ("No Input", 1)]) +
               obj("Bolts", "CWidget", K(10), [("No Input", 1)], images) +
               obj("Grips", "CWidget", K(11), [("No Input", 1)], grips) +
               hint_remark(obj, K, "TRAPDOOR_HELP") + opened)
    scene = lock
    scene += obj("Back", "CBackSwitcher", M(10),
                 [("Position", "24:680"), ("Width", 96), ("Height", 64), ("Texture Name", "arrow.png"),
                  ("Alpha Blend Mode", 1), ("Target", SHED_NODE), ("Cursor", "Nav Back"),
                  ("Cursor Context Text", "TRAPDOOR_BACK")])
    scene += fade_curtain(SCOPE, 40)
    body = obj("TrapDoor", "CHierarchyRoot", M(1), [],
               obj("TrapDoorScene", "CScene2D", M(2), [("Scene Type", 0)], scene))
    write_map("shed_trapdoor.zullmap", """The trap door in the lit shed's floor, a puzzle beside the story: the hatch
     seen close, held shut by two sickle bolts on iron pins. A bolt is held by the faint ring round it and
     turned with the pointer about its pin, only the way it opens (the left one against the clock on the
     screen's top, the right one with it); let go early it springs back, turned far enough it swings the rest
     of the way by itself and its ring takes no more hold. The hatch opens once both bolts stand clear. The lock
     is set going by the trap door's switcher in the shed on the way in, so the hint never leads here before;
     here the HUD shows its controls, its help line and its skip, and the hint repeats the help line. Opened
     or skipped, the way leads back into the shed, where the hatch stands open over a dry, empty cellar and
     the hero remarks that the keeper keeps nothing down there. The arrow in the bottom left corner leads
     back at any time. Written by demo/art/make_trapdoor.py.""", body)


# ---- pictures --------------------------------------------------------------------------------------------

RIM = (28, 20, 14, 255)
IRON = (70, 70, 78, 255)
NONE = (0, 0, 0, 0)


def board(x, y, dark):
    # Floor boards running across, their grain and seams.
    grain = 0.5 + 0.5 * math.sin(x * 0.07 + math.sin(y * 0.11) * 2.0)
    base = (58, 42, 30, 255) if dark else (84, 60, 40, 255)
    if y % 64 < 2:
        return RIM
    return mix(base, (base[0] * 0.7, base[1] * 0.7, base[2] * 0.7, 255), grain * 0.6)


def close_up(x, y):
    # The hatch close up: a square of darker boards in an iron frame, set in the floor, with two iron pins
    # where the bolts turn and two iron straps across the seam under them.
    for px, py in PINS:
        d = math.hypot(x - px, y - py)
        if d < 12:
            return (40, 40, 46, 255) if d > 8 else (120, 120, 130, 255)
    if 230 <= x <= 794 and 170 <= y <= 630:
        if x < 244 or x > 780 or y < 184 or y > 616:
            return IRON
        if 380 <= y <= 420 and (300 <= x <= 500 or 524 <= x <= 724):
            return mix(IRON, (50, 50, 56, 255), 0.5 if (x // 8) % 2 else 0.0)
        return board(x, y, True)
    return board(x, y, False)


def sickle(mirror):
    def pixel(x, y):
        # A crescent blade about the pin in the middle: the outer circle less an inner one set off to the
        # side, with the pin's ring; mirrored for the right bolt.
        cx, cy = 100, 100
        dx = (cx - x) if mirror else (x - cx)
        dy = y - cy
        r = math.hypot(dx, dy)
        if r < 16:
            return (150, 150, 160, 255) if r > 10 else NONE
        outer = r < 92
        inner = math.hypot(dx - 26, dy + 8) < 76
        if outer and not inner and dx > -40:
            edge = 92 - r
            return (210, 212, 220, 255) if edge < 4 else (150, 152, 160, 255)
        if abs(dy) < 7 and -4 < dx < 30:
            return (110, 80, 50, 255)  # the arm from the pin to the blade
        return NONE
    return pixel


def grip(x, y):
    # The faint ring a bolt is held by.
    r = math.hypot(x - GRIP / 2, y - GRIP / 2)
    if GRIP / 2 - 8 <= r <= GRIP / 2 - 2:
        return (255, 230, 160, 70)
    return (0, 0, 0, 1)


def hatch(opened):
    def pixel(x, y):
        # The hatch in the shed's floor, 180 by 90, seen from above at a slant: shut, its boards and iron rim;
        # open, the lid raised behind and a dry, empty cellar below (packed sand, a ladder's top rung).
        left = 14 - int(y * 0.15)
        right = 166 + int(y * 0.15)
        if not (left <= x <= right):
            return NONE
        if x < left + 4 or x > right - 4 or y < 3 or y > 86:
            return IRON
        if not opened:
            if (x // 30) % 2 == 0 and y % 20 < 2:
                return RIM
            return board(x * 4, y * 3, True)
        if y < 16:
            return board(x * 4, 300 + y * 6, False)  # the raised lid's edge
        if 30 <= y <= 34 and left + 30 <= x <= right - 30:
            return (110, 80, 50, 255)  # the ladder's top rung
        return mix((150, 120, 80, 255), (60, 44, 30, 255), min(1.0, (y - 16) / 70.0))
    return pixel


def draw_pictures():
    write_png("trapdoor_close.png", 1024, 768, close_up)
    write_png("trapdoor_sickle1.png", 200, 200, sickle(False))
    write_png("trapdoor_sickle2.png", 200, 200, sickle(True))
    write_png("trapdoor_grip.png", GRIP, GRIP, grip)
    write_png("shed_trapdoor.png", 180, 90, hatch(False))
    write_png("shed_trapdoor_open.png", 180, 90, hatch(True))


if __name__ == "__main__":
    import sys

    write_lock()
    if "--maps" not in sys.argv:
        draw_pictures()
