#!/usr/bin/env python3
# Writes the carved panel on the garden gate (demo/Game/maps/garden_gatepanel.zullmap), an optional puzzle
# beside the story, and draws its pictures: the little panel on the gate post muddled and put right, the
# gate's boards seen close round the panel, and the glow of the panel put right. The panel is the swap
# neighbours game of the Puzzles page: the lit lantern cut into nine tiles (the page's own tiles and frame,
# built by puzzles_tiles.swap_game), two tiles beside or above each other traded by a click on each or a drag
# of one onto the other. Run it again after changing the panel; its output is committed.
import math

from make_art import mix, write_png
import puzzles_kit
from make_puzzles import fade_curtain, obj, panel, write_map
import puzzles_tiles
from puzzles_tiles import SWAP_X, SWAP_Y, TILE

SCOPE = 7157
GARDEN_NODE = "7000:1:1:0:0:0:0:0:0:0:3"
PANEL_GAME = "%d:1:1:0:0:0:0:0:0:1:2" % SCOPE
# The glow over the board put right: how long it swells and fades before the way leads back to the garden.
GLOW_TIME = 1.6
GLOW_SIZE = 3 * TILE + 120


def K(n):
    return "%d:1:1:0:0:0:0:0:0:1:%d" % (SCOPE, n)


def M(n):
    return "%d:1:1:0:0:0:0:0:0:0:%d" % (SCOPE, n)


def glow_keys(n, colours):
    keys = ""
    for i, (t, c) in enumerate(colours):
        keys += obj("Key", "CKeyColor", K(n + i), [("Time Offset", t), ("Blend Mode", 1), ("Color", c)])
    return keys


