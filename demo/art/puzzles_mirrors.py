# The mirrors collection on the demo's "Puzzles" page (used by make_puzzles.py): its map
# (demo/Game/maps/puzzles_devices.zullmap), one board a game in its own holder, and the boards' pictures.
# The shooting range: nine tin cowboys in three rows behind a booth's window, four bullets, a lever a row
# that steps it sideways; a shot on a top-row cowboy also fells the two linked below it when they stand in
# the window, so three shots with the lower rows stepped between them clear the range.
# The mirror board: a 5 x 5 grid of tiles with two lamps on the left edge, each firing its beam to the
# right, two crystals of the lamps' colours, and two mirrors dragged (or clicked up and down) from tile to
# tile until each crystal glows. The colour bench: three pots of pigment, a bowl, two measures, a drain and
# a candle mould that wants five steps of violet; a click on a pot pours it into the bowl, a click on a
# measure fills it from the bowl, a click on the mould pours the small measure into it, a click on the
# drain empties the bowl. The cable board: a 3 x 3 board of sockets, each showing a symbol, and three coloured
# cables whose plugs start scattered; each cable wants its two plugs in the two sockets of its colour's
# symbols, carried there by a drag (or a click up and a click down, which swaps with a plug in the way).
#
# Adding a game: one entry in GAMES (its name and the text key of its name; the help line's key is the
# name's with "_HELP") and its board function in BOARDS.
import itertools
import math

import puzzles_kit
from puzzles_kit import back_to_the_page, game_props, hint_remark, square

NAME = "Devices"
TITLE = "PUZZLES_DEVICES"
INDEX = 12
KEYS = puzzles_kit.Keys(7078)
NODE = "7000:1:1:0:0:0:0:0:0:55:31"
MAP = "puzzles_devices.zullmap"

GAMES = puzzles_kit.games(KEYS, [
    ("Mirrors", "PUZZLE_MIRRORS"),
    ("Colours", "PUZZLE_COLOURS"),
    ("Range", "PUZZLE_RANGE"),
    ("Cables", "PUZZLE_CABLES"),
])

obj = panel = None  # the page script's builders, set by write_map


def pic(name):
    return "mir_%s.png" % name


def colour_text(c):
    return ":".join("%g" % v for v in c)


# ---- the mirror board ----------------------------------------------------------------------------------

TILE = 100
BOARD_X, BOARD_Y = 312, 164  # the middle of tile (0, 0)
BLUE, RED = (0.3, 0.55, 1.0, 1.0), (1.0, 0.25, 0.2, 1.0)
# The board: '.' a tile, 'e' / 'f' the blue / red lamp, 'x' / 'y' the blue / red crystal, mirrors by their
# open sides ("TL": top and left, so a beam from the left goes up; "BL": bottom and left, it goes down).
BOARD = ["..x..",
         "e....",
         "...M.",
         "f....",
         ".N..y"]
# The mirrors: their open sides and where they start and where they solve the board.
MIRRORS = {"M": ("BL", (3, 2), (4, 3)), "N": ("TL", (1, 4), (2, 1))}
DIRS = {"up": (0, -1), "down": (0, 1), "left": (-1, 0), "right": (1, 0)}
ENTRY = {"up": "B", "down": "T", "left": "R", "right": "L"}
OPPOSITE = {"up": "down", "down": "up", "left": "right", "right": "left"}


def cell_kind(x, y, mirrors):
    for name, cell in mirrors.items():
        if cell == (x, y):
            return name
    c = BOARD[y][x]
    return "." if c in MIRRORS else c


def trace(mirrors):
    """The crystals the lamps light with the mirrors at the given cells, as the game traces the beams: each
    beam from its lamp to the right, through tiles it has not crossed, turned by a mirror's first other
    open side (top, bottom, left, right) when it meets an open one, ended by anything else."""
    marked, lit = set(), set()
    for lamp, colour in (("e", "x"), ("f", "y")):
        y = next(r for r, row in enumerate(BOARD) if lamp in row)
        x, d, seen = BOARD[y].index(lamp), "right", set()
        while (x, y, d) not in seen:
            seen.add((x, y, d))
            nx, ny = x + DIRS[d][0], y + DIRS[d][1]
            if not (0 <= nx < 5 and 0 <= ny < 5):
                break
            kind = cell_kind(nx, ny, mirrors)
            x, y = nx, ny
            if kind in MIRRORS:
                sides = MIRRORS[kind][0]
                if ENTRY[d] not in sides:
                    break
                exits = [e for e, s in (("up", "T"), ("down", "B"), ("left", "L"), ("right", "R"))
                         if s in sides and e != OPPOSITE[d]]
                if not exits:
                    break
                d = exits[0]
                continue
            if kind != "." or (x, y) in marked:
                if kind == colour:
                    lit.add(kind)
                break
            marked.add((x, y))
    return lit


