# The blocks game of the tiles collection on the demo's "Puzzles" page (used by puzzles_tiles.py): the game
# takes every pathpoint, block and rotator of the whole map it stands in, so its board has a map of its own
# (demo/Game/maps/puzzles_blocks.zullmap) that holds nothing but the keeper's lamp turntable, its rails, its
# two lamps and the arrow back. A lamp is dragged along the rails; a click on the turntable turns it a
# quarter, carrying the lamp on it round and turning the lamp with it; the rail that the turntable faces is
# the only one a lamp may come on or go off by. Once both lamps stand on their marks, their glass facing as
# the marks show, the finished game leads back to the page through the puzzles' HUD's hidden switcher (the
# skip finishes it as well), as the arrow does at any time. The map's root and scene bear the collection's
# names, as the page's line of the game expects of its board.
#
# The board is authored solvable: the red lamp is dragged from the left rail onto the turntable, turned
# twice to the right rail (its glass then facing down) and dragged to the right rail's end; the empty
# turntable is turned three times to face the top rail, the green lamp is dragged onto it, turned three
# times to the left rail (its glass then facing left) and dragged one step along it.
import math

from puzzles_kit import after_a_moment, game_props, hint_remark, square

# The puzzles' HUD's hidden switcher back to the page (make_puzzles.py).
HUD_BACK_TO_THE_PAGE = "7057:1:1:0:0:0:0:0:0:0:70"

NODE = "7000:1:1:0:0:0:0:0:0:55:46"
MAP = "puzzles_blocks.zullmap"

# The turntable's middle, the distance of its four stops from it, and the step between two stops of a rail.
TURN_X, TURN_Y, TURN_R = 512, 400, 110
STEP = 110
TABLE = 300
LAMP = 80
# The pathpoints: the turntable's four stops, and the rails leading off three of them (left, top, right).
POINTS = {
    "Top": (TURN_X, TURN_Y - TURN_R), "Right": (TURN_X + TURN_R, TURN_Y), "Bottom": (TURN_X, TURN_Y + TURN_R),
    "Left": (TURN_X - TURN_R, TURN_Y),
    "LeftRail1": (TURN_X - TURN_R - STEP, TURN_Y), "LeftRail2": (TURN_X - TURN_R - 2 * STEP, TURN_Y),
    "TopRail1": (TURN_X, TURN_Y - TURN_R - STEP),
    "RightRail1": (TURN_X + TURN_R + STEP, TURN_Y), "RightRail2": (TURN_X + TURN_R + 2 * STEP, TURN_Y),
}
# Each rail from its end towards the turntable.
RAILS = [("LeftRail2", "LeftRail1"), ("LeftRail1", "Left"), ("TopRail1", "Top"), ("RightRail2", "RightRail1"),
         ("RightRail1", "Right")]
# The lamps: where each starts, where it belongs and the turn (degrees, clockwise) its glass must face there.
LAMPS = [("Red", "LeftRail2", "RightRail2", 180, (200, 50, 40)), ("Green", "TopRail1", "LeftRail1", 270, (50, 160, 70))]
POINT_KEYS = {name: 20 + i for i, name in enumerate(POINTS)}


def pic(name):
    return "blk_%s.png" % name


def arrow(k):
    """The key of the arrow back to the page, a button of the blocks' map."""
    return k(200)


def write_map(obj, collection, game, k, write_map_file):
    points = ""
    for name, (x, y) in POINTS.items():
        following = [k(POINT_KEYS[to]) for frm, to in RAILS if frm == name]
        props = [("Position", "%d:%d" % (x, y))] + ([("Next pathpoints", "|".join(following))] if following else [])
        points += obj(name, "CPathpoint", k(POINT_KEYS[name]), props)
    # The turntable faces the left rail at the start.
    table = obj("Turntable", "CBlocksRotator", k(40),
                square(TURN_X, TURN_Y, TABLE) +
                [("Pivot In Center", 1), ("Texture Name", pic("turntable")), ("Alpha Blend Mode", 1),
                 ("Rotator Angle", 270), ("Rotation", repr(3 * math.pi / 2)),
                 ("Top Connected Pathpoint", k(POINT_KEYS["Top"])),
                 ("Right Connected Pathpoint", k(POINT_KEYS["Right"])),
                 ("Bottom Connected Pathpoint", k(POINT_KEYS["Bottom"])),
                 ("Left Connected Pathpoint", k(POINT_KEYS["Left"]))])
    lamps = ""
    for i, (name, start, home, turn, _) in enumerate(LAMPS):
        x, y = POINTS[start]
        lamps += obj("Lamp" + name, "CBlock", k(50 + i),
                     square(x, y, LAMP) + [("Pivot In Center", 1), ("Texture Name", pic("lamp_" + name.lower())),
                                           ("Alpha Blend Mode", 1), ("Start pathpoint", k(POINT_KEYS[start])),
                                           ("Correct pathpoint", k(POINT_KEYS[home])), ("Correct rotation", turn)])
    # The way back is the HUD's hidden switcher, as for the other boards in maps of their own; finished,
    # the board stays a moment before the page comes back (the arrow put away meanwhile).
    switch = obj("BackToThePage", "CSwitchAction", k(253), [("Target", HUD_BACK_TO_THE_PAGE)])
    finished = obj("OnFinished", "CHierarchyObject", k(252), [], after_a_moment(obj, k, 254, arrow(k), switch))
    back = obj("Back", "CButton", arrow(k),
               [("Position", "24:680"), ("Width", 96), ("Height", 64), ("Texture Name (up)", "arrow.png"),
                ("Alpha Blend Mode", 1), ("Plays mechanics sounds", 1), ("Cursor", "Nav Back")],
               obj("OnClick_Back", "CSwitchAction", k(201), [("Target", HUD_BACK_TO_THE_PAGE)]))
    board = obj(game["name"], "CBlocksMinigame", game["game"],
                game_props(game, [("Texture Name", pic("floor")), ("Alpha Blend Mode", 1)]),
                points + table + lamps + hint_remark(obj, k, game["help"]) + finished + back)
    scene = obj(game["name"] + "Holder", "CWidget", game["holder"],
                [("Visible", 0), ("Width", 0), ("Height", 0), ("No Input", 1)], board)
    body = obj(collection.NAME + "Puzzles", "CHierarchyRoot", k(1000),
               [], obj(collection.NAME + "Scene", "CScene2D", k(1001), [("Scene Type", 0)], scene))
    write_map_file(MAP, """The blocks game of the tiles collection on the "Puzzles" page, in a map of its own
     because the game takes every pathpoint, block and rotator of its map: the keeper's lamp turntable on
     the lamp room's floor, with rails to the left, the top and the right, and two lamps, the red one on the
     left rail and the green one on the top rail. A lamp is dragged along the rails; a click on the turntable
     turns it a quarter to the right, carrying the lamp on it round and turning the lamp with it, and only the
     rail the turntable faces lets a lamp on or off it. The red lamp belongs at the right rail's end with its
     glass facing down, the green one a step along the left rail with its glass facing left, as their marks show;
     once both stand so, the finished game (solved or skipped) leads back to the page through the HUD's
     hidden switcher, as the arrow in the bottom left corner does at any time. Written by
     demo/art/make_puzzles.py.""", body)