def write_panel():
    game = {"name": "GatePanel", "game": PANEL_GAME, "help": "GATEPANEL_HELP"}
    glow_at = (SWAP_X + 3 * TILE // 2 - GLOW_SIZE // 2, SWAP_Y + 3 * TILE // 2 - GLOW_SIZE // 2)
    # Put right (or skipped): the panel glows for a moment, then the way leads back into the garden, where
    # the panel shows the lantern whole and the hero remarks on it.
    glow = obj("Glow", "CPanel", M(30),
               [("Visible", 0), ("Position", "%d:%d" % glow_at), ("Width", GLOW_SIZE), ("Height", GLOW_SIZE),
                ("Texture Name", "gatepanel_glow.png"), ("Alpha Blend Mode", 1), ("No Input", 1),
                ("Color", "1:1:1:0")])
    swell = obj("Swell", "CScenario", M(31), [],
                obj("GlowColor", "CTrack", M(32), [("Object", M(30)), ("Property", "Color")],
                    glow_keys(100, [(0, "1:1:1:0"), (GLOW_TIME / 2, "1:0.95:0.8:1"), (GLOW_TIME, "1:1:1:0")])))
    opened = obj("OnFinished", "CHierarchyObject", K(40), [],
                 obj("ShowTheGlow", "CShowAction", K(41), [("Target", M(30))]) +
                 obj("Glows", "CPlayAnimationAction", K(42), [("Target", M(31))]) +
                 obj("Then", "CDelayAction", K(43), [("Delay", GLOW_TIME)],
                     obj("Actions", "CHierarchyObject", K(44), [],
                         obj("BackToTheGarden", "CSwitchAction", K(45), [("Target", M(10))]))))
    events = obj("OnShowHint", "CHierarchyObject", K(50), [],
                 puzzles_kit.minigame_remark(obj, "Remark", K(51), "GATEPANEL_HELP", 4)) + opened
    board = puzzles_tiles.swap_game(obj, panel, K, game, "CSwapNeighboursMinigame", "CSwapNeighboursMGElement",
                                    "lantern", puzzles_tiles.SWAP_NEIGHBOURS, events)
    scene = obj("Gate", "CPanel", M(5), [("Width", 1024), ("Height", 768), ("Texture Name", "gatepanel_close.png"),
                                         ("No Input", 1)])
    scene += board + glow + swell
    scene += obj("Back", "CBackSwitcher", M(10),
                 [("Position", "24:680"), ("Width", 96), ("Height", 64), ("Texture Name", "arrow.png"),
                  ("Alpha Blend Mode", 1), ("Target", GARDEN_NODE), ("Cursor", "Nav Back"),
                  ("Cursor Context Text", "GATEPANEL_BACK")])
    scene += fade_curtain(SCOPE, 60)
    body = obj("GatePanel", "CHierarchyRoot", M(1), [],
               obj("GatePanelScene", "CScene2D", M(2), [("Scene Type", 0)], scene))
    write_map("garden_gatepanel.zullmap", """The carved panel on the garden gate, a puzzle beside the story: the gate's
     boards seen close round the panel, the lit lantern carved in nine tiles and muddled. A click on a tile and
     then on one beside or above it trades the two (a tile can also be dragged onto its neighbour). The panel
     is set going by its switcher in the garden on the way in, so the hint never leads here; from then on the
     HUD shows its help line and its skip, and the hint repeats the help line. Put right or skipped, the
     panel glows for a moment and the way leads back into the garden, where the panel shows the lantern
     whole and the hero remarks on it. The arrow in the bottom left corner leads back at any time. Written by
     demo/art/make_gatepanel.py.""", body)


# ---- pictures --------------------------------------------------------------------------------------------

NONE = (0, 0, 0, 0)
IRON = (52, 56, 60, 255)
# The muddled panel as the garden shows it: which ninth of the picture each cell shows.
MUDDLE = [4, 0, 2, 7, 5, 1, 8, 3, 6]
SMALL = 48


def gate_board(x, y):
    # The gate's grey, weathered boards running up and down, with a crossbar behind the panel.
    grain = 0.5 + 0.5 * math.sin(y * 0.05 + math.sin(x * 0.09) * 2.5)
    base = (96, 90, 80, 255)
    if x % 128 < 3:
        return (40, 36, 32, 255)
    return mix(base, (64, 60, 54, 255), grain * 0.6)


def close_up(x, y):
    # The gate close up: its boards and the carved rim the board is set in.
    x0, y0, size = SWAP_X - 40, SWAP_Y - 40, 3 * TILE + 80
    if x0 <= x < x0 + size and y0 <= y < y0 + size:
        edge = min(x - x0, y - y0, x0 + size - 1 - x, y0 + size - 1 - y)
        shade = 0.35 + 0.65 * edge / 16.0 if edge < 16 else 1.0
        return (int(110 * shade), int(76 * shade), int(46 * shade), 255)
    return gate_board(x, y)


def small_panel(cells):
    def pixel(x, y):
        # The little carved panel on the gate post, a walnut rim round the lantern's nine tiles, an iron
        # strap on its left holding it to the post.
        if x < 6:
            return IRON if 10 <= y <= 16 or 32 <= y <= 38 else NONE
        x -= 6
        edge = min(x, y, SMALL - 1 - x, SMALL - 1 - y)
        if edge < 4:
            return (70 + 8 * edge, 44 + 5 * edge, 26 + 2 * edge, 255)
        u, v = (x - 4) * 3 * TILE / (SMALL - 8.0), (y - 4) * 3 * TILE / (SMALL - 8.0)
        column, row = min(2, int(u // TILE)), min(2, int(v // TILE))
        shown = cells[row * 3 + column]
        su, sv = u - column * TILE + (shown % 3) * TILE, v - row * TILE + (shown // 3) * TILE
        colour = puzzles_tiles.lantern_picture(int(su), int(sv))
        if (u % TILE) < 5 or (v % TILE) < 5:
            return (10, 10, 20, 255)
        return colour
    return pixel


def glow(x, y):
    # A warm light swelling out of the panel, brightest at its middle and gone at the picture's edge.
    r = math.hypot(x - GLOW_SIZE / 2, y - GLOW_SIZE / 2) / (GLOW_SIZE / 2)
    if r >= 1.0:
        return NONE
    return (255, 220, 130, int(200 * (1.0 - r) ** 1.5))


def draw_pictures():
    write_png("gatepanel_close.png", 1024, 768, close_up)
    write_png("gate_panel.png", SMALL + 6, SMALL, small_panel(MUDDLE))
    write_png("gate_panel_lit.png", SMALL + 6, SMALL, small_panel(list(range(9))))
    write_png("gatepanel_glow.png", GLOW_SIZE, GLOW_SIZE, glow)


if __name__ == "__main__":
    import sys

    write_panel()
    if "--maps" not in sys.argv:
        draw_pictures()