START = {name: start for name, (_, start, _) in MIRRORS.items()}
SOLUTION = {name: solved for name, (_, _, solved) in MIRRORS.items()}
FREE = [(x, y) for y in range(5) for x in range(5) if BOARD[y][x] in ".MN"]
# The board starts dark, the mirrors' proper tiles light both crystals, and a search over every placing of
# the two mirrors on the free tiles finds that placing among the few that do.
assert trace(START) == set()
assert trace(SOLUTION) == {"x", "y"}
SOLVING = [p for p in itertools.permutations(FREE, 2) if trace(dict(zip(MIRRORS, p))) == {"x", "y"}]
assert tuple(SOLUTION[n] for n in MIRRORS) in SOLVING


def tile_at(x, y):
    return BOARD_X + TILE * x, BOARD_Y + TILE * y


def mirrors_board(gi, game, k):
    boxes, pieces = "", ""
    ids = {}
    n = 20
    for name in MIRRORS:
        ids[name] = k(n)
        n += 1
    for y in range(5):
        for x in range(5):
            c = BOARD[y][x]
            px, py = tile_at(x, y)
            props = square(px, py, TILE) + [("Texture Name", pic("tile")), ("Alpha Blend Mode", 1),
                                           ("Board position X", x), ("Board position Y", y)]
            piece = k(n + 1)
            if c in MIRRORS:
                sides = MIRRORS[c][0]
                pieces += obj(c, "CMoveMirrorsMGMirror", ids[c],
                              square(px, py, 84) + [("Texture Name", pic("mirror_" + sides.lower())),
                                                    ("Alpha Blend Mode", 1),
                                                    ("Reflect top laser", int("T" in sides)),
                                                    ("Reflect bottom laser", int("B" in sides)),
                                                    ("Reflect left laser", int("L" in sides)),
                                                    ("Reflect right laser", int("R" in sides))])
                props.append(("Mirror in box", ids[c]))
            elif c in "ef":
                pieces += obj("Lamp_" + c, "CMoveMirrorsMGEmiter", piece,
                              square(px, py, 84) + [("Texture Name", pic("lamp_" + c)), ("Alpha Blend Mode", 1),
                                                    ("No Input", 1),
                                                    ("Emiter color", colour_text(BLUE if c == "e" else RED))])
                props.append(("Emiter in box", piece))
            elif c in "xy":
                pieces += obj("Crystal_" + c, "CMoveMirrorsMGTarget", piece,
                              square(px, py, 84) + [("Texture Name", pic("crystal_" + c)), ("Alpha Blend Mode", 1),
                                                    ("No Input", 1),
                                                    ("Proper color", colour_text(BLUE if c == "x" else RED))])
                props.append(("Target in box", piece))
            for name, (_, _, solved) in MIRRORS.items():
                if solved == (x, y):
                    props.append(("Proper mirror", ids[name]))
            boxes += obj("Box_%d_%d" % (x, y), "CMoveMirrorsMGBox", k(n), props)
            n += 2
    look = obj("LaserLook", "CPanel", k(90),
               [("Position", "-600:-600"), ("Width", TILE), ("Height", 16), ("Texture Name", pic("laser")),
                ("Alpha Blend Mode", 1), ("No Input", 1)])
    spark = obj("Spark", "CParticleEffect2D", k(91), [])
    return obj(game["name"], "CMoveMirrorsMinigame", game["game"],
               game_props(game, [("Texture Name", pic("board")), ("Board width", 5), ("Board height", 5),
                                 ("Box size", TILE), ("Laser", k(90)), ("Particle", k(91)),
                                 ("Laser margin edge", 46), ("Laser margin mirror", 20),
                                 ("Laser margin emiter", 30), ("Laser margin target", 20)]),
               obj("Boxes", "CGroup", k(10), [], boxes) + pieces + look + spark +
               hint_remark(obj, k, game["help"]) + back_to_the_page(obj, k, KEYS))


# ---- the colour bench ----------------------------------------------------------------------------------

PIGMENTS = {"Red": (0.85, 0.15, 0.15, 1), "Blue": (0.2, 0.3, 0.9, 1), "Yellow": (0.95, 0.85, 0.2, 1)}
MIXTURES = {"Red and Yellow": (0.95, 0.5, 0.15, 1), "Red and Blue": (0.55, 0.2, 0.65, 1),
            "Blue and Yellow": (0.3, 0.7, 0.3, 1)}
POTS = [("Red", (150, 200), "OnRedPigmentDroppedOnBowl"), ("Blue", (150, 360), "OnBluePigmentDroppedOnBowl"),
        ("Yellow", (150, 520), "OnYellowPigmentDroppedOnBowl")]