# ---- pictures ----------------------------------------------------------------------------------------

NONE = (0, 0, 0, 0)
BRASS = (200, 160, 70)
RAIL = (150, 150, 158)


def on_rail(x, y):
    """Whether the floor's point lies on one of the rails leading off the turntable (two bars a rail)."""
    for frm, to in RAILS:
        (ax, ay), (bx, by) = POINTS[frm], POINTS[to]
        if ay == by and min(ax, bx) - 30 <= x <= max(ax, bx) and abs(abs(y - ay) - 14) < 3:
            return True
        if ax == bx and min(ay, by) - 30 <= y <= max(ay, by) and abs(abs(x - ax) - 14) < 3:
            return True
    return False


def mark_at(x, y):
    """The lamps' marks on their rails: a ring of the lamp's colour with an arrow the way its glass must
    face; None off every mark."""
    for _, _, home, turn, colour in LAMPS:
        hx, hy = POINTS[home]
        dx, dy = x - hx, y - hy
        r = math.hypot(dx, dy)
        if 44 <= r < 50:
            return colour
        # The arrow, drawn pointing up and turned clockwise by the mark's turn.
        a = math.radians(turn)
        ux = dx * math.cos(a) + dy * math.sin(a)
        uy = -dx * math.sin(a) + dy * math.cos(a)
        if r < 44 and uy < -20 and abs(ux) < (uy + 42) * 0.7:
            return colour
    return None


def floor_picture(x, y):
    # The lamp room's floor of dark planks, the rails, and the marks.
    if y < 84:
        return (40, 34, 30, 255)
    plank = (y // 64) % 2
    seam = y % 64 < 2 or (x + plank * 90) % 180 < 2
    grain = 0.9 + 0.1 * math.sin((x + y * 0.3) / 9.0)
    colour = (60, 44, 32) if seam else tuple(int(v * grain) for v in (104, 76, 52))
    mark = mark_at(x, y)
    if mark:
        colour = mark
    elif on_rail(x, y):
        colour = RAIL
    return colour + (255,)


def turntable_picture(x, y):
    # A brass disc with a cross of rails through it, so that its rails meet the floor's at each quarter.
    c = (TABLE - 1) / 2.0
    dx, dy = x - c, y - c
    r = math.hypot(dx, dy)
    if r > c:
        return NONE
    if r > c - 6:
        return (110, 84, 40, 255)
    if (abs(abs(dy) - 14) < 3 and abs(dx) < c - 6) or (abs(abs(dx) - 14) < 3 and abs(dy) < c - 6):
        return RAIL + (255,)
    shade = 0.8 + 0.2 * math.cos(r / 12.0)
    if r < 16:
        return (90, 70, 36, 255)
    return tuple(int(v * shade) for v in BRASS) + (255,)


def lamp_picture(colour):
    def px(x, y):
        # A lamp seen from above: a brass foot and, on its upper side, the coloured glass that must face the
        # way its mark shows.
        c = (LAMP - 1) / 2.0
        dx, dy = x - c, y - c
        r = math.hypot(dx, dy)
        if r > c:
            return NONE
        if dy < -4 and abs(dx) < 22 and dy > -c + 2:
            glow = 1.0 - 0.3 * (-dy / c)
            return tuple(min(255, int(v * glow + 40)) for v in colour) + (255,)
        if r > c - 4:
            return (90, 70, 36, 255)
        return tuple(int(v * (0.85 + 0.15 * math.cos(r / 6.0))) for v in BRASS) + (255,)
    return px


def draw_pictures(write_png):
    write_png(pic("floor"), 1024, 768, floor_picture)
    write_png(pic("turntable"), TABLE, TABLE, turntable_picture)
    for name, _, _, _, colour in LAMPS:
        write_png(pic("lamp_" + name.lower()), LAMP, LAMP, lamp_picture(colour))
