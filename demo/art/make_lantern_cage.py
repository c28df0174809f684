#!/usr/bin/env python3
# Writes the brass cage of the garden's lantern (demo/Game/maps/lantern_cage.zullmap), a step of the story,
# and draws its pictures: the lantern seen close with its three cage rings, and the cage on the lantern in
# the garden, knocked askew and put right with its little door open. The cage is the beams collection's
# lantern minigame: each click turns a ring one step on, and with all three rings upright the cage's door
# opens. Run it again after changing the cage; its output is committed.
import math

from make_art import mix, write_png
import puzzles_kit
from make_puzzles import fade_curtain, obj, panel, write_map

SCOPE = 7133
GARDEN_NODE = "7000:1:1:0:0:0:0:0:0:0:3"
CAGE_GAME = "%d:1:1:0:0:0:0:0:0:0:3" % SCOPE
# The rings from the top: their pictures, the states a full turn and where they stand.
RINGS = [("RingTop", "cage_ring_top.png", 4, 190), ("RingMiddle", "cage_ring_middle.png", 6, 384),
         ("RingBottom", "cage_ring_bottom.png", 4, 578)]
RING_SIZE = 180

NONE = (0, 0, 0, 0)
BRASS = (205, 160, 70, 255)
BRASS_DARK = (130, 95, 40, 255)
FRAME = (60, 45, 30, 255)
GLASS = (120, 140, 170, 255)


def M(n):
    return "%d:1:1:0:0:0:0:0:0:0:%d" % (SCOPE, n)