BOWL = (410, 360)
LARGE, SMALL = (640, 250), (640, 500)
MOULD = (870, 380)
DRAIN = (410, 600)
MEASURE_W, LARGE_H, SMALL_H = 90, 210, 150


def clickable(name, guid, k, n, x, y, w, h, texture, game, function, extra=()):
    call = obj("OnClick", "CHierarchyObject", k(n), [],
               obj("Call", "CCallFunctionAction", k(n + 1), [("Object", game["game"]), ("Function", function)]))
    return obj(name, "CPanel", guid,
               square(x, y, w, h) + [("Texture Name", texture), ("Alpha Blend Mode", 1)] + list(extra), call)


def colours_board(gi, game, k):
    body = ""
    for i, (name, (x, y), function) in enumerate(POTS):
        body += clickable("Pot" + name, k(10 + i), k, 100 + 2 * i, x, y, 120, 120, pic("pot_" + name.lower()),
                          game, function)
    body += panel("Bowl", k(20), BOWL[0] - 90, BOWL[1] - 60, 180, 120, pic("bowl"), [("No Input", 1)])
    for i in (1, 2):
        body += panel("BowlContent%d" % i, k(20 + i), BOWL[0] - 70, BOWL[1] - 50, 140, 50, pic("bowl_content"),
                      [("No Input", 1), ("Visible", 0)])
    body += clickable("Large", k(30), k, 110, LARGE[0], LARGE[1], MEASURE_W, LARGE_H, pic("measure_large"), game,
                      "OnBowlDroppedOnLargeMeasure")
    body += clickable("Small", k(31), k, 112, SMALL[0], SMALL[1], MEASURE_W, SMALL_H, pic("measure_small"), game,
                      "OnBowlDroppedOnSmallMeasure")
    for steps, centre, h, first in ((7, LARGE, LARGE_H, 40), (5, SMALL, SMALL_H, 50)):
        for level in range(1, steps + 1):
            body += panel("%s%d" % ("L" if steps == 7 else "S", level), k(first + level),
                          centre[0] - MEASURE_W // 2, centre[1] - h // 2, MEASURE_W, h,
                          pic("level_%d_%d" % (steps, level)), [("No Input", 1), ("Visible", 0)])
    body += clickable("Mould", k(60), k, 114, MOULD[0], MOULD[1], 130, 200, pic("mould"), game,
                      "OnSmallMeasureDroppedOnFormArea")
    body += panel("Candle", k(61), MOULD[0] - 40, MOULD[1] - 80, 80, 170, pic("candle"),
                  [("No Input", 1), ("Color", "0.55:0.2:0.65:1"), ("Visible", 0)])
    body += clickable("Drain", k(62), k, 116, DRAIN[0], DRAIN[1], 160, 70, pic("drain"), game,
                      "OnBowlDroppedOnOutflow")
    # The pour: an unseen spout for each giver, moved onto the taker while the pour's time runs.
    givers = ["Pigment Red", "Pigment Blue", "Pigment Yellow", "Bowl", "Measure7", "Measure5"]
    fields = []
    for i, giver in enumerate(givers):
        body += obj("Spout%d" % i, "CWidget", k(70 + i), [("Visible", 0), ("No Input", 1)])
        body += obj("Pour%d" % i, "CScenario", k(76 + i), [("Forced scenario time", 0.5), ("Force scenario time", 1)])
        fields += [(giver + " Parent", k(70 + i)), (giver + " Scenario", k(76 + i))]
    destinations = [("Bowl Dst", BOWL), ("Outflow Dst", DRAIN), ("Measure7 Dst", LARGE), ("Measure5 Dst", SMALL),
                    ("Candle1 Dst", MOULD)]
    for i, (field, (x, y)) in enumerate(destinations):
        body += obj("Dst%d" % i, "CWidget", k(84 + i), [("Position", "%d:%d" % (x, y)), ("No Input", 1)])
        fields.append((field, k(84 + i)))
    body += obj("Drops", "CParticleEffect2D", k(95), [])
    fields += [("Particle effect", k(95)), ("Bowl", k(20)), ("Bowl panel 1", k(21)), ("Bowl panel 2", k(22)),
               ("Fade Delay", 0.3)]
    fields += [("Large step %d panel" % level, k(40 + level)) for level in range(1, 8)]
    fields += [("Small step %d panel" % level, k(50 + level)) for level in range(1, 6)]
    fields += [(name, colour_text(c)) for name, c in list(PIGMENTS.items()) + list(MIXTURES.items())]
    # The one mould wants five steps of violet; the bench's other three forms stand filled.
    fields += [("Form1 proper color", colour_text(MIXTURES["Red and Blue"])), ("Form1 proper steps", 5),
               ("FormInCorrectState1", 1), ("FormInCorrectState2", 1), ("FormInCorrectState3", 1)]
    # The candle shows once the mould is filled.
    lit = obj("OnForm1FilledCorrectly", "CHierarchyObject", k(120), [],
              obj("ShowCandle", "CShowAction", k(121), [("Target", k(61))]))
    return obj(game["name"], "CMixColorsMinigame", game["game"],
               game_props(game, [("Texture Name", pic("bench"))] + fields),
               body + lit + hint_remark(obj, k, game["help"]) + back_to_the_page(obj, k, KEYS))


