# The tiles collection on the demo's "Puzzles" page (used by make_puzzles.py): its map
# (demo/Game/maps/puzzles_tiles.zullmap), one board a game, each in its own holder that the page's switcher
# shows on the way in. The relief is the candle box's carved lid of the workbench told again on the
# minigame framework: the same pictures (relief_carving.png in its walnut frame, the golden glow of a chosen
# piece, all drawn by make_ho.py), so the two look alike. The two swap boards are pictures cut into nine
# tiles drawn here: the night sky over the pond (swap similar, whose tiles, all alike, trade places with any
# tile around them, the diagonal ones too) and the lit lantern (swap neighbours, tiles beside or above each
# other). Every board is authored solvable: the pieces and tiles are mixed by pair exchanges, and any
# arrangement is put right by exchanges of neighbours.
#
# The blocks game, which takes every pathpoint, block and rotator of the map it stands in, has a map of its
# own (puzzles_blocks.py), which its line on the page leads into.
#
# Adding a game: one entry in GAMES (its name and the text key of its name; the help line's key is the
# name's with "_HELP") and its board function in BOARDS.
import math
import types

import puzzles_blocks
import puzzles_kit
from make_art import mix
from puzzles_kit import back_to_the_page, game_props, hint_remark, square

NAME = "Tiles"
TITLE = "PUZZLES_TILES"
INDEX = 9
KEYS = puzzles_kit.Keys(7072)
NODE = "7000:1:1:0:0:0:0:0:0:55:22"
MAP = "puzzles_tiles.zullmap"

GAMES = puzzles_kit.games(KEYS, [
    ("Relief", "PUZZLE_RELIEF"),
    ("SwapSimilar", "PUZZLE_SWAP_SIMILAR"),
    ("SwapNeighbours", "PUZZLE_SWAP_NEIGHBOURS"),
    ("PlaceAndToggle", "PUZZLE_PLACE_AND_TOGGLE"),
    ("Portal", "PUZZLE_PORTAL"),
    ("JumpingBlocks", "PUZZLE_JUMPING_BLOCKS"),
    ("Statue", "PUZZLE_STATUE"),
    ("Separate", "PUZZLE_SEPARATE"),
    ("CatchPrey", "PUZZLE_CATCH_PREY"),
    ("Positions", "PUZZLE_POSITIONS"),
    ("Mosaic", "PUZZLE_MOSAIC"),
    ("BookCase", "PUZZLE_BOOKCASE"),
    ("Chapel", "PUZZLE_CHAPEL"),
    ("Jigsaw", "PUZZLE_JIGSAW"),
    ("Blocks", "PUZZLE_BLOCKS"),
])
# The games whose boards stand in maps of their own, with their writers.
OWN_MAPS = {"Blocks": puzzles_blocks}
for _game in GAMES:
    if _game["name"] in OWN_MAPS:
        _game["node"] = OWN_MAPS[_game["name"]].NODE
        _game["arrow"] = OWN_MAPS[_game["name"]].arrow(KEYS.game(GAMES.index(_game)))

obj = panel = None  # the page script's builders, set by write_map

# The carved lid's size (make_ho.py's RELIEF_W x RELIEF_H), centred on the screen in its 32-pixel frame.
RELIEF_W, RELIEF_H = 392, 294
RELIEF_X, RELIEF_Y = (1024 - RELIEF_W) // 2, (768 - RELIEF_H) // 2


# ---- the relief: the carved lid ----------------------------------------------------------------------

def relief_board(gi, game, k):
    frame = panel("LidFrame", k(10), RELIEF_X - 32, RELIEF_Y - 32, RELIEF_W + 64, RELIEF_H + 64, "relief_frame.png",
                  [("No Input", 1)])
    board = obj(game["name"], "CReliefMinigame", game["game"],
                game_props(game, [("Relief Image", "relief_carving.png"), ("Select Image", "relief_select.png"),
                                  ("Additive Select Image", 1), ("Horizontal Pieces", 4), ("Vertical Pieces", 3),
                                  ("Space", 2)],
                           place=(RELIEF_X, RELIEF_Y, RELIEF_W, RELIEF_H)),
                hint_remark(obj, k, game["help"]) + back_to_the_page(obj, k, KEYS))
    return frame + board


# ---- the swap boards: a picture cut into three by three tiles -----------------------------------------

TILE = 120
SWAP_X, SWAP_Y = (1024 - 3 * TILE) // 2, (768 - 3 * TILE) // 2 - 20


def tile_pic(picture, column, row):
    return "tiles_%s_%d%d.png" % (picture, column, row)