def write_cage():
    scene = ""
    rings = ""
    for i, (name, texture, states, y) in enumerate(RINGS):
        base = 40 + i * 8
        click = obj("OnClick", "CHierarchyObject", M(base + 1), [],
                    obj("Turn", "CPlaySoundAction", M(base + 2), [("Sound", "wheel_turn.snd")]))
        rings += obj(name, "CLanternPart", M(base),
                     [("Position", "512:%d" % y), ("Pivot", "%d:%d" % (RING_SIZE // 2, RING_SIZE // 2)),
                      ("Width", RING_SIZE), ("Height", RING_SIZE), ("Texture Name", texture),
                      ("Alpha Blend Mode", 1), ("States count", states), ("Rotate speed", 240)],
                     click)
    # Put right (or skipped): the cage's little door swings open and the way leads back into the garden.
    opened = obj("OnFinished", "CHierarchyObject", M(12), [],
                 obj("DoorSwingsOpen", "CShowAction", M(13), [("Target", M(9))]) +
                 obj("Click", "CPlaySoundAction", M(14), [("Sound", "padlock_open.snd")]) +
                 obj("BackToTheGarden", "CSwitchAction", M(15), [("Target", M(30))]))
    # The rings' positions are the minigame's own, out of reach of the map's conditions, so the hint has no
    # move to make: it gives the help line as the hero's remark.
    hint = obj("OnShowHint", "CHierarchyObject", M(20), [],
               puzzles_kit.minigame_remark(obj, "Remark", M(21), "CAGE_HELP", 4))
    door = panel("CageDoor", M(9), 512 - 50, 384 - 70, 100, 140, "cage_door_open.png",
                 [("Visible", 0), ("No Input", 1)])
    game = obj("Cage", "CLanternMinigame", M(3),
               [("Width", 1024), ("Height", 768), ("Texture Name", "cage_board.png"), ("Minigame Time", 10),
                ("Minigame Advanced Time", 20), ("Minigame Expert Time", 30), ("Help Text", "CAGE_HELP"),
                ("Active", 1)],
               opened + hint + rings + door)
    scene += game
    scene += obj("Back", "CBackSwitcher", M(30),
                 [("Position", "24:680"), ("Width", 96), ("Height", 64), ("Texture Name", "arrow.png"),
                  ("Alpha Blend Mode", 1), ("Target", GARDEN_NODE), ("Cursor", "Nav Back"),
                  ("Cursor Context Text", "CAGE_BACK")])
    scene += fade_curtain(SCOPE, 100)
    body = obj("LanternCage", "CHierarchyRoot", M(1), [],
               obj("LanternCageScene", "CScene2D", M(2), [("Scene Type", 0)], scene))
    write_map("lantern_cage.zullmap", """The brass cage of the garden's lantern, a step of the story: the lantern seen
     close, its cage of three brass rings knocked askew. Each ring shows a latch that must point up; a click
     turns a ring one step on (a quarter turn for the top and bottom rings, a sixth for the middle one) with
     a tick, and once all three latches point up the cage's little door swings open and the way leads back
     into the garden, where the candle can go into the lantern's holder. The rings are set askew once per
     game (the lantern minigame's own scramble, kept in the player's save). The minigame is in play from the
     start, but the way in (the cage over the lantern's glass) shows only once the candle is won, so the hint
     leads here just before the candle goes in; the HUD shows its controls, its help line and its skip, and
     the hint gives the help line as the hero's remark. The
     arrow in the bottom left corner leads back at any time. Written by demo/art/make_lantern_cage.py.""",
              body)


# ---- pictures --------------------------------------------------------------------------------------------


def board(x, y):
    # The lantern seen close in the night: a dark sky, the lantern's dark frame and its cold glass, with the
    # brass posts the rings hang on.
    sky = mix((14, 18, 48, 255), (40, 34, 80, 255), y / 767.0)
    if 392 <= x <= 632 and 60 <= y <= 700:
        if x < 404 or x > 620 or y < 72 or y > 688:
            return FRAME
        if 506 <= x <= 518:
            return BRASS_DARK
        return mix(GLASS, (80, 96, 130, 255), abs(x - 512) / 110.0)
    if 470 <= x <= 554 and 20 <= y < 60:
        return FRAME
    if 482 <= x <= 542 and 700 < y <= 740:
        return FRAME
    return sky


def ring(latch_width, bars):
    def pixel(x, y):
        c = (RING_SIZE - 1) / 2.0
        dx, dy = x - c, y - c
        r = math.hypot(dx, dy)
        # The latch on the ring's top: a red-gold tab that points up when the ring is upright.
        if abs(dx) <= latch_width and 2 <= y <= 26:
            return (200, 60, 40, 255) if y < 14 else (230, 190, 90, 255)
        if 70 <= r <= 88:
            shade = 0.5 + 0.5 * math.cos(math.atan2(dy, dx) * 2.0)
            return mix(BRASS, BRASS_DARK, shade * 0.6) if not (r < 72 or r > 86) else BRASS_DARK
        # The cage's bars across the ring, in steps of the ring's turn.
        if r < 70:
            a = math.atan2(dy, dx)
            for k in range(bars):
                t = k * math.pi / bars
                if abs(dx * math.sin(t) - dy * math.cos(t)) < 3:
                    return BRASS_DARK
        return NONE
    return pixel


def door_open(x, y):
    # The cage's little door swung open: a brass frame with two bars, hanging off the side.
    if x < 6 or x > 93 or y < 6 or y > 133:
        return BRASS if (x < 10 or x > 89 or y < 10 or y > 129) else NONE
    if x < 10 or x > 89 or y < 10 or y > 129 or x in range(46, 54):
        return BRASS
    return NONE


def garden_cage(askew):
    def pixel(x, y):
        # The cage on the lantern in the garden (64x96, the lantern's size): brass bars round the glass,
        # tilted and bent when askew; upright with the little door open once put right.
        if askew:
            sx = x + (y - 48) * 0.35
            if 20 <= y <= 84 and (int(sx) % 16 in (0, 1)) and 4 <= sx <= 62:
                return BRASS
            if y in (22, 23, 50, 51) and 6 <= x <= 58:
                return BRASS_DARK
            return NONE
        if 20 <= y <= 84 and x in (8, 9, 54, 55):
            return BRASS
        if y in (20, 21, 84, 85) and 8 <= x <= 55:
            return BRASS
        # The door open to the right of the frame.
        if 56 <= x <= 63 and 30 <= y <= 74 and (x in (56, 63) or y in (30, 74)):
            return BRASS_DARK
        return NONE
    return pixel


def draw_pictures():
    write_png("cage_board.png", 1024, 768, board)
    write_png("cage_ring_top.png", RING_SIZE, RING_SIZE, ring(8, 2))
    write_png("cage_ring_middle.png", RING_SIZE, RING_SIZE, ring(10, 3))
    write_png("cage_ring_bottom.png", RING_SIZE, RING_SIZE, ring(8, 2))
    write_png("cage_door_open.png", 100, 140, door_open)
    write_png("lantern_cage_askew.png", 64, 96, garden_cage(True))
    write_png("lantern_cage_open.png", 64, 96, garden_cage(False))


if __name__ == "__main__":
    import sys

    write_cage()
    if "--maps" not in sys.argv:
        draw_pictures()