# ---- the shooting range -------------------------------------------------------------------------------

# The window from x 312 to 712; the rows' tops and the cowboys' places in their rows. The top row's three
# stand in the window together, each linked to the cowboys of the rows below that come into the window one
# a step: three shots on the top row, the lower rows stepped once between them, kill all nine.
WINDOW = (312, 110, 400, 560)
ROW_TOPS = [130, 320, 510]
COWBOY_W, COWBOY_H = 110, 140
TOP_PLACES = [330, 460, 590]
LOWER_PLACES = [330, 730, 1130]
STEP = 400


def range_board(gi, game, k):
    body = obj("Window", "CShootingArea", k(10),
               [("Position", "%d:%d" % WINDOW[:2]), ("Width", WINDOW[2]), ("Height", WINDOW[3]),
                ("Texture Name", pic("window")), ("Alpha Blend Mode", 1), ("Cursor", 4)])
    rows = []
    for r, top in enumerate(ROW_TOPS):
        cowboys = ""
        for c in range(3):
            n = 30 + 10 * r + c * 3
            props = [("Position", "%d:10" % (TOP_PLACES[c] if r == 0 else LOWER_PLACES[c])), ("Width", COWBOY_W),
                     ("Height", COWBOY_H), ("Texture Name", pic("cowboy_%d" % r)), ("Alpha Blend Mode", 1),
                     ("Cursor", 4)]
            if r == 0:
                props += [("Left cowboy", k(30 + 10 + c * 3)), ("Right cowboy", k(30 + 20 + c * 3))]
            hide = obj("OnCowboyKilled", "CHierarchyObject", k(n + 1), [],
                       obj("Fall", "CHideAction", k(n + 2), [("Target", k(n))]))
            cowboys += obj("Cowboy%d%s" % (r, "abc"[c]), "CCowboy", k(n), props, hide)
        body += obj("Row%d" % r, "CCowboyRow", k(20 + r),
                    [("Position", "0:%d" % top), ("Width", 2600), ("Height", 160), ("No Input", 1)], cowboys)
        rows.append(k(20 + r))
    # The wall round the window hides the cowboys waiting outside it.
    body += panel("WallLeft", k(70), 0, 100, WINDOW[0], 590, pic("wall"), [("No Input", 1)])
    body += panel("WallRight", k(71), WINDOW[0] + WINDOW[2], 100, 1024 - WINDOW[0] - WINDOW[2], 590, pic("wall"),
                  [("No Input", 1)])
    for r, (function, top) in enumerate(zip(["ScrollFirstRow", "ScrollSecondRow", "ScrollThirdRow"], ROW_TOPS)):
        body += puzzles_kit.command_button(obj, k, 80 + 3 * r, "Lever%d" % r, 180, top + 40, 80, 80, pic("lever"),
                                           game, function)
    bullets = []
    for b in range(4):
        body += panel("Bullet%d" % b, k(100 + b), 760 + 44 * b, 200, 36, 90, pic("bullet"), [("No Input", 1)])
        bullets.append(k(100 + b))
    body += panel("Counter", k(110), 800, 400, 120, 160, pic("count_9"), [("No Input", 1)])
    # Out of bullets with cowboys standing: a fresh round.
    again = obj("OnNoBulletsLeft", "CHierarchyObject", k(111), [],
                obj("Again", "CCallFunctionAction", k(112), [("Object", game["game"]),
                                                             ("Function", "ResetShootingArea")]))
    fields = [("First row reference", rows[0]), ("Second row reference", rows[1]), ("Third row reference", rows[2]),
              ("Shooting area reference", k(10)), ("Bullets Panels", "|".join(bullets)), ("Counter Panel", k(110)),
              ("Counter Textures", "|".join(pic("count_%d" % n) for n in range(10))), ("Scroll distance", STEP)]
    return obj(game["name"], "CShootingRangeMinigame", game["game"],
               game_props(game, [("Texture Name", pic("range"))] + fields),
               body + again + hint_remark(obj, k, game["help"]) + back_to_the_page(obj, k, KEYS))


# ---- the cable board ----------------------------------------------------------------------------------

