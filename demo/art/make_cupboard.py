#!/usr/bin/env python3
# Writes the lock of the old cupboard in the shed (demo/Game/maps/shed_cupboard.zullmap), an optional puzzle
# beside the story, and draws its pictures: the cupboard shut and open against the shed's wall, and the
# cupboard's door seen close with its brass lock of three picture drums. The lock is the rotating fields
# game of the Puzzles page on the door: the drums turned to the pictures painted above them and the handle
# turned open it. Run it again after changing the lock; its output is committed.
import math
import random

from make_art import mix, write_png
from make_puzzles import fade_curtain, obj, panel, write_map
import puzzles_rotating

SCOPE = 7058
SEED = 7
SHED_NODE = "7000:1:1:0:0:0:0:0:0:0:8"
LOCK_GAME = "%d:1:1:0:0:0:0:0:0:1:2" % SCOPE


def K(n):
    return "%d:1:1:0:0:0:0:0:0:1:%d" % (SCOPE, n)


def M(n):
    return "%d:1:1:0:0:0:0:0:0:0:%d" % (SCOPE, n)


def write_lock():
    rng = random.Random(SEED)
    correct = [rng.randrange(4) for _ in range(3)]
    starts = [(c - rng.choice([1, 2])) % 4 for c in correct]
    game = {"name": "CupboardLock", "game": LOCK_GAME, "help": "CUPBOARD_HELP"}
    # Opened (or skipped): the way leads back into the shed, where the cupboard stands open and the hero
    # remarks on the keeper's spare tools.
    opened = obj("OnFinished", "CHierarchyObject", M(20), [],
                 obj("BackToTheShed", "CSwitchAction", M(22), [("Target", M(10))]))
    lock = puzzles_rotating.fields_game(obj, panel, K, game, correct, starts, "cupboard_door.png",
                                        check_caption="CUPBOARD_HANDLE", extra=opened)
    scene = lock
    scene += obj("Back", "CBackSwitcher", M(10),
                 [("Position", "24:680"), ("Width", 96), ("Height", 64), ("Texture Name", "arrow.png"),
                  ("Alpha Blend Mode", 1), ("Target", SHED_NODE), ("Cursor", "Nav Back"),
                  ("Cursor Context Text", "CUPBOARD_BACK")])
    scene += fade_curtain(SCOPE, 40)
    body = obj("Cupboard", "CHierarchyRoot", M(1), [],
               obj("CupboardScene", "CScene2D", M(2), [("Scene Type", 0)], scene))
    write_map("shed_cupboard.zullmap", """The lock of the old cupboard in the lit shed, a puzzle beside the story: the
     cupboard's door seen close, three pictures painted on a plate above its brass lock of three drums. Each
     drum turns on to its next picture with the button under it; the handle opens the door once every drum
     shows the picture above it (else the hero says not yet). The lock is set going by the cupboard's switcher
     in the shed when the player first comes in, so the hint never leads here before; from then on the HUD
     shows its controls, its help line and its skip, and the hint turns the first drum that is wrong.
     Opened or skipped, the way leads back into the shed, where the cupboard stands open and the hero
     remarks on the keeper's spare tools inside. The arrow in the bottom left corner leads back at any time.
     Written by demo/art/make_cupboard.py.""", body)


# ---- pictures --------------------------------------------------------------------------------------------

RIM = (28, 20, 14, 255)
NONE = (0, 0, 0, 0)


def plank(x, y, dark):
    grain = 0.5 + 0.5 * math.sin(y * 0.09 + math.sin(x * 0.05) * 2.0)
    base = (62, 44, 30, 255) if dark else (92, 64, 40, 255)
    return mix(base, (base[0] * 0.75, base[1] * 0.75, base[2] * 0.75, 255), grain * 0.6)


def door(x, y):
    # The door close up: vertical planks, a darker frame, a brass plate behind the drums and a panel above.
    if x < 48 or x >= 976 or y < 24 or y >= 744:
        return plank(x, y, True)
    if 190 <= x <= 834 and 236 <= y <= 530:
        if x < 196 or x > 828 or y < 242 or y > 524:
            return (120, 90, 40, 255)
        return mix((190, 150, 70, 255), (150, 110, 50, 255), (y - 236) / 294.0)
    if (x - 48) % 116 < 3:
        return RIM
    return plank(x, y, False)


def cupboard(opened):
    def pixel(x, y):
        # The cupboard 100 wide (160 open) and 248 high against the wall: a dark frame on feet.
        left = 30 if opened else 0
        if y >= 236:
            return RIM if (left + 4 <= x <= left + 14 or left + 86 <= x <= left + 96) else NONE
        if opened:
            # The doors swung out on either side, the shelves with the spare tools between.
            if x < 30 or x >= 130:
                return plank(x * 3, y, True) if 4 <= y <= 232 else NONE
            if x < left + 4 or x > left + 96 or y < 4:
                return RIM
            if y in (80, 81, 160, 161):
                return (120, 86, 52, 255)
            return tools(x - left, y)
        if x < 4 or x > 96 or y < 4 or y > 232:
            return RIM
        if x in (49, 50):
            return RIM
        # The brass lock plate on the two doors.
        if 38 <= x <= 62 and 104 <= y <= 140:
            return (200, 160, 70, 255)
        return plank(x * 3, y, False)
    return pixel


def tools(x, y):
    # Inside: a hammer and a saw on the top shelf, a coil of rope and a spare wick in the middle, an oil can
    # below, on the dark back of the cupboard.
    back = (30, 22, 16, 255)
    if 8 <= x <= 40 and 30 <= y <= 36:
        return (150, 110, 70, 255)  # the hammer's handle
    if 34 <= x <= 44 and 22 <= y <= 44:
        return (150, 150, 160, 255)  # its head
    if 52 <= x <= 90 and 40 <= y <= 64 and (y - 40) > (x - 52) * 0.3:
        return (180, 180, 190, 255) if (x % 4) else (120, 120, 130, 255)  # the saw
    if math.hypot(x - 28, y - 124) < 18 and math.hypot(x - 28, y - 124) > 9:
        return (190, 160, 100, 255)  # the rope
    if 62 <= x <= 68 and 100 <= y <= 156:
        return (240, 235, 215, 255)  # the wick
    if 30 <= x <= 66 and 190 <= y <= 230:
        return (170, 40, 30, 255) if y > 196 else (90, 90, 90, 255)  # the oil can
    if 66 <= x <= 84 and 196 <= y <= 202:
        return (90, 90, 90, 255)  # its spout
    return back


def draw_pictures():
    write_png("cupboard_door.png", 1024, 768, door)
    write_png("shed_cupboard.png", 100, 248, cupboard(False))
    write_png("shed_cupboard_open.png", 160, 248, cupboard(True))


if __name__ == "__main__":
    import sys

    write_lock()
    if "--maps" not in sys.argv:
        draw_pictures()
