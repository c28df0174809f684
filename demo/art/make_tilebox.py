#!/usr/bin/env python3
# Writes the keeper's tile box on the lit shed's shelf (demo/Game/maps/shed_tilebox.zullmap and the tiles'
# own map, shed_tilebox_tiles.zullmap), an optional hidden-object round beside the story, and draws its
# pictures: the box on the shelf open and closed, the full moon of the last pair and the cloud it hides
# behind, and the keeper's moon charm. The round is the Puzzles page's tile box (puzzles_match.hosted_board
# and tiles_map, on the page's shelf and tiles): a mahjong of 36 tiles in three layers, keys, candles, jars and
# moons going away in pairs, and the full moon's pair last, which finds the one thing on the round's list,
# so the board cleared ends the round. Run it again after changing the box; its output is committed.
import math

from make_art import write_png
from make_puzzles import fade_curtain, obj, write_map
import puzzles_match
from puzzles_kit import game_props, hint_remark
from puzzles_match import pic

SCOPE = 7164
SHED_NODE = "7000:1:1:0:0:0:0:0:0:0:8"
BOX_GAME = "%d:1:1:0:0:0:0:0:0:1:2" % SCOPE
TILES_MAP = "shed_tilebox_tiles.zullmap"
# The tile kinds of the shed's box: the page's keys, candles, moons and jars all go away in pairs, and the
# full moon, behind its cloud until its pair is the last, finds the keeper's charm.
KINDS = [("Keys", ["key"], None), ("Candles", ["candle"], None), ("Moons", ["moon"], None),
         ("Jars", ["jar"], None), ("FullMoon", ["fullmoon", "cloud"], "final")]
# The keeper's charm lies under the tiles, seen once they are cleared.
ITEMS = [("MoonCharm", "TILEBOX_ITEM_CHARM", puzzles_match.BOARD_AT[0], puzzles_match.BOARD_AT[1])]


def K(n):
    return "%d:1:1:0:0:0:0:0:0:1:%d" % (SCOPE, n)


def M(n):
    return "%d:1:1:0:0:0:0:0:0:0:%d" % (SCOPE, n)


def write_box():
    # The page's builders write the box's objects too.
    puzzles_match.obj = obj
    # The round waits for the box to be set going by its switcher in the shed, so that a round waiting for
    # its map is never the hint's way into the box.
    waits = obj("Conditions", "CHierarchyObject", K(12), [],
                obj("TheBoxIsOpened", "CIsActiveCondition", K(13), [("Target", BOX_GAME)]))
    # Cleared (or skipped): the way leads back into the shed, where the box stands closed and the hero
    # remarks on it.
    cleared = obj("OnFinished", "CHierarchyObject", K(252), [],
                  obj("BackToTheShed", "CSwitchAction", K(253), [("Target", M(10))]))
    game = obj("TileBoxGame", "CCheckConditionsMinigame", BOX_GAME,
               game_props({"help": "TILEBOX_HELP"}, [("Texture Name", pic("shelf")), ("All conditions must be true", 1)]),
               puzzles_match.hosted_board(K, "TileBox", "Shelf", ITEMS, pic, TILES_MAP,
                                          ("CMahjongShuffleButton", [("Recharge time", 2)]), "Conditions_BoxCleared",
                                          extras=False, conditions=waits) +
               hint_remark(obj, K, "TILEBOX_HELP") + cleared)
    scene = game
    scene += obj("Back", "CBackSwitcher", M(10),
                 [("Position", "24:680"), ("Width", 96), ("Height", 64), ("Texture Name", "arrow.png"),
                  ("Alpha Blend Mode", 1), ("Target", SHED_NODE), ("Cursor", "Nav Back"),
                  ("Cursor Context Text", "TILEBOX_BACK")])
    scene += fade_curtain(SCOPE, 60)
    body = obj("TileBox", "CHierarchyRoot", M(1), [],
               obj("TileBoxScene", "CScene2D", M(2), [("Scene Type", 0)], scene))
    write_map("shed_tilebox.zullmap", """The keeper's tile box on the lit shed's shelf, a hidden-object round beside the
     story whose board is a small mahjong instead of an item search: 36 tiles in three layers (keys, candles,
     moons and jars), their own map (shed_tilebox_tiles.zullmap) loaded under the round when it starts. The
     launch button opens the board; two free tiles alike (nothing on them, one side open) go away; the
     shuffle button deals the tiles left anew, and the board deals itself anew when no move is left. The full
     moon's pair hides behind a cloud until it is the last; taken, it finds the keeper's moon charm, the one
     thing on the round's list, and the round is done. The box is set going by its switcher in the shed on
     the way in, so the hint never leads here before; from then on the HUD shows its help line and its skip,
     and while the board is open the hint sparkles on a free pair. Cleared or skipped, the way leads back
     into the shed, where the box stands closed and the hero remarks on it. The arrow in the bottom left
     corner leads back at any time. Written by demo/art/make_tilebox.py.""", body)
    write_map(TILES_MAP, """The tiles of the keeper's tile box in the shed (shed_tilebox.zullmap), loaded under the
     box's hidden-object round when it starts: 36 tiles in three layers, keys, candles, moons and jars that go
     away in pairs, and the full moon's pair, behind its cloud until it is the last, which finds the round's
     one thing. Written by demo/art/make_tilebox.py.""", puzzles_match.tiles_map(obj, K, KINDS))


# ---- pictures --------------------------------------------------------------------------------------------

NONE = (0, 0, 0, 0)
BOX_W, BOX_H = 64, 38


def box(opened):
    def pixel(x, y):
        # The keeper's tile box on the shelf, a small walnut chest with a brass clasp: open, its lid stands up
        # behind and the top tiles show ivory inside; closed, the lid lies shut.
        lid_top = 2 if opened else 14
        if opened and y < 14:
            if 6 <= x <= 58 and y >= lid_top:
                return (70, 44, 26, 255) if x in (6, 58) or y == lid_top else (96, 62, 36, 255)
            return NONE
        if not (2 <= x <= 61 and 14 <= y <= 37):
            return NONE
        if x in (2, 61) or y in (14, 37):
            return (50, 32, 20, 255)
        if opened and y < 20 and 6 <= x <= 57:
            return (236, 226, 200, 255) if (x // 8) % 2 == 0 else (200, 186, 160, 255)
        if 29 <= x <= 34 and (20 if opened else 16) <= y <= 26:
            return (210, 170, 70, 255)
        grain = 0.9 + 0.1 * math.sin(x * 0.6 + y * 0.2)
        return (int(110 * grain), int(72 * grain), int(42 * grain), 255)
    return pixel


def draw_pictures():
    write_png("shed_tilebox.png", BOX_W, BOX_H, box(True))
    write_png("shed_tilebox_closed.png", BOX_W, BOX_H, box(False))
    for symbol in puzzles_match.STORY_SYMBOLS:
        write_png(pic(symbol), puzzles_match.TILE_W, puzzles_match.TILE_H, puzzles_match.tile_picture(symbol))
    for name, _, _, _ in ITEMS:
        write_png(pic(name.lower()), 40, 40, puzzles_match.item_picture(name.lower()))


if __name__ == "__main__":
    import sys

    write_box()
    if "--maps" not in sys.argv:
        draw_pictures()