# The board is the game's own rectangle: three columns and three rows of sockets of 140.
CABLE_BOARD = (212, 200, 420)
SOCKET = 140
# The cables' colours; cable i wants the sockets of symbols 2i and 2i + 1, drawn in its colour, and the
# last three symbols are nobody's.
CABLE_COLOURS = [(0.9, 0.3, 0.2, 1.0), (0.3, 0.8, 0.35, 1.0), (0.35, 0.55, 1.0, 1.0)]
SYMBOL_SHAPES = ["circle", "square", "triangle", "diamond", "cross", "ring", "star", "bar", "moon"]
SYMBOL_SIDE = 90
PLUG_SIDE = 44
# The symbol row stands right of the board: one window a cable, showing the symbols its two plugs are at,
# a stripe of the cable's colour beside it.
ROW_X, ROW_Y, ROW_STEP, ROW_SIDE = 800, 270, 140, 110


# The game draws both symbols of a cable's window at the same place, so the row shows each symbol in a look
# of its own ("Displayed Symbols"): the symbol at a third of its size in a ninth of the window that is its
# alone, so that the two plugs' symbols never hide each other. Row i of a window holds the two symbols of
# cable i side by side and one of the symbols that are nobody's: a cable put right shows its own two
# symbols in the row of its window.
def row_spot(i):
    return (i % 2, i // 2) if i < 6 else (2, i - 6)


assert len({row_spot(i) for i in range(len(SYMBOL_SHAPES))}) == len(SYMBOL_SHAPES), "two symbols share a spot"


def symbol_colour(i):
    return CABLE_COLOURS[i // 2] if i < 6 else (0.75, 0.72, 0.68, 1.0)


def cables_board(gi, game, k):
    x, y, side = CABLE_BOARD
    # The wall and the socket board behind everything the game makes at its first load.
    body = panel("Backdrop", k(10), -x, -y, 1024, 768, pic("cable_wall"), [("No Input", 1)])
    # The plug every plug is copied from, kept off the screen.
    body += obj("Plug", "CCableConnector", k(11),
                square(-600, -600, PLUG_SIDE) + [("Texture Name", pic("plug")), ("Alpha Blend Mode", 1),
                                                 ("No Input", 1)])
    links = ""
    for i, colour in enumerate(CABLE_COLOURS):
        links += obj("Cable%d" % i, "CCableLink", k(20 + i),
                     [("Cable Color", colour_text(colour)), ("Symbol 1", 2 * i), ("Symbol 2", 2 * i + 1)])
    body += obj("Links", "CHierarchyObject", k(19), [], links)
    markers = []
    for i in range(len(CABLE_COLOURS)):
        body += obj("RowMarker%d" % i, "CWidget", k(30 + i),
                    [("Position", "%d:%d" % (ROW_X - x, ROW_Y + ROW_STEP * i - y)), ("No Input", 1)])
        markers.append(k(30 + i))
    fields = [("Horizontal Count", 3), ("Vertical Count", 3), ("Images Width", SYMBOL_SIDE),
              ("Images Height", SYMBOL_SIDE),
              ("Symbols Textures", "|".join(pic("symbol_" + shape) for shape in SYMBOL_SHAPES)),
              ("Displayed Symbols", "|".join(pic("row_symbol_" + shape) for shape in SYMBOL_SHAPES)),
              ("Reference Connector", k(11)), ("Cord texture", pic("cord")), ("Cord Width", 14),
              ("Symbols Position Markers", "|".join(markers))]
    return obj(game["name"], "CCablesMinigame", game["game"],
               game_props(game, fields, place=(x, y, side, side)),
               body + hint_remark(obj, k, game["help"]) + back_to_the_page(obj, k, KEYS))


BOARDS = [mirrors_board, colours_board, range_board, cables_board]


def write_map(obj_, key, label, panel_, write_map_file, fade_curtain, page_node):
    global obj, panel
    obj, panel = obj_, panel_
    puzzles_kit.write_collection_map(
        __import__(__name__), BOARDS, obj, write_map_file, fade_curtain, page_node,
        """The mirrors collection's games of the "Puzzles" page, one holder a game: the mirror board (two lamps
     firing their beams to the right over a 5 x 5 grid of tiles, two crystals of their colours, two mirrors
     carried from tile to tile by a drag or by a click up and a click down until both crystals glow) and the
     colour bench (a click on a pot pours it into the bowl, on a measure fills it from the bowl, on the
     mould pours the small measure into it, on the drain empties the bowl; five steps of violet cast the
     candle) and the shooting range (three rows of tin cowboys stepped past a booth's window by their levers,
     four bullets for nine cowboys; a shot on a top-row cowboy fells the two linked below it when they stand
     in the window; out of bullets, a fresh round) and the cable board (three coloured cables on a 3 x 3
     board of symbol sockets, each wanting its plugs in the two sockets of its colour's symbols). A game once finished (solved or skipped), and the arrow in the bottom left corner at any
     time, lead back to the page. Written by demo/art/make_puzzles.py.""")


# ---- pictures ----------------------------------------------------------------------------------------

NONE = (0, 0, 0, 0)


def to8(c):
    return tuple(int(round(255 * v)) for v in c[:3])


def board_picture(x, y):
    # A dark workshop wall with a wooden frame round the grid of tiles.
    inside = 246 <= x <= 778 and 98 <= y <= 630
    frame = 236 <= x <= 788 and 88 <= y <= 640
    if inside:
        return (34, 30, 44, 255)
    if frame:
        grain = 0.85 + 0.15 * math.sin(x / 7.0 + y / 41.0)
        return (120 * grain, 80 * grain, 46 * grain, 255)
    g = ((x // 48 + y // 24) % 2) * 6
    return (44 + g, 40 + g, 52 + g, 255)


def tile_picture(x, y):
    edge = min(x, y, TILE - 1 - x, TILE - 1 - y)
    if edge < 3:
        return (20, 18, 28, 255)
    shade = 0.9 + 0.1 * ((x + y) % 9) / 9.0
    return (70 * shade, 66 * shade, 84 * shade, 255)


def mirror_picture(sides):
    def pixel(x, y):
        c = 41.5
        dx, dy = x - c, y - c
        if max(abs(dx), abs(dy)) > 40:
            return NONE
        # A silvered pane on the diagonal between the two open sides, a brass frame round the tile.
        if sides == "TL":
            d = abs(dx - dy)
        else:
            d = abs(dx + dy)
        if d < 6:
            glint = 200 + 55 * max(0.0, 1.0 - d / 6.0)
            return (glint, glint, min(255, glint + 20), 255)
        if max(abs(dx), abs(dy)) > 36:
            return (190, 150, 60, 255)
        return NONE
    return pixel


def lamp_picture(colour):
    def pixel(x, y):
        c = 41.5
        d = math.hypot(x - c, y - c)
        if d > 40:
            return NONE
        if d < 18:
            return to8(colour) + (255,)
        return (90, 84, 96, 255) if x < c + 20 else to8(colour) + (255,)
    return pixel


def crystal_picture(colour):
    def pixel(x, y):
        c = 41.5
        dx, dy = abs(x - c), abs(y - c)
        if dx + dy * 0.7 > 34:
            return NONE
        light = 0.6 + 0.4 * (1.0 - (dx + dy) / 40.0)
        return tuple(min(255, v * light + 40) for v in to8(colour)) + (255,)
    return pixel


def laser_picture(x, y):
    # A white beam, bright in its middle: the tracing tints it with the lamp's colour.
    a = max(0.0, 1.0 - abs(y - 7.5) / 8.0)
    return (255, 255, 255, int(255 * a))


def bench_picture(x, y):
    if y > 660:
        grain = 0.85 + 0.15 * math.sin(x / 9.0)
        return (110 * grain, 72 * grain, 40 * grain, 255)
    g = ((x // 64 + y // 32) % 2) * 5
    return (60 + g, 52 + g, 46 + g, 255)


def pot_picture(colour):
    def pixel(x, y):
        dx = abs(x - 59.5)
        if y < 20 or y > 112 or dx > 50 - max(0, 40 - y):
            return NONE
        if y < 34:
            return to8(colour) + (255,)
        return (150, 110, 80, 255) if dx < 46 else (100, 70, 50, 255)
    return pixel


def bowl_picture(x, y):
    dx, dy = (x - 89.5) / 88.0, (y - 20.0) / 96.0
    if dy < 0 or dx * dx + dy * dy > 1.0:
        return NONE
    return (200, 196, 186, 255) if dx * dx + dy * dy > 0.8 else (226, 222, 212, 255)


def bowl_content_picture(x, y):
    dx, dy = (x - 69.5) / 68.0, (y - 10.0) / 40.0
    if dy < 0 or dx * dx + dy * dy > 1.0:
        return NONE
    return (255, 255, 255, 255)


def measure_picture(steps, h):
    def pixel(x, y):
        if x < 8 or x > MEASURE_W - 9 or y < 6:
            return NONE
        if x < 12 or x > MEASURE_W - 13 or y > h - 6:
            return (200, 220, 230, 255)
        # The marks of the steps up the glass.
        step = (h - 12) / float(steps)
        if x < 26 and int((h - 6 - y) % step) == 0:
            return (200, 220, 230, 255)
        return (150, 180, 200, 60)
    return pixel


def level_picture(steps, level, h):
    def pixel(x, y):
        top = h - 6 - (h - 12) * level / float(steps)
        if x < 13 or x > MEASURE_W - 14 or y < top or y > h - 7:
            return NONE
        return (255, 255, 255, 255)
    return pixel


def mould_picture(x, y):
    if x < 20 or x > 109 or y < 10 or y > 190:
        return NONE
    inner = 40 <= x <= 89 and 20 <= y <= 185
    return (60, 58, 64, 255) if inner else (140, 136, 150, 255)


def candle_picture(x, y):
    if 36 <= x <= 43 and y < 16:
        return (40, 30, 20, 255)
    if x < 4 or x > 75 or y < 16:
        return NONE
    return (255, 255, 255, 255)


def drain_picture(x, y):
    dx, dy = (x - 79.5) / 78.0, (y - 34.5) / 33.0
    if dx * dx + dy * dy > 1.0:
        return NONE
    if int(x) % 14 < 4:
        return (20, 20, 24, 255)
    return (110, 110, 120, 255)


def range_picture(x, y):
    # Planks of a fairground booth under a striped awning.
    if y < 90:
        return (200, 40, 40, 255) if (x // 64) % 2 == 0 else (235, 225, 200, 255)
    grain = 0.85 + 0.15 * math.sin(y / 5.0 + (x // 120) * 1.7)
    return (130 * grain, 90 * grain, 55 * grain, 255)


def window_picture(x, y):
    # The dusky back of the booth seen through the window, with a thin frame.
    w, h = WINDOW[2], WINDOW[3]
    if min(x, y, w - 1 - x, h - 1 - y) < 4:
        return (70, 40, 20, 255)
    return (40 + 20 * y / h, 30 + 10 * y / h, 50, 255)


def wall_picture(x, y):
    grain = 0.8 + 0.2 * math.sin(y / 4.0 + (x // 90) * 2.3)
    return (110 * grain, 74 * grain, 44 * grain, 255)


def cowboy_picture(hat):
    def pixel(x, y):
        cx = COWBOY_W / 2.0
        # A painted tin cowboy: hat, head, body, on a post.
        if 14 <= y < 34 and abs(x - cx) < 40 - (0 if y > 26 else 22):
            return hat + (255,)
        if 34 <= y < 64 and math.hypot(x - cx, y - 49) < 16:
            return (235, 190, 150, 255)
        if 64 <= y < 118 and abs(x - cx) < 30:
            return (60, 90, 160, 255) if abs(x - cx) > 6 else (200, 200, 210, 255)
        if y >= 118 and abs(x - cx) < 5:
            return (90, 60, 30, 255)
        return NONE
    return pixel


def lever_picture(x, y):
    d = math.hypot(x - 40, y - 40)
    if d < 36:
        return (180, 150, 60, 255) if d > 30 or abs(x - y) < 8 else (90, 70, 40, 255)
    return NONE


def bullet_picture(x, y):
    if 6 <= x <= 29 and 30 <= y <= 86:
        return (200, 160, 60, 255)
    if math.hypot(x - 17.5, y - 30) < 12 and y < 30:
        return (170, 170, 180, 255)
    return NONE


def count_picture(n):
    def pixel(x, y):
        if puzzles_kit.digit_on(n, x - 40, y - 48):
            return (250, 230, 180, 255)
        return (50, 30, 20, 255) if min(x, y, 119 - x, 159 - y) > 4 else (200, 160, 60, 255)
    return pixel


def cable_wall_picture(x, y):
    # A plank wall with a dark socket board framed in brass, its nine sockets drawn where the cells are, and
    # beside it the symbol row's windows, each with its cable's colour.
    bx, by, side = CABLE_BOARD
    for i, colour in enumerate(CABLE_COLOURS):
        cy = ROW_Y + ROW_STEP * i
        half = ROW_SIDE // 2
        if ROW_X - half - 8 <= x < ROW_X + half + 8 and cy - half - 8 <= y < cy + half + 8:
            if ROW_X - half <= x < ROW_X + half and cy - half <= y < cy + half:
                return (22, 22, 28, 255)
            return (180, 140, 60, 255)
        if ROW_X - half - 40 <= x < ROW_X - half - 16 and cy - half <= y < cy + half:
            return to8(colour) + (255,)
    if bx - 16 <= x < bx + side + 16 and by - 16 <= y < by + side + 16:
        if bx <= x < bx + side and by <= y < by + side:
            cx = bx + (int(x - bx) // SOCKET + 0.5) * SOCKET
            cy = by + (int(y - by) // SOCKET + 0.5) * SOCKET
            d = math.hypot(x - cx, y - cy)
            if 54 <= d < 62:
                return (150, 120, 60, 255)
            if d < 54:
                return (22, 22, 28, 255)
            return (40, 38, 46, 255)
        return (180, 140, 60, 255)
    grain = 0.8 + 0.2 * math.sin(y / 5.0 + (x // 110) * 2.1)
    return (96 * grain, 66 * grain, 42 * grain, 255)


def symbol_picture(shape, colour):
    def pixel(x, y):
        c = SYMBOL_SIDE / 2.0 - 0.5
        dx, dy = x - c, y - c
        r = math.hypot(dx, dy)
        inside = {
            "circle": r < 30,
            "square": max(abs(dx), abs(dy)) < 26,
            "triangle": dy < 24 and abs(dx) < (dy + 30) * 0.6,
            "diamond": abs(dx) + abs(dy) < 34,
            "cross": (abs(dx) < 9 or abs(dy) < 9) and max(abs(dx), abs(dy)) < 32,
            "ring": 18 < r < 32,
            "star": r < 14 + 18 * abs(math.cos(2.5 * math.atan2(dy, dx))),
            "bar": abs(dy) < 10 and abs(dx) < 34,
            "moon": r < 30 and math.hypot(dx - 14, dy - 6) > 24,
        }[shape]
        return to8(colour) + (255,) if inside else NONE
    return pixel


def row_symbol_picture(i, shape, colour):
    # The symbol at a third of its size, in its own ninth of the picture (row_spot).
    full = symbol_picture(shape, colour)
    column, row = row_spot(i)
    third = SYMBOL_SIDE // 3

    def pixel(x, y):
        if x // third != column or y // third != row:
            return NONE
        return full((x - column * third) * 3 + 1, (y - row * third) * 3 + 1)
    return pixel


def plug_picture(x, y):
    # A brass plug seen from the front: a ring round two pins.
    c = PLUG_SIDE / 2.0 - 0.5
    d = math.hypot(x - c, y - c)
    if d > 21:
        return NONE
    if abs(y - c) < 3 and 4 < abs(x - c) < 11:
        return (60, 50, 30, 255)
    return (220, 180, 80, 255) if d > 17 else (190, 150, 60, 255)


def cord_picture(x, y):
    # A white twisted cord, tinted by each cable's colour.
    edge = abs(y - 7.5) / 8.0
    twist = 0.8 + 0.2 * math.sin((x + y * 2) / 2.0)
    v = int(255 * twist)
    return (v, v, v, int(255 * max(0.0, 1.0 - edge * edge)))


def draw_pictures(write_png, mix):
    write_png(pic("board"), 1024, 768, board_picture)
    write_png(pic("tile"), TILE, TILE, tile_picture)
    for sides in ("tl", "bl"):
        write_png(pic("mirror_" + sides), 84, 84, mirror_picture(sides.upper()))
    write_png(pic("lamp_e"), 84, 84, lamp_picture(BLUE))
    write_png(pic("lamp_f"), 84, 84, lamp_picture(RED))
    write_png(pic("crystal_x"), 84, 84, crystal_picture(BLUE))
    write_png(pic("crystal_y"), 84, 84, crystal_picture(RED))
    write_png(pic("laser"), 64, 16, laser_picture)
    write_png(pic("bench"), 1024, 768, bench_picture)
    for name, colour in PIGMENTS.items():
        write_png(pic("pot_" + name.lower()), 120, 120, pot_picture(colour))
    write_png(pic("bowl"), 180, 120, bowl_picture)
    write_png(pic("bowl_content"), 140, 50, bowl_content_picture)
    write_png(pic("measure_large"), MEASURE_W, LARGE_H, measure_picture(7, LARGE_H))
    write_png(pic("measure_small"), MEASURE_W, SMALL_H, measure_picture(5, SMALL_H))
    for steps, h in ((7, LARGE_H), (5, SMALL_H)):
        for level in range(1, steps + 1):
            write_png(pic("level_%d_%d" % (steps, level)), MEASURE_W, h, level_picture(steps, level, h))
    write_png(pic("mould"), 130, 200, mould_picture)
    write_png(pic("candle"), 80, 170, candle_picture)
    write_png(pic("drain"), 160, 70, drain_picture)
    write_png(pic("range"), 1024, 768, range_picture)
    write_png(pic("window"), WINDOW[2], WINDOW[3], window_picture)
    write_png(pic("wall"), 312, 590, wall_picture)
    for r, hat in enumerate([(60, 40, 20), (20, 20, 20), (220, 210, 190)]):
        write_png(pic("cowboy_%d" % r), COWBOY_W, COWBOY_H, cowboy_picture(hat))
    write_png(pic("lever"), 80, 80, lever_picture)
    write_png(pic("bullet"), 36, 90, bullet_picture)
    for n in range(10):
        write_png(pic("count_%d" % n), 120, 160, count_picture(n))
    write_png(pic("cable_wall"), 1024, 768, cable_wall_picture)
    for i, shape in enumerate(SYMBOL_SHAPES):
        write_png(pic("symbol_" + shape), SYMBOL_SIDE, SYMBOL_SIDE, symbol_picture(shape, symbol_colour(i)))
        write_png(pic("row_symbol_" + shape), SYMBOL_SIDE, SYMBOL_SIDE, row_symbol_picture(i, shape, symbol_colour(i)))
    write_png(pic("plug"), PLUG_SIDE, PLUG_SIDE, plug_picture)
    write_png(pic("cord"), 64, 16, cord_picture)