def swap_game(obj_, panel_, k, game, cls, tile_cls, picture, extra, events):
    """A swap board in the middle of the screen: its frame, and under the game its nine tiles, each showing
    its own part of the picture, then the game's events. The page and the garden gate's carved panel both
    build theirs here."""
    frame = panel_(game["name"] + "Frame", k(10), SWAP_X - 24, SWAP_Y - 24, 3 * TILE + 48, 3 * TILE + 48,
                   "tiles_swap_frame.png", [("No Input", 1)])
    tiles = ""
    for row in range(3):
        for column in range(3):
            tiles += obj_("Tile%d%d" % (column, row), tile_cls, k(20 + row * 3 + column),
                          puzzles_kit.square(TILE // 2 + column * TILE, TILE // 2 + row * TILE, TILE) +
                          [("Texture Name", tile_pic(picture, column, row)), ("Alpha Blend Mode", 1)])
    board = obj_(game["name"], cls, game["game"],
                 game_props(game, extra, place=(SWAP_X, SWAP_Y, 3 * TILE, 3 * TILE)), tiles + events)
    return frame + board


# The swap neighbours game's own fields, on the page and on the garden gate.
SWAP_NEIGHBOURS = [("Element Size", "%d:%d" % (TILE, TILE)), ("Move Speed", 400), ("Number of shuffle steps", 40)]


def swap_board(gi, game, k, cls, tile_cls, picture, extra):
    return swap_game(obj, panel, k, game, cls, tile_cls, picture, extra,
                     hint_remark(obj, k, game["help"]) + back_to_the_page(obj, k, KEYS))


def swap_similar_board(gi, game, k):
    return swap_board(gi, game, k, "CSwapSimilarMinigame", "CSwapSimilarMGElement", "sky",
                      [("Element Tile Size", "%d:%d" % (TILE, TILE)), ("Max Dist to Neighbour", 1.5),
                       ("Move Speed", 400), ("Shuffle steps", 40)])


def swap_neighbours_board(gi, game, k):
    return swap_board(gi, game, k, "CSwapNeighboursMinigame", "CSwapNeighboursMGElement", "lantern",
                      SWAP_NEIGHBOURS)


# ---- place and toggle: candles on the keeper's flagstones --------------------------------------------

FIELD = 80
PT_X, PT_Y = 112, 200
# The flagstones: four by four, the corner one broken away; the candle already burning beside it lights the
# first field. Solvable: (0, 1), (0, 2), (1, 1), (1, 0), (1, 2), (1, 3), (0, 3), (2, 0), (2, 1), (3, 1), (3, 2),
# (2, 2), (2, 3), (3, 3), (3, 0).
PT_HOLES = ["0:0"]
PT_START = ["0:1"]


def place_and_toggle_board(gi, game, k):
    tray = obj("Tray", "CPlaceAndToggleMinigameElContainer", k(20),
               [("Position", "%d:%d" % (4 * FIELD + 60, FIELD // 2)), ("Width", 5 * FIELD), ("Height", 3 * FIELD),
                ("Rows", 3), ("Columns", 5), ("No Input", 1)])
    return obj(game["name"], "CPlaceAndToggleMinigame", game["game"],
               game_props(game, [("Board Size", "4:4"), ("Field Size", "%d:%d" % (FIELD, FIELD)),
                                 ("Excluded Fields", "|".join(PT_HOLES)), ("Start Fields", "|".join(PT_START)),
                                 ("Active Field Texture", "pt_field_lit.png"),
                                 ("Inactive Field Texture", "pt_field_dark.png"), ("Element Texture", "pt_candle.png")],
                          place=(PT_X, PT_Y, 4 * FIELD, 4 * FIELD)),
               tray + hint_remark(obj, k, game["help"]) + back_to_the_page(obj, k, KEYS))


# ---- the portal: the night sky's tiles shifted along their rows and columns -------------------------

PORTAL_X, PORTAL_Y = SWAP_X, SWAP_Y + 10
PORTAL_SPACE = 2
# The solved sky mixed by these shifts (each line by one cell: +1 right or down, -1 left or up); the arrows
# undo them in the other order.
PORTAL_MIX = [("h", 0, 1), ("v", 1, -1), ("h", 2, -1), ("v", 2, 1)]


def portal_mixed():
    grid = [[row * 3 + column for column in range(3)] for row in range(3)]
    for kind, line, direction in PORTAL_MIX:
        cells = [(line, i) for i in range(3)] if kind == "h" else [(i, line) for i in range(3)]
        values = [grid[r][c] for r, c in cells]
        values = values[-1:] + values[:-1] if direction > 0 else values[1:] + values[:1]
        for (r, c), v in zip(cells, values):
            grid[r][c] = v
    return grid


def portal_arrow(name, n, k, game, x, y, direction, command):
    return obj(name, "CButton", k(n), [("Position", "%d:%d" % (x, y)), ("Width", 48), ("Height", 48),
                                       ("Texture Name (up)", "portal_arrow_%s.png" % direction), ("Alpha Blend Mode", 1),
                                       ("Plays mechanics sounds", 1)],
               obj("OnClick", "CHierarchyObject", k(n + 1), [],
                   obj("Send", "CSendValueAction", k(n + 2), [("Value", command), ("Target", game["game"])])))


def portal_board(gi, game, k):
    frame = panel(game["name"] + "Frame", k(10), PORTAL_X - 24, PORTAL_Y - 24, 3 * TILE + 48, 3 * TILE + 48,
                  "tiles_swap_frame.png", [("No Input", 1)])
    grid = portal_mixed()
    body = ""
    for row in range(3):
        for column in range(3):
            body += obj("Piece%d%d" % (column, row), "CPortalPiece", k(20 + row * 3 + column),
                        [("Position", "%d:%d" % (PORTAL_SPACE // 2 + column * TILE, PORTAL_SPACE // 2 + row * TILE)),
                         ("Width", TILE - PORTAL_SPACE), ("Height", TILE - PORTAL_SPACE), ("No Input", 1),
                         ("Grid X", column), ("Grid Y", row), ("Gfx Changes", 0),
                         ("Texture Name", tile_pic("sky", grid[row][column] % 3, grid[row][column] // 3))])
    n = 40
    for line in range(3):
        mid = line * TILE + TILE // 2 - 24
        for name, x, y, direction, command in (
                ("Row%dLeft" % line, -80, mid, "l", "h:%d:-1" % line),
                ("Row%dRight" % line, 3 * TILE + 32, mid, "r", "h:%d:1" % line),
                ("Column%dUp" % line, mid, -80, "u", "v:%d:-1" % line),
                ("Column%dDown" % line, mid, 3 * TILE + 32, "d", "v:%d:1" % line)):
            body += portal_arrow(name, n, k, game, x, y, direction, command)
            n += 3
    textures = "|".join(tile_pic("sky", i % 3, i // 3) for i in range(9))
    required = "|".join("%d:%d:%d" % (i % 3, i // 3, i) for i in range(9))
    board = obj(game["name"], "CPortalMinigame", game["game"],
                game_props(game, [("Pieces Textures", textures), ("Required Positions", required),
                                  ("Two sided pieces", 0), ("Horizontal Pieces", 3), ("Vertical Pieces", 3),
                                  ("Space", PORTAL_SPACE), ("Move Animation", 1), ("Auto Feedback", 0)],
                           place=(PORTAL_X, PORTAL_Y, 3 * TILE, 3 * TILE)),
                body + hint_remark(obj, k, game["help"]) + back_to_the_page(obj, k, KEYS))
    return frame + board


# ---- jumping blocks: fireflies and moths trading their perches ---------------------------------------

BLOCK, GAP = 100, 8
JB_X, JB_Y = (1024 - 7 * (BLOCK + GAP) + GAP) // 2, 330


def jumping_blocks_board(gi, game, k):
    """Three fireflies on the left perches, three moths on the right, the middle perch free: a press slides
    a neighbour onto the free perch or jumps one over a perch into it; solvable (the classic fifteen)."""
    blocks = ""
    for x in range(7):
        kind = 1 if x < 3 else 0 if x == 3 else 2
        props = [("Position", "%d:0" % (x * (BLOCK + GAP))), ("Width", BLOCK), ("Height", BLOCK),
                 ("Alpha Blend Mode", 1), ("Block type", kind), ("Board position X", x)]
        if kind:
            props.append(("Texture Name", "jb_firefly.png" if kind == 1 else "jb_moth.png"))
        else:
            props.append(("Visible", 0))
        blocks += obj("JumpingBlock%d" % x, "CJumpingBlock", k(20 + x), props)
    perches = panel("Perches", k(12), JB_X - 16, JB_Y - 16, 7 * (BLOCK + GAP) - GAP + 32, BLOCK + 32,
                    "jb_perches.png", [("No Input", 1)])
    board = obj("Blocks", "CJumpingBlocksBoard", k(11),
                [("Position", "%d:%d" % (JB_X, JB_Y)), ("Width", 7 * (BLOCK + GAP)), ("Height", BLOCK),
                 ("Board Size", "7:1"), ("Block Size", BLOCK), ("Padding", GAP),
                 ("First Group Fields", "0:0|1:0|2:0"), ("Second Group Fields", "4:0|5:0|6:0"),
                 ("Empty Field", "3:0"), ("First Group Texture", "jb_firefly.png"),
                 ("Second Group Texture", "jb_moth.png")], blocks)
    return obj(game["name"], "CJumpingBlocksMinigame", game["game"], game_props(game),
               perches + board + hint_remark(obj, k, game["help"]) + back_to_the_page(obj, k, KEYS))


# ---- the statue: the keeper's figurines in the niches of his shelf ------------------------------------

NICHE, NICHE_STEP = 120, 150
NICHE_Y = 384
FIGURES = ["owl", "cat", "lantern"]
# The niche each figurine starts in (the fourth niche starts empty); each belongs in the niche of its index.
FIGURE_START = [1, 2, 0]


def niche_x(i):
    return 512 - 3 * NICHE_STEP // 2 + i * NICHE_STEP


def statue_board(gi, game, k):
    shelf = panel("Shelf", k(10), niche_x(0) - NICHE // 2 - 30, NICHE_Y - NICHE // 2 - 30,
                  3 * NICHE_STEP + NICHE + 60, NICHE + 60, "statue_shelf.png", [("No Input", 1)])
    body = ""
    for i in range(4):
        props = puzzles_kit.square(niche_x(i), NICHE_Y, NICHE)
        if i < 3:
            starting = FIGURE_START.index(i)
            props += [("Required Object", k(30 + i)), ("Start Object", k(30 + starting))]
        body += obj("Niche%d" % i, "CStatueObjectSlot", k(20 + i), props)
    for i, name in enumerate(FIGURES):
        body += obj("Figure_" + name, "CStatueObject", k(30 + i),
                    [("Position", "%d:%d" % (niche_x(FIGURE_START[i]) - NICHE // 2, NICHE_Y - NICHE // 2)),
                     ("Width", NICHE), ("Height", NICHE), ("Texture Name", "statue_%s.png" % name),
                     ("Alpha Blend Mode", 1)])
    return shelf + obj(game["name"], "CStatueMinigame", game["game"], game_props(game),
                       body + hint_remark(obj, k, game["help"]) + back_to_the_page(obj, k, KEYS))


# ---- separate: water lilies drifting together on the pond ----------------------------------------------

POND_R, LILY = 220, 90  # LILY: the size of the lily pictures, drawn at each lily's own size
POND = (512, 384)
# The lilies' sizes, largest first: the current draws them all onto one spot, where each smaller one lies on
# the larger ones, so the clump shows a rim of every lily round the one on top.
LILIES = (120, 100, 80, 60)


def separate_board(gi, game, k):
    """Four lilies of four sizes clumped in the middle of the pond, drawn back together by the current;
    pulled apart, each opens its flower; all open finish."""
    cx, cy = POND
    area = obj("Pond", "CSeparateMGGameArea", k(20),
               [("Position", "%d:%d" % (cx, cy)), ("Width", 2 * POND_R), ("Height", 2 * POND_R),
                ("Pivot", "%d:%d" % (POND_R, POND_R)), ("Radius", POND_R), ("Texture Name", "sep_pond.png"),
                ("Alpha Blend Mode", 1), ("No Input", 1)])
    current = obj("Current", "CSeparateMGGroupingObject", k(21),
                  puzzles_kit.square(cx, cy, 20) + [("No Input", 1)])
    lilies = ""
    for i, size in enumerate(LILIES):
        lilies += obj("Lily%d" % i, "CSeparateMGFloatingObject", k(30 + i),
                      puzzles_kit.square(cx, cy, size) + [("Radius", size // 2), ("Separated Texture", "sep_open.png"),
                                                          ("Grouped Texture", "sep_closed.png")])
    return obj(game["name"], "CSeparateMinigame", game["game"],
               game_props(game, [("Floating Objects", "|".join(k(30 + i) for i in range(4))),
                                 ("Grouping Objects", k(21)), ("Area Object", k(20)), ("Float Speed", 10),
                                 ("User Drag Speed", 3000)]),
               area + current + lilies + hint_remark(obj, k, game["help"]) + back_to_the_page(obj, k, KEYS))


# ---- catch prey: the glowworm in the hedge ------------------------------------------------------------

HEX, HEX_SHIFT, HEX_GAP = 70, 35, 2
HEX_X, HEX_Y = (1024 - 7 * HEX - HEX_SHIFT) // 2, (768 - 7 * (HEX + HEX_GAP)) // 2
# The stones already in the hedge; the glowworm in the middle is caught by three more, set at (3, 4),
# (2, 2) and (2, 3) in that order (checked by a search of every answer the glowworm may give).
CP_STONES = [(3, 2), (1, 2), (0, 3), (3, 6), (2, 4), (6, 5), (4, 2), (5, 5), (1, 3), (4, 6), (6, 0), (4, 4), (2, 6),
             (4, 3)]


def catch_prey_board(gi, game, k):
    blocks = ""
    for y in range(7):
        for x in range(7):
            kind = 2 if (x, y) == (3, 3) else 1 if (x, y) in CP_STONES else 0
            texture = ["cp_bush.png", "cp_stone.png", "cp_glowworm.png"][kind]
            blocks += obj("Element_%d_%d" % (x, y), "CCatchPreyBlock", k(20 + y * 7 + x),
                          puzzles_kit.square(x * HEX + (HEX_SHIFT if y % 2 else 0) + HEX // 2,
                                             y * (HEX + HEX_GAP) + HEX // 2, HEX) +
                          [("Texture Name", texture), ("Alpha Blend Mode", 1), ("BoardPositionX", x),
                           ("BoardPositionY", y), ("BlockType", kind)])
    return obj(game["name"], "CCatchPreyMinigame", game["game"],
               game_props(game, [("Block size", "%d:%d" % (HEX, HEX)), ("Row Horizontal Shift", HEX_SHIFT),
                                 ("Row Vertical Shift", HEX_GAP), ("Board Width", 7), ("Board Height", 7),
                                 ("Normal Block Texture", "cp_bush.png"), ("Locked Block Texture", "cp_stone.png"),
                                 ("Runaway Block Texture", "cp_glowworm.png"), ("Blocks Locked At Start", 14)],
                          place=(HEX_X, HEX_Y, 7 * HEX + HEX_SHIFT, 7 * (HEX + HEX_GAP))),
               blocks + hint_remark(obj, k, game["help"], first=700) + back_to_the_page(obj, k, KEYS, first=702))


# ---- positions: the beads of the keeper's counting frame ---------------------------------------------

BEAD, BEAD_STEP = 64, 120
WIRE_Y = [300, 384, 468]
BEAD_X0 = 512 - 3 * BEAD_STEP // 2
# Each bead's start and its own place along its wire (marked on the frame under the wire); authored
# wrong, so that a look at the marks and a few drags put them right.
BEAD_START = [0, 3, 1]
BEAD_HOME = [2, 1, 3]
ABACUS_W, ABACUS_H = 3 * BEAD_STEP + 2 * 90, 3 * 84 + 2 * 60
ABACUS_X, ABACUS_Y = 512 - ABACUS_W // 2, WIRE_Y[1] - ABACUS_H // 2


def bead_x(slot):
    return BEAD_X0 + slot * BEAD_STEP


def positions_board(gi, game, k):
    """Three beads on the wires of a counting frame, each to be slid to the mark under its wire; the bell
    beside the frame asks for the check, which shows each bead right, near or wrong."""
    frame = panel("Abacus", k(10), ABACUS_X, ABACUS_Y, ABACUS_W, ABACUS_H, "pos_abacus.png", [("No Input", 1)])
    beads = ""
    for i, y in enumerate(WIRE_Y):
        slots = "|".join("%d:%d" % (bead_x(s), y) for s in range(4))
        beads += obj("Bead%d" % i, "CPositionsMinigameElement", k(30 + i),
                     puzzles_kit.square(bead_x(BEAD_START[i]), y, BEAD) +
                     [("Texture Name", "pos_bead.png"), ("Alpha Blend Mode", 1), ("Slots", slots),
                      ("Starting position", BEAD_START[i]), ("Final position", BEAD_HOME[i])])
    bell = obj("Bell", "CButton", k(40),
               [("Position", "%d:%d" % (ABACUS_X + ABACUS_W + 30, WIRE_Y[1] - 40)), ("Width", 80), ("Height", 80),
                ("Texture Name (up)", "pos_bell.png"), ("Alpha Blend Mode", 1), ("Plays mechanics sounds", 1)],
               obj("OnClick", "CHierarchyObject", k(41), [],
                   obj("Check", "CPositionMGCheckStateAction", k(42), [("Minigame", game["game"])])))
    return frame + obj(game["name"], "CPositionsMinigame", game["game"],
                       game_props(game, [("Randomize Starting Positions", 0), ("Randomize Solution", 0),
                                         ("Element textures", "|".join("pos_bead%s.png" % s for s in
                                                                       ("", "_right", "_near", "_wrong"))),
                                         ("Elements", "|".join(k(30 + i) for i in range(3)))]),
                       beads + bell + hint_remark(obj, k, game["help"]) + back_to_the_page(obj, k, KEYS))


# ---- the switchable mosaic: the lit lantern in the window of the keeper's door ------------------------

# A board of five by five cells whose middle three by three is the window; the rest of its cross shows the
# lines' other tiles small round it.
MOSAIC_CELLS, MOSAIC_FIRST, MOSAIC_WINDOW = 5, 1, 3
MOSAIC_BIG, MOSAIC_SMALL, MOSAIC_SPACE, MOSAIC_MARGIN = 110, 64, 4, 24
# The solved lantern mixed by these turns of whole lines (+1 right or down, -1 left or up); the drags undo
# them in the other order.
MOSAIC_MIX = [("h", 2, 1), ("v", 1, -1), ("h", 1, -1)]


def mosaic_along(cell):
    """A cell's place along one axis: the small cells, the margin, the big ones, the margin, the small ones."""
    first, count, space = MOSAIC_FIRST, MOSAIC_WINDOW, MOSAIC_SPACE
    at = (space + MOSAIC_SMALL) * min(cell, first)
    if cell >= first:
        at += -space + MOSAIC_MARGIN + (MOSAIC_BIG + space) * min(cell - first, count)
    if cell >= first + count:
        at += -space + MOSAIC_MARGIN + (space + MOSAIC_SMALL) * (cell - first - count)
    return at


def mosaic_in_window(column, row):
    window = range(MOSAIC_FIRST, MOSAIC_FIRST + MOSAIC_WINDOW)
    return column in window and row in window


def mosaic_shown(column, row):
    window = range(MOSAIC_FIRST, MOSAIC_FIRST + MOSAIC_WINDOW)
    return column in window or row in window


def mosaic_cell(column, row):
    x, y = mosaic_along(column), mosaic_along(row)
    window = range(MOSAIC_FIRST, MOSAIC_FIRST + MOSAIC_WINDOW)
    if not mosaic_in_window(column, row):
        if column in window:
            x += (MOSAIC_BIG - MOSAIC_SMALL) // 2
        if row in window:
            y += (MOSAIC_BIG - MOSAIC_SMALL) // 2
    return x, y


def mosaic_types():
    """The solved board (the window holds the lantern's nine tiles, each small cell the tile of the window's
    far side of its line, as if the line went round), then mixed by MOSAIC_MIX."""
    n, f, w = MOSAIC_CELLS, MOSAIC_FIRST, MOSAIC_WINDOW
    grid = {}
    for row in range(n):
        for column in range(n):
            if not mosaic_shown(column, row):
                continue
            c = column if f <= column < f + w else (f + w - 1 if column < f else f)
            r = row if f <= row < f + w else (f + w - 1 if row < f else f)
            grid[(column, row)] = (r - f) * 3 + (c - f)
    for kind, line, direction in MOSAIC_MIX:
        cells = [(i, line) for i in range(n)] if kind == "h" else [(line, i) for i in range(n)]
        values = [grid[cell] for cell in cells]
        values = values[-1:] + values[:-1] if direction > 0 else values[1:] + values[:1]
        for cell, value in zip(cells, values):
            grid[cell] = value
    return grid


def mosaic_board(gi, game, k):
    size = mosaic_along(MOSAIC_CELLS - 1) + MOSAIC_SPACE + MOSAIC_SMALL
    x0, y0 = (1024 - size) // 2, (768 - size) // 2
    w0 = mosaic_along(MOSAIC_FIRST)
    frame = panel("MosaicFrame", k(10), x0 + w0 - 24, y0 + w0 - 24, 3 * (MOSAIC_BIG + MOSAIC_SPACE) + 44,
                  3 * (MOSAIC_BIG + MOSAIC_SPACE) + 44, "tiles_swap_frame.png", [("No Input", 1)])
    pieces = ""
    n = 20
    for (column, row), kind in sorted(mosaic_types().items(), key=lambda item: (item[0][1], item[0][0])):
        big = mosaic_in_window(column, row)
        side = MOSAIC_BIG if big else MOSAIC_SMALL
        x, y = mosaic_cell(column, row)
        pieces += obj("MosaicPiece", "CMosaicMGPiece", k(n),
                      [("Position", "%d:%d" % (x, y)), ("Width", side), ("Height", side), ("No Input", 1),
                       ("Grid X", column), ("Grid Y", row), ("Type", kind), ("Gfx Changes", 0),
                       ("Texture Name", tile_pic("lantern", kind % 3, kind // 3))])
        n += 1
    textures = "|".join(tile_pic("lantern", i % 3, i // 3) for i in range(9))
    required = "|".join("%d:%d:%d" % (MOSAIC_FIRST + i % 3, MOSAIC_FIRST + i // 3, i) for i in range(9))
    board = obj(game["name"], "CSwitchableMosaicMinigame", game["game"],
                game_props(game, [("Size of big piece", "%d:%d" % (MOSAIC_BIG, MOSAIC_BIG)),
                                  ("Size of small piece", "%d:%d" % (MOSAIC_SMALL, MOSAIC_SMALL)),
                                  ("Piece Textures", textures), ("Required Positions", required), ("One Type", 0),
                                  ("Rows", MOSAIC_WINDOW), ("Columns", MOSAIC_WINDOW),
                                  ("Pieces in row", MOSAIC_CELLS), ("Pieces in column", MOSAIC_CELLS),
                                  ("First active cell", "%d:%d" % (MOSAIC_FIRST, MOSAIC_FIRST)),
                                  ("Space", MOSAIC_SPACE), ("Margin Top", MOSAIC_MARGIN),
                                  ("Margin Left", MOSAIC_MARGIN), ("Margin Bottom", MOSAIC_MARGIN),
                                  ("Margin Right", MOSAIC_MARGIN)],
                           place=(x0, y0, size, size)),
                pieces + hint_remark(obj, k, game["help"]) + back_to_the_page(obj, k, KEYS))
    return frame + board


# ---- the bookcase: the keeper's books back in the order of the rainbow -----------------------------------

BOOK_W, BOOK_H, BOOK_STEP, SHELF_STEP = 90, 150, 110, 190
BOOK_X, BOOK_Y = (1024 - 2 * BOOK_STEP - BOOK_W) // 2, (768 - SHELF_STEP - BOOK_H) // 2
# The books where they belong, shelf by shelf; None is the free place.
BOOKS = [["red", "orange", "green"], ["blue", None, "violet"]]
BOOK_COLOURS = {"red": (180, 40, 40), "orange": (220, 130, 40), "green": (60, 140, 60), "blue": (50, 80, 170),
                "violet": (120, 60, 150)}


def bookcase_board(gi, game, k):
    """Two shelves of three places, five books and one free place, scrambled by single moves when it first
    starts; a press on a book slides it towards the pressed side into the free place."""
    case = panel("Bookcase", k(10), BOOK_X - 30, BOOK_Y - 30, 2 * BOOK_STEP + BOOK_W + 60, SHELF_STEP + BOOK_H + 60,
                 "bookcase_case.png", [("No Input", 1)])
    books = ""
    for row, shelf in enumerate(BOOKS):
        for column, colour in enumerate(shelf):
            if colour:
                books += obj("Book_" + colour, "CMinigameObject", k(20 + row * 3 + column),
                             [("Position", "%d:%d" % (BOOK_X + column * BOOK_STEP, BOOK_Y + row * SHELF_STEP)),
                              ("Width", BOOK_W), ("Height", BOOK_H), ("Texture Name", "bookcase_%s.png" % colour),
                              ("Alpha Blend Mode", 1)])
    arrow = obj("Arrow", "CPanel", k(30), puzzles_kit.square(0, 0, 40) +
                [("Texture Name", "bookcase_arrow.png"), ("Alpha Blend Mode", 1), ("No Input", 1), ("Visible", 0)])
    pulse = obj("ArrowPulse", "CScenario", k(31), [],
                obj("Pulse", "CTrack", k(32), [("Object", k(30)), ("Property", "Scale")],
                    "".join(obj("Key%d" % (j + 1), "CKeyVec2", k(33 + j),
                                [("Time Offset", t), ("Blend Mode", 1), ("Position", v)])
                            for j, (t, v) in enumerate(((0, "1:1"), (0.25, "1.2:1.2"), (0.5, "1:1"))))))
    return case + obj(game["name"], "CBookCaseMinigame", game["game"],
                      game_props(game, [("Arrow scenario", k(31))]),
                      books + arrow + pulse + hint_remark(obj, k, game["help"]) + back_to_the_page(obj, k, KEYS))


# ---- the chapel: the four stone saints with their heads swapped ---------------------------------------------

SAINTS = ["sun", "moon", "star", "flame"]
SAINT_STEP, SAINT_W, SAINT_H, HEAD = 190, 120, 220, 90
SAINT_Y = 300


def saint_x(i):
    return 512 - 3 * SAINT_STEP // 2 + i * SAINT_STEP


def chapel_board(gi, game, k):
    """Four saints, each with its sign on its chest and a head that wears the same sign on its halo; the heads
    are swapped about when it first starts, and put back by clicks: one takes a head, the next puts it on
    another's place and takes that one."""
    body = ""
    for i, sign in enumerate(SAINTS):
        body += panel("Saint_" + sign, k(10 + i), saint_x(i) - SAINT_W // 2, SAINT_Y, SAINT_W, SAINT_H,
                      "chapel_saint_%s.png" % sign, [("No Input", 1)])
    heads = ""
    for i, sign in enumerate(SAINTS):
        heads += obj("Head_" + sign, "CMinigameObject", k(20 + i),
                     [("Position", "%d:%d" % (saint_x(i) - HEAD // 2, SAINT_Y - HEAD + 10)), ("Width", HEAD),
                      ("Height", HEAD), ("Texture Name", "chapel_head_%s.png" % sign), ("Alpha Blend Mode", 1)])
    return body + obj(game["name"], "CChapelMinigame", game["game"], game_props(game),
                      heads + hint_remark(obj, k, game["help"]) + back_to_the_page(obj, k, KEYS))


# ---- the jigsaw: the lighthouse at night in six pieces -------------------------------------------------

JIG = 120
JIG_COLUMNS, JIG_ROWS = 3, 2
JIG_X, JIG_Y = (1024 - JIG_COLUMNS * JIG) // 2, 150
# The home strip under the board along which the pieces lie at the start: its left end, its top and its
# length.
JIG_STRIP = (112, 590, 800)


def jig_pic(column, row):
    return "jigsaw_%d%d.png" % (column, row)


def jigsaw_board(gi, game, k):
    """Six pieces of the lighthouse at night, turned about and laid in a row under the board when it first
    starts: a piece is picked up by a click or a drag, each further click on it turns it a quarter, and a
    piece let go on its place the right way up snaps there and stays."""
    frame = panel("JigsawFrame", k(10), JIG_X - 24, JIG_Y - 24, JIG_COLUMNS * JIG + 48, JIG_ROWS * JIG + 48,
                  "jigsaw_board.png", [("No Input", 1)])
    pieces = ""
    for row in range(JIG_ROWS):
        for column in range(JIG_COLUMNS):
            pieces += obj("Piece%d%d" % (column, row), "CMinigameObject", k(20 + row * JIG_COLUMNS + column),
                          square(JIG // 2 + column * JIG, JIG // 2 + row * JIG, JIG) +
                          [("Texture Name", jig_pic(column, row)), ("Alpha Blend Mode", 1)])
    holder = obj("Pieces", "CWidget", k(12), [("Position", "%d:%d" % (JIG_X, JIG_Y)), ("Width", 0), ("Height", 0),
                                              ("No Input", 1)], pieces)
    strip = obj("HomeStrip", "CWidget", k(11), [("Position", "%d:%d" % JIG_STRIP[:2]), ("Width", JIG_STRIP[2]),
                                                ("Height", 0), ("No Input", 1)])
    # The held piece swells a little.
    hold = obj("HoldSwell", "CScenario", k(30), [],
               obj("Swell", "CTrack", k(31), [("Property", "Scale")],
                   "".join(obj("Key%d" % (j + 1), "CKeyVec2", k(32 + j),
                               [("Time Offset", t), ("Blend Mode", 1), ("Position", v)])
                           for j, (t, v) in enumerate(((0, "1:1"), (0.15, "1.06:1.06"))))))
    return frame + obj(game["name"], "CJigsawMinigame", game["game"],
                       game_props(game, [("Blocks", k(12)), ("Blocks home parent", k(11)),
                                         ("Hold block scenario", k(30)), ("Final position tolerance", 20)]),
                       strip + holder + hold + hint_remark(obj, k, game["help"]) + back_to_the_page(obj, k, KEYS))


# One board function a game, in the order of GAMES; None for a game whose board stands in its own map.
BOARDS = [relief_board, swap_similar_board, swap_neighbours_board, place_and_toggle_board, portal_board,
          jumping_blocks_board, statue_board, separate_board, catch_prey_board, positions_board, mosaic_board,
          bookcase_board, chapel_board, jigsaw_board, None]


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
        """The tiles collection of the "Puzzles" page, one board each, every one in its own holder, hidden
     until the page's switcher shows it and starts its game on the way in: the carved lid of the candle box
     (relief), its twelve squares mixed when it starts, put right by swapping two squares (a click on each, or
     a drag of one onto the other); the night sky (swap similar) and the lit lantern (swap neighbours), nine
     tiles each mixed on the first start, put right by exchanging a tile with one around it (the sky's
     diagonal ones too, the lantern's only beside or above), by a click on each or a drag; the keeper's
     flagstones (place and toggle), fifteen candles carried from the tray onto lit stones, each lighting or
     darkening the stones along its row and column, until a candle burns on every stone; the night sky
     again (portal), its rows and columns shifted by the arrows round it, the tile pushed over one edge coming
     back at the other; the fireflies and the moths (jumping blocks), each group to trade perches with
     the other by slides onto the free perch and jumps over one; the keeper's figurines (statue), the owl,
     the cat and the lantern carried between the niches of his shelf until each stands in its own; the
     water lilies (separate), drifting together on the pond until pulled apart, each opening its flower; the
     glowworm in the hedge (catch prey), fenced in by stones set one at a time while it crawls for the edge;
     the keeper's counting frame (positions), three beads slid along their wires to the marks under them,
     the bell beside it showing each bead right, near or wrong until all are right; the lit lantern again
     (switchable mosaic), its nine tiles big in the window and the rest of their rows and columns small
     round it, a row or a column of the window dragged along by a tile, the tile pushed out coming back
     at the other end; the keeper's books (bookcase), five on two shelves with one free place, slid back
     into the order of the rainbow; the four saints of the chapel (chapel), their heads swapped and put back
     by clicks, each head to the saint whose sign it wears; the lighthouse at night (jigsaw), six pieces
     turned about in a row under the board, each picked up by a click or a drag, turned a quarter by each
     further click, and laid on its place the right way up, where it stays. The lamp turntable (blocks)
     stands in a map of its own. A game once finished (solved or skipped), and the
     arrow in the bottom left
     corner at any time, lead back to the page. Written by demo/art/make_puzzles.py.""")


def sky_picture(x, y):
    """The night sky over the pond: a deep blue sky with a crescent moon and stars, the pond's ice below."""
    t = y / 359.0
    colour = (18 + 30 * t, 22 + 40 * t, 60 + 70 * t, 255)
    if y > 250:
        colour = (120 + 40 * ((x + y) % 23 == 0), 160, 200, 255)
        if (x // 30 + y // 30) % 2:
            colour = (100, 140, 185, 255)
    mx, my = x - 250, y - 90
    if mx * mx + my * my < 45 * 45 and (mx + 18) ** 2 + (my - 10) ** 2 > 40 * 40:
        colour = (250, 235, 170, 255)
    for sx, sy in ((40, 40), (120, 70), (180, 20), (320, 50), (90, 160), (200, 140), (330, 190), (30, 220)):
        if abs(x - sx) + abs(y - sy) < 5:
            colour = (255, 250, 220, 255)
    return colour


def lantern_picture(x, y):
    """The lit lantern at night: its warm light in rings around it, the iron cage and its ring on top."""
    cx, cy = x - 180, y - 190
    d = (cx * cx + cy * cy) ** 0.5
    glow = max(0.0, 1.0 - d / 200.0)
    colour = (20 + 200 * glow, 20 + 150 * glow, 50 + 40 * glow, 255)
    if abs(cx) < 60 and -90 < cy < 100:
        colour = (255, 220, 120, 255) if abs(cx) < 50 and -80 < cy < 90 else (40, 34, 30, 255)
        if abs(cx) < 14 and -30 < cy < 40:
            colour = (255, 250, 220, 255)
        if cx % 33 == 0 and abs(cx) < 50:
            colour = (40, 34, 30, 255)
    if -120 < cy <= -90 and abs(cx) < 80 - (cy + 120):
        colour = (40, 34, 30, 255)
    if -150 < cy <= -120 and 12 < abs((cx * cx + (cy + 135) ** 2) ** 0.5) < 20:
        colour = (40, 34, 30, 255)
    if 100 <= cy < 120 and abs(cx) < 75:
        colour = (40, 34, 30, 255)
    return colour


def frame_picture(x, y):
    # A dark walnut frame round the board, lighter at its inner edge.
    w, h = 3 * TILE + 48, 3 * TILE + 48
    edge = min(x, y, w - 1 - x, h - 1 - y)
    if edge >= 24:
        return (0, 0, 0, 0)
    return (70 + 3 * edge, 44 + 2 * edge, 26 + edge, 255)


def flagstone(lit):
    def px(x, y):
        edge = min(x, y, FIELD - 1 - x, FIELD - 1 - y)
        if edge < 3:
            return (30, 26, 24, 255)
        grain = ((x * 7 + y * 13) % 11) * 2
        if lit:
            warm = max(0.0, 1.0 - (((x - 40) ** 2 + (y - 40) ** 2) ** 0.5) / 60.0)
            return (150 + 90 * warm + grain, 110 + 70 * warm + grain, 60 + 20 * warm, 255)
        return (70 + grain, 72 + grain, 80 + grain, 255)
    return px


def candle(x, y):
    # A white candle with its flame, on a transparent ground.
    cx = x - 40
    if 30 <= y < 70 and abs(cx) < 11:
        return (240, 232, 210, 255) if abs(cx) < 9 else (180, 170, 150, 255)
    fy = y - 20
    if abs(cx) < 7 - abs(fy) * 0.4 and -12 < fy < 10:
        return (255, 200 + 4 * abs(cx), 90, 255) if fy > -4 else (255, 240, 160, 255)
    return (0, 0, 0, 0)


def portal_arrow_picture(direction):
    # A gold arrow head on a dark round plate, pointing the way its line moves.
    def px(x, y):
        cx, cy = x - 24, y - 24
        if cx * cx + cy * cy > 23 * 23:
            return (0, 0, 0, 0)
        along, across = {"l": (-cx, cy), "r": (cx, cy), "u": (-cy, cx), "d": (cy, cx)}[direction]
        if -10 < along < 12 and abs(across) < (12 - along) * 0.9:
            return (240, 200, 110, 255)
        return (40, 32, 30, 230)
    return px


def jb_creature(kind):
    # A firefly (a warm glowing body) or a moth (pale wings), on a transparent ground.
    def px(x, y):
        cx, cy = x - 50, y - 50
        if kind == "firefly":
            d = (cx * cx + cy * cy) ** 0.5
            if abs(cx) < 9 and abs(cy) < 22:
                return (60, 50, 30, 255) if cy < 4 else (255, 235, 120, 255)
            if d < 40:
                return (255, 220, 90, int(150 * (1 - d / 40)))
            return (0, 0, 0, 0)
        if abs(cx) < 6 and abs(cy) < 26:
            return (90, 70, 60, 255)
        wing = ((abs(cx) - 24) / 22.0) ** 2 + ((cy + 4) / 26.0) ** 2
        if wing < 1:
            return (215, 205, 185, 255) if wing > 0.5 else (185, 170, 150, 255)
        return (0, 0, 0, 0)
    return px


def jb_perches(x, y):
    # A dark branch under the seven perches.
    w, h = 7 * (BLOCK + GAP) - GAP + 32, BLOCK + 32
    if h - 26 < y < h - 10:
        return (70, 48, 30, 255)
    edge = min(x, y, w - 1 - x, h - 1 - y)
    return (20, 24, 40, 160) if edge > 2 else (60, 50, 40, 220)


def statue_shelf(x, y):
    # Dark wood with four lit niches, each with its sign below: a moon for the owl, a paw for the cat, a
    # flame for the lantern, none for the spare.
    w, h = 3 * NICHE_STEP + NICHE + 60, NICHE + 60
    for i in range(4):
        cx = 30 + NICHE // 2 + i * NICHE_STEP
        if abs(x - cx) < NICHE // 2 + 4 and 26 <= y < 34 + NICHE:
            return (34, 28, 40, 255) if abs(x - cx) < NICHE // 2 else (120, 90, 50, 255)
        sx, sy = x - cx, y - (h - 12)
        gold = (240, 200, 110, 255)
        if i == 0 and sx * sx + sy * sy < 64 and (sx + 4) ** 2 + (sy - 1) ** 2 > 49:
            return gold
        if i == 1 and (sx * sx + (sy - 2) ** 2 < 16 or any((sx - px) ** 2 + (sy + 5) ** 2 < 5 for px in (-6, 0, 6))):
            return gold
        if i == 2 and abs(sx) < (6 - abs(sy + 1) * 0.6 if sy < 0 else 6 - sy) and -9 < sy < 6:
            return gold
    grain = ((x // 3 + y * 7) % 13) * 2
    return (90 + grain, 60 + grain // 2, 36, 255)


def statue_figure(name):
    def px(x, y):
        cx, cy = x - 60, y - 60
        if name == "owl":
            if (cx / 34.0) ** 2 + ((cy - 8) / 46.0) ** 2 < 1:
                if any((cx - ex) ** 2 + (cy + 18) ** 2 < 100 for ex in (-14, 14)):
                    return (250, 220, 120, 255)
                return (140, 110, 80, 255)
        elif name == "cat":
            if (cx / 30.0) ** 2 + ((cy - 18) / 36.0) ** 2 < 1 or (cx * cx + (cy + 26) ** 2 < 22 * 22):
                return (60, 60, 70, 255)
            if abs(abs(cx) - 14) < 8 and -54 < cy < -40 + (abs(cx) - 14):
                return (60, 60, 70, 255)
        else:
            if abs(cx) < 24 and -30 < cy < 44:
                return (255, 220, 120, 255) if abs(cx) < 18 and -24 < cy < 38 else (40, 34, 30, 255)
            if -44 < cy <= -30 and abs(cx) < 30 - (cy + 44):
                return (40, 34, 30, 255)
        return (0, 0, 0, 0)
    return px


def sep_pond(x, y):
    d = ((x - POND_R) ** 2 + (y - POND_R) ** 2) ** 0.5
    if d > POND_R:
        return (0, 0, 0, 0)
    if d > POND_R - 6:
        return (60, 70, 50, 255)
    ripple = 12 if int(d) % 37 < 2 else 0
    return (30 + ripple, 60 + ripple, 90 + ripple, 255)


def sep_lily(open_):
    def px(x, y):
        cx, cy = x - LILY // 2, y - LILY // 2
        d = (cx * cx + cy * cy) ** 0.5
        if d > LILY // 2 - 2:
            return (0, 0, 0, 0)
        angle = math.atan2(cy, cx)
        petal = abs(math.cos(angle * 3)) * (26 if open_ else 12)
        if d < petal + 6:
            return (250, 240, 200, 255) if d > 8 or not open_ else (250, 210, 80, 255)
        if abs(angle) <= 0.2:
            return (0, 0, 0, 0)
        # A darker rim, so that a lily lying on a larger one stands out from it.
        return (28, 78, 38, 255) if d > LILY // 2 - 6 else (50, 120, 60, 255)
    return px


def cp_hex(kind):
    # A round leafy bush, a grey stone, or the glowing worm on its bush.
    def px(x, y):
        cx, cy = x - HEX // 2, y - HEX // 2
        d = (cx * cx + cy * cy) ** 0.5
        if d > HEX // 2 - 2:
            return (0, 0, 0, 0)
        if kind == "stone":
            return (120 + (x * 3 + y) % 9, 120, 125, 255) if d < HEX // 2 - 5 else (70, 70, 75, 255)
        leaf = (40, 90 + (x * 5 + y * 3) % 30, 40, 255)
        if kind == "glowworm" and d < 16:
            return (255, 240, 140, 255) if d < 9 else (230, 200, 90, 255)
        return leaf
    return px


def pos_abacus(x, y):
    # A walnut frame with three brass wires; under each wire a small gold mark at its bead's place.
    edge = min(x, y, ABACUS_W - 1 - x, ABACUS_H - 1 - y)
    if edge < 18:
        return (80 + 3 * edge, 50 + 2 * edge, 28 + edge, 255)
    for i, wy in enumerate(WIRE_Y):
        ly = wy - ABACUS_Y
        if abs(y - ly) < 3:
            return (200, 170, 90, 255)
        mx = bead_x(BEAD_HOME[i]) - ABACUS_X
        if ly + 38 <= y < ly + 46 and abs(x - mx) < 12 - (y - ly - 38):
            return (250, 210, 110, 255)
    return (40, 30, 36, 235)


def pos_bead(state):
    # A round wooden bead with a hole for its wire; its ring shows the check: none, green, amber or red.
    ring = {"": None, "_right": (90, 220, 110), "_near": (240, 190, 70), "_wrong": (220, 70, 60)}[state]
    def px(x, y):
        cx, cy = x - BEAD // 2, y - BEAD // 2
        d = (cx * cx + cy * cy) ** 0.5
        if d > BEAD // 2 - 1:
            return (0, 0, 0, 0)
        if ring and d > BEAD // 2 - 7:
            return ring + (255,)
        if abs(cy) < 3 and abs(cx) < 5:
            return (30, 22, 20, 255)
        shade = max(0.0, 1.0 - ((cx + 10) ** 2 + (cy + 10) ** 2) ** 0.5 / 40.0)
        return (150 + int(70 * shade), 90 + int(50 * shade), 50 + int(30 * shade), 255)
    return px


def pos_bell(x, y):
    # A small brass hand bell.
    cx, cy = x - 40, y - 40
    if -34 < cy < -24 and abs(cx) < 5:
        return (90, 60, 40, 255)
    if -24 <= cy < 24 and abs(cx) < 12 + (cy + 24) * 0.45:
        return (230, 190, 90, 255) if cx < 4 else (190, 150, 60, 255)
    if 24 <= cy < 32 and abs(cx) < 6:
        return (160, 120, 50, 255)
    return (0, 0, 0, 0)


def bookcase_case(x, y):
    # Dark wood with two shelf boards under the books' places.
    w = 2 * BOOK_STEP + BOOK_W + 60
    for row in range(2):
        top = 30 + row * SHELF_STEP + BOOK_H
        if top <= y < top + 12 and 14 <= x < w - 14:
            return (150, 105, 60, 255)
    if 24 <= x < w - 24 and 24 <= y < 30 + SHELF_STEP + BOOK_H + 24:
        return (52, 36, 26, 255)
    grain = ((x // 3 + y * 5) % 11) * 3
    return (100 + grain, 66 + grain // 2, 40, 255)


def bookcase_book(colour):
    r, g, b = BOOK_COLOURS[colour]

    def px(x, y):
        # A spine with two gold bands and a rounded back.
        if x < 6 or x >= BOOK_W - 6 or y < 4 or y >= BOOK_H - 4:
            return (0, 0, 0, 0)
        shade = 1.0 - abs(x - BOOK_W / 2) / (BOOK_W * 0.9)
        if 24 <= y < 30 or BOOK_H - 34 <= y < BOOK_H - 28:
            return (235, 200, 100, 255)
        return (int(r * shade), int(g * shade), int(b * shade), 255)
    return px


def bookcase_arrow(x, y):
    # A golden arrow pointing right.
    cx, cy = x - 20, y - 20
    if -14 <= cx < 2 and abs(cy) <= 4:
        return (250, 215, 110, 240)
    if 2 <= cx <= 16 and abs(cy) <= 14 - cx + 2:
        return (250, 215, 110, 240)
    return (0, 0, 0, 0)


def saint_sign(sign, sx, sy):
    """Whether a point (relative to the sign's centre) lies on the sign: a sun, a crescent, a star, a flame."""
    d = math.hypot(sx, sy)
    if sign == "sun":
        return d < 9 or (d < 15 and int((math.atan2(sy, sx) + math.pi) * 8 / math.pi) % 2 == 0)
    if sign == "moon":
        return d < 13 and math.hypot(sx - 6, sy - 3) > 10
    if sign == "star":
        angle = math.atan2(sy, sx) + math.pi / 2
        return d < 6 + 8 * abs(math.cos(angle * 2.5))
    return abs(sx) < (7 - abs(sy + 2) * 0.5 if sy < -2 else 7 - (sy + 2) * 0.8) and -15 < sy < 8


def chapel_saint(sign):
    def px(x, y):
        # A grey stone body with folded robes and its sign in gold on the chest.
        cx = x - SAINT_W / 2
        half = 34 + y * 0.12
        if abs(cx) > half or y < 6:
            return (0, 0, 0, 0)
        if saint_sign(sign, cx, y - 50):
            return (235, 195, 90, 255)
        fold = 10 if int(cx + 200) % 22 < 2 else 0
        grey = 150 - fold + int(y * 0.1)
        return (grey, grey, grey + 6, 255)
    return px


def chapel_head(sign):
    def px(x, y):
        # A round stone face with closed eyes under a golden halo that wears the saint's sign.
        cx, cy = x - HEAD / 2, y - HEAD / 2
        d = math.hypot(cx, cy)
        if d < 26 and cy > -12:
            if abs(cy - 6) < 2 and 5 < abs(cx) < 13:
                return (70, 70, 75, 255)
            return (175, 172, 168, 255)
        if d < 44 and cy <= 0:
            if saint_sign(sign, cx, cy + 28):
                return (140, 90, 30, 255)
            return (240, 205, 110, 255) if d > 30 else (0, 0, 0, 0)
        return (0, 0, 0, 0)
    return px


def jigsaw_picture(x, y):
    """The lighthouse at night on its rock over the sea, its lamp lit and its beam swept to the right."""
    w, h = JIG_COLUMNS * JIG, JIG_ROWS * JIG
    t = y / float(h)
    colour = (14 + 26 * t, 18 + 34 * t, 52 + 60 * t)
    if (x * 7 + y * 13) % 97 == 0 and y < 150:
        colour = (230, 230, 200)
    # The beam: a pale wedge from the lamp to the right.
    lx, ly = w // 2, 62
    if x > lx and abs((y - ly) - (x - lx) * 0.18) < 6 + (x - lx) * 0.12:
        colour = mix(colour, (250, 236, 160), 0.6)
    sea = 178 + 4 * math.sin(x / 17.0)
    if y > sea:
        colour = (28, 52, 92) if (x // 24 + y // 7) % 5 else (70, 110, 150)
    # The rock and the tower: white with a red band, the lantern room lit at the top.
    if y > 160 and abs(x - w // 2) < 70 - (y - 160) * 0.2 and y < 205:
        colour = (70, 64, 58)
    half = 14 + (y - 60) * 0.08
    if 70 <= y <= 165 and abs(x - w // 2) < half:
        colour = (200, 40, 40) if 100 <= y < 118 or 140 <= y < 156 else (236, 232, 222)
    if 48 <= y < 70 and abs(x - w // 2) < 16:
        colour = (255, 226, 120)
    if 40 <= y < 48 and abs(x - w // 2) < 20:
        colour = (40, 40, 44)
    return tuple(int(c) for c in colour) + (255,)


def jigsaw_frame_picture(x, y):
    """The keeper's puzzle board: a dark wooden frame round a recessed tray marked with the pieces' places."""
    w, h = JIG_COLUMNS * JIG + 48, JIG_ROWS * JIG + 48
    if x < 24 or y < 24 or x >= w - 24 or y >= h - 24:
        grain = 0.85 + 0.15 * math.sin((x + 3 * y) / 5.0)
        return (int(96 * grain), int(62 * grain), int(34 * grain), 255)
    ix, iy = x - 24, y - 24
    if ix % JIG < 2 or iy % JIG < 2:
        return (52, 40, 30, 255)
    return (74, 58, 42, 255)


def draw_pictures(write_png, mix):
    puzzles_blocks.draw_pictures(write_png)
    write_png("pos_abacus.png", ABACUS_W, ABACUS_H, pos_abacus)
    for state in ("", "_right", "_near", "_wrong"):
        write_png("pos_bead%s.png" % state, BEAD, BEAD, pos_bead(state))
    write_png("pos_bell.png", 80, 80, pos_bell)
    # The relief's pictures are the workbench's, drawn by make_ho.py.
    write_png("bookcase_case.png", 2 * BOOK_STEP + BOOK_W + 60, SHELF_STEP + BOOK_H + 60, bookcase_case)
    for colour in BOOK_COLOURS:
        write_png("bookcase_%s.png" % colour, BOOK_W, BOOK_H, bookcase_book(colour))
    write_png("bookcase_arrow.png", 40, 40, bookcase_arrow)
    for sign in SAINTS:
        write_png("chapel_saint_%s.png" % sign, SAINT_W, SAINT_H, chapel_saint(sign))
        write_png("chapel_head_%s.png" % sign, HEAD, HEAD, chapel_head(sign))
    write_png("pt_field_dark.png", FIELD, FIELD, flagstone(False))
    write_png("pt_field_lit.png", FIELD, FIELD, flagstone(True))
    write_png("pt_candle.png", FIELD, FIELD, candle)
    for kind in ("bush", "stone", "glowworm"):
        write_png("cp_%s.png" % kind, HEX, HEX, cp_hex(kind))
    write_png("sep_pond.png", 2 * POND_R, 2 * POND_R, sep_pond)
    write_png("sep_open.png", LILY, LILY, sep_lily(True))
    write_png("sep_closed.png", LILY, LILY, sep_lily(False))
    write_png("statue_shelf.png", 3 * NICHE_STEP + NICHE + 60, NICHE + 60, statue_shelf)
    for name in FIGURES:
        write_png("statue_%s.png" % name, NICHE, NICHE, statue_figure(name))
    write_png("jb_firefly.png", BLOCK, BLOCK, jb_creature("firefly"))
    write_png("jb_moth.png", BLOCK, BLOCK, jb_creature("moth"))
    write_png("jb_perches.png", 7 * (BLOCK + GAP) - GAP + 32, BLOCK + 32, jb_perches)
    for direction in "lrud":
        write_png("portal_arrow_%s.png" % direction, 48, 48, portal_arrow_picture(direction))
    write_png("jigsaw_board.png", JIG_COLUMNS * JIG + 48, JIG_ROWS * JIG + 48, jigsaw_frame_picture)
    for row in range(JIG_ROWS):
        for column in range(JIG_COLUMNS):
            def piece(x, y, column=column, row=row):
                # A thin dark seam round each piece, so that its edges show on the board.
                if x < 2 or y < 2 or x >= JIG - 2 or y >= JIG - 2:
                    return (20, 16, 12, 255)
                return jigsaw_picture(column * JIG + x, row * JIG + y)
            write_png(jig_pic(column, row), JIG, JIG, piece)
    write_png("tiles_swap_frame.png", 3 * TILE + 48, 3 * TILE + 48, frame_picture)
    for name, picture in (("sky", sky_picture), ("lantern", lantern_picture)):
        for row in range(3):
            for column in range(3):
                def part(x, y, column=column, row=row):
                    # A thin dark seam round each tile, so that a tile out of place shows.
                    if x < 2 or y < 2 or x >= TILE - 2 or y >= TILE - 2:
                        return (10, 10, 20, 255)
                    return picture(column * TILE + x, row * TILE + y)
                write_png(tile_pic(name, column, row), TILE, TILE, part)
