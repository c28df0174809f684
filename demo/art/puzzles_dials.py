# The dials collection on the demo's "Puzzles" page (used by make_puzzles.py): its map
# (demo/Game/maps/puzzles_dials.zullmap), one board a game, each in its own holder that the page's switcher
# shows on the way in, and the boards' pictures. Every board is authored solvable: its solution is found
# here when the map is written.
#
# Adding a game: one entry in GAMES (its name and the text key of its name; the help line's key is the
# name's with "_HELP") and its board function in BOARDS.
import itertools
import math

import puzzles_kit
from make_art import mix
from puzzles_kit import back_to_the_page, digit_on, game_props, hint_remark, square

NAME = "Dials"
TITLE = "PUZZLES_DIALS"
INDEX = 5
KEYS = puzzles_kit.Keys(7064)
NODE = "7000:1:1:0:0:0:0:0:0:55:15"
MAP = "puzzles_dials.zullmap"

GAMES = puzzles_kit.games(KEYS, [
    ("NumberAdder", "PUZZLE_NUMBER_ADDER"),
    ("DialSafe", "PUZZLE_DIAL_SAFE"),
    ("SafeLock", "PUZZLE_SAFE_LOCK"),
    ("Cipher", "PUZZLE_CIPHER"),
    ("Ladle", "PUZZLE_LADLE"),
    ("BasementSafe", "PUZZLE_BASEMENT_SAFE"),
])

obj = panel = None  # the page script's builders, set by write_map


def pic(name):
    return "dil_%s.png" % name


# ---- the number adder: the tide table --------------------------------------------------------------

# Three tiles with a number on each side; a click turns a tile a quarter to the right, which brings the
# number of its left side to the top ("rotation_state" 1 shows "Number right": the tile's picture carries
# that number on its left edge, so what the player reads on top is what the game adds). The numbers on top
# must add up to the target on the brass plate, a connector of the check solution game that holds them, which
# finishes once the plate reports its total reached (and whose skip turns the tiles to their solution).
ADDER_TILES = [("TileA", 312, (2, 7, 5, 1)), ("TileB", 512, (3, 9, 4, 6)), ("TileC", 712, (1, 8, 2, 5))]
ADDER_TARGET = 21


def adder_solution():
    """The states reached by the fewest clicks whose numbers on top add up to the target."""
    best = None
    for states in itertools.product(range(4), repeat=len(ADDER_TILES)):
        if sum(t[2][s] for t, s in zip(ADDER_TILES, states)) == ADDER_TARGET:
            cost = sum(states)
            if best is None or cost < best[0]:
                best = (cost, states)
    return best


def adder_board(gi, game, k):
    best = adder_solution()
    assert best and best[0] > 0, best
    body = ""
    for i, (name, x, (up, right, down, left)) in enumerate(ADDER_TILES):
        body += obj(name, "CAdderElement", k(20 + i),
                    square(x, 330, 160) + [("Texture Name", pic("tile_%d" % (i + 1))), ("Alpha Blend Mode", 1),
                                           ("Number up", up), ("Number right", right), ("Number down", down),
                                           ("Number left", left), ("Solution", best[1][i])])
    body += obj("Plate", "CAdderConnector", k(30),
                square(512, 560, 220, 110) + [("Texture Name", pic("plate")), ("Alpha Blend Mode", 1), ("No Input", 1),
                                              ("Solution number", ADDER_TARGET),
                                              ("Elements list", "|".join(k(20 + i) for i in range(len(ADDER_TILES))))])
    return obj(game["name"], "CCheckSolutionMinigame", game["game"],
               game_props(game, [("Texture Name", pic("table")), ("Connectors", k(30))]),
               body + hint_remark(obj, k, game["help"]) + back_to_the_page(obj, k, KEYS))


# ---- the dial safe lock: the captain's sea chest -----------------------------------------------------------

# A dial of ten digits on the chest's brass front, turned by dragging it round its middle: each turn that
# stops on a digit enters it on the next of five plates, "L" for a turn to the left (which raises the digit
# under the pointer) and "R" for one to the right. The slate under the plates gives the combination as five
# arrows over five digits; five right turns open the chest, a wrong one among them turns the dial back.
DIAL_COMBINATION = ["L4", "R9", "L2", "R6", "L1"]
DIAL_X, DIAL_Y, DIAL_SIZE = 512, 320, 300


def dial_turns():
    """The digits each turn of the combination covers from 0 (a turn that ends where it began covers ten)."""
    shown, turns = 0, []
    for symbol in DIAL_COMBINATION:
        digit = int(symbol[1])
        d = (digit - shown) % 10 if symbol[0] == "L" else (shown - digit) % 10
        turns.append(d or 10)
        shown = digit
    return turns


def dial_board(gi, game, k):
    assert all(0 < t < 10 for t in dial_turns()), dial_turns()
    fields = square(DIAL_X, DIAL_Y, DIAL_SIZE) + [("Texture Name", pic("dial")), ("Alpha Blend Mode", 1)]
    plates = ""
    for i, symbol in enumerate(DIAL_COMBINATION):
        fields += [("Label%d" % (i + 1), k(30 + i)), ("Solution%d" % (i + 1), symbol)]
        plates += obj("Entered%d" % (i + 1), "CLabel", k(30 + i),
                      [("Position", "%d:%d" % (DIAL_PLATE_X + 92 * i, DIAL_PLATE_Y)), ("Width", 80), ("Height", 44),
                       ("Color", "0.2:0.12:0.06:1"), ("No Input", 1), ("Font Name", "Button"), ("Horizontal Align", 2)])
    dial = obj("Dial", "CNewSafeLockMinigame", k(20), fields,
               obj("OnSequenceCompleted", "CHierarchyObject", k(21), [],
                   obj("Open", "CFinishMinigameAction", k(22), [("Target", game["game"])])) +
               obj("OnWrongSequenceCompleted", "CHierarchyObject", k(23), [],
                   obj("TryAgain", "CCallFunctionAction", k(24), [("Object", k(20)), ("Function", "Reset")])))
    return obj(game["name"], "CBaseMinigame", game["game"],
               game_props(game, [("Texture Name", pic("chest"))]),
               dial + plates + hint_remark(obj, k, game["help"]) + back_to_the_page(obj, k, KEYS))


DIAL_PLATE_X, DIAL_PLATE_Y = 292, 520


# ---- the safe lock: the harbour master's safe ------------------------------------------------------------

# A dial of ten positions held with the button and turned round its middle, one way at a time: the first
# turn to the right, then to the left, and so on; letting go enters the digit under the pointer on the next
# plate. The chalk on the safe's door gives the five digits; a wrong one spoils the try, and the small
# lever beside the dial starts a new one.
SAFE_DIGITS = [6, 2, 7, 4, 1]


def safe_turns():
    """The positions each turn covers, right (positive) first and then alternating; position p shows 10 - p."""
    position, turns = 0, []
    for i, digit in enumerate(SAFE_DIGITS):
        target = (10 - digit) % 10
        if i % 2 == 0:
            d = (target - position) % 10
        else:
            d = -((position - target) % 10)
        turns.append(d)
        position = target
    return turns


def safe_board(gi, game, k):
    assert all(t != 0 for t in safe_turns()), safe_turns()
    fields = square(DIAL_X, DIAL_Y, DIAL_SIZE) + [("Texture Name", pic("safe_dial")), ("Alpha Blend Mode", 1),
                                                  ("FirstRotation", 1)]
    plates = ""
    for i, digit in enumerate(SAFE_DIGITS):
        fields += [("Label%d" % (i + 1), k(30 + i)), ("Solution%d" % (i + 1), digit)]
        plates += obj("Entered%d" % (i + 1), "CLabel", k(30 + i),
                      [("Position", "%d:%d" % (DIAL_PLATE_X + 92 * i, DIAL_PLATE_Y)), ("Width", 80), ("Height", 44),
                       ("Color", "0.9:0.9:0.85:1"), ("No Input", 1), ("Font Name", "Button"), ("Horizontal Align", 2)])
    dial = obj("Dial", "CSafeLock", k(20), fields,
               obj("OnSequenceCompleted", "CHierarchyObject", k(21), [],
                   obj("Open", "CFinishMinigameAction", k(22), [("Target", game["game"])])))
    lever = obj("Lever", "CButton", k(40),
                square(760, DIAL_Y, 72, 120) + [("Texture Name (up)", pic("safe_lever")), ("Alpha Blend Mode", 1),
                                                ("Plays mechanics sounds", 1)],
                obj("OnClick", "CHierarchyObject", k(41), [],
                    obj("StartAgain", "CCallFunctionAction", k(42), [("Object", k(20)), ("Function", "Reset")])))
    return obj(game["name"], "CBaseMinigame", game["game"],
               game_props(game, [("Texture Name", pic("safe"))]),
               dial + plates + lever + hint_remark(obj, k, game["help"]) + back_to_the_page(obj, k, KEYS))


# ---- the ciphers: the lighthouse's rune lock ---------------------------------------------------------------

# Four wheels of runes under the row of runes carved over them: two reels (a click above the middle rune
# slides the reel down, below it up), a strip that a click above or below its middle flings one rune on or
# back, and a drum that a click turns one face on. Each set to the rune carved over it, the lock opens.
RUNE = 96
CIPHER_Y = 430
CIPHER_REELS = [("ReelA", 272, 0, 3), ("ReelB", 432, 5, 2)]  # name, x, start, solution (runes 0..7)
CIPHER_STRIP = ("Strip", 592, 0, 5)
CIPHER_DRUM = ("Drum", 752, [0, 2, 4, 6], 0, 3)  # name, x, faces (runes), start, solution (a face)


def cipher_clue():
    """The runes carved over the four wheels, left to right."""
    return [s for _, _, _, s in CIPHER_REELS] + [CIPHER_STRIP[3], CIPHER_DRUM[2][CIPHER_DRUM[4]]]


def cipher_board(gi, game, k):
    for _, _, start, solution in CIPHER_REELS + [CIPHER_STRIP]:
        assert start != solution
    assert CIPHER_DRUM[3] != CIPHER_DRUM[4]

    # Each reel and the drum keeps a hidden mark of whether it shows its rune, set by its own events (a rune
    # reached, or left by a click), for the hint's conditions to read; every wheel starts wrong.
    def mark(name, n):
        states = "".join(obj(state, "CActiveElementState", k(n + 1 + i), [("State Name", state)])
                         for i, state in enumerate(("Wrong", "Right")))
        return obj(name + "Mark", "CActiveElement", k(n), [("Visible", 0), ("No Input", 1), ("m_CurState", "Wrong")],
                   obj("States", "CHierarchyObject", k(n + 3), [], states))

    def marked(n):
        return (obj("OnCorrectSymbolSet", "CHierarchyObject", k(n + 4), [],
                    obj("Right", "CSetStateAction", k(n + 5), [("Target", k(n)), ("State", "Right")])) +
                obj("OnWrongSymbolSet", "CHierarchyObject", k(n + 6), [],
                    obj("Wrong", "CSetStateAction", k(n + 7), [("Target", k(n)), ("State", "Wrong")])))

    marks = {"ReelA": 300, "ReelB": 310, "Drum": 320}
    fields = ""
    for i, (name, x, start, solution) in enumerate(CIPHER_REELS):
        # Four runes high, the top three shown: the middle rune sits in the second quarter.
        props = square(x, CIPHER_Y + RUNE // 2, RUNE, 4 * RUNE) + [
            ("Alpha Blend Mode", 1), ("Symbol count", 8), ("Initial position", start),
            ("Solution position", solution), ("Switch time", 0.3)]
        props += [("Texture %d" % (n + 1), pic("rune_%d" % n)) for n in range(8)]
        fields += obj(name, "CCipherSlideField", k(20 + i), props, marked(marks[name]))
    name, x, start, valid = CIPHER_STRIP
    fields += obj(name, "CCipherSlideField2", k(24),
                  square(x, CIPHER_Y, RUNE, 3 * RUNE) + [
                      ("Alpha Blend Mode", 1), ("Symbol Textures", "|".join(pic("rune_%d" % n) for n in range(8))),
                      ("Initial Position", start), ("Valid Positions", valid)])
    name, x, faces, start, solution = CIPHER_DRUM
    props = square(x, CIPHER_Y, RUNE) + [("Alpha Blend Mode", 1), ("Symbol count", len(faces)),
                                         ("Initial position", start), ("Solution position", solution),
                                         ("Switch time", 0.4)]
    props += [("Texture %d" % n, pic("rune_%d" % r)) for n, r in enumerate(faces)]
    fields += obj(name, "CCipherRotateField", k(25), props, marked(marks["Drum"]))
    root = obj("Runes", "CCipherSlideRoot", k(10), [("Hint text", game["help"])],
               fields + obj("OnSolve", "CHierarchyObject", k(11), [],
                            obj("Open", "CFinishMinigameAction", k(12), [("Target", game["game"])])))
    body = "".join(mark(name, n) for name, n in marks.items())

    # The hint makes one good move with the wheels' own functions: the first reel that does not show its rune
    # slides a rune on (up), else the drum is set to its rune, else the strip, the last wheel wrong, is flung
    # to its rune. Listed last wheel first, so that a move that sets its mark at once (the drum's) cannot let
    # a later wheel's move run in the same press.
    def at(name, state, n):
        return obj("At", "CIsAEInStateCondition", k(n), [("Active Element", k(marks[name])), ("State name", state)])

    def move(name, field, function, n, right, wrong):
        conditions = "".join(at(w, "Right", n + 2 + i) for i, w in enumerate(right))
        conditions += "".join(at(w, "Wrong", n + 6 + i) for i, w in enumerate(wrong))
        return obj(name, "CCallFunctionAction", k(n),
                   [("Object", field), ("Function", function), ("All conditions must be true", 1)],
                   obj("Conditions", "CHierarchyObject", k(n + 1), [], conditions))

    hint = (move("FlingTheStrip", k(24), "Solve", 360, ["ReelA", "ReelB", "Drum"], []) +
            move("SetTheDrum", k(25), "Solve", 350, ["ReelA", "ReelB"], ["Drum"]) +
            move("SlideReelB", k(21), "SlideUp", 340, ["ReelA"], ["ReelB"]) +
            move("SlideReelA", k(20), "SlideUp", 330, [], ["ReelA"]))
    return obj(game["name"], "CBaseMinigame", game["game"],
               game_props(game, [("Texture Name", pic("runes"))]),
               root + body + obj("OnShowHint", "CHierarchyObject", k(250), [], hint) +
               back_to_the_page(obj, k, KEYS))


# ---- ladle tracing: the keeper's soup pot ------------------------------------------------------------------

# The ladle lies beside the pot; a click takes it up, and dragging it traces the sign the steam shows over
# the soup, blob by blob from its bright end; a blob out of turn, or leaving the sign, starts the sign again.
# Two signs, one after the other.
LADLE_SIGNS = {
    "Wave": [(352, 390), (422, 340), (492, 390), (562, 340), (632, 390)],
    "Hook": [(412, 260), (412, 340), (412, 420), (492, 460), (572, 420)],
}
BLOB = 110


def ladle_board(gi, game, k):
    signs = ""
    n = 30
    for si, (sign, points) in enumerate(LADLE_SIGNS.items()):
        for (ax, ay), (bx, by) in zip(points, points[1:]):
            assert math.hypot(bx - ax, by - ay) < BLOB * 0.9, "the blobs of a sign overlap"
        blobs = ""
        for order, (x, y) in enumerate(points):
            blobs += obj("%s%d" % (sign, order), "CGrogFocusObject", k(n + 1 + order),
                         square(x, y, BLOB) + [("Texture Name", pic("blob_first" if order == 0 else "blob")),
                                               ("Alpha Blend Mode", 1), ("Type", 1), ("Order number", order)])
        signs += obj(sign, "CWidget", k(n), [("Visible", 0), ("Width", 0), ("Height", 0), ("No Input", 1)], blobs)
        n += 16
    ladle = obj("TheLadle", "CGrogLadleObject", k(20),
                square(180, 560, 120) + [("Texture Name", pic("ladle")), ("Alpha Blend Mode", 1)])
    return obj(game["name"], "CGrogMinigame", game["game"],
               game_props(game, [("Texture Name", pic("pot")), ("Symbols parent", k(21)),
                                 ("Symbols to generate", len(LADLE_SIGNS)), ("Ladle", k(20)), ("Fade time", 0.4),
                                 ("Switch delay", 0.3)]),
               ladle + obj("Signs", "CWidget", k(21), [("Width", 0), ("Height", 0), ("No Input", 1)], signs) +
               hint_remark(obj, k, game["help"]) + back_to_the_page(obj, k, KEYS))


# ---- the basement safe: the wheel of twelve -----------------------------------------------------------------

# A wheel of the numbers 0 to 11 over three windows; the buttons turn it 2, 3, 4 or 7 numbers to the left or
# the right. Each turn slides the window being set and every later one by as much and fixes the one being
# set. The code is chalked on the slate in the corner, under the cellar's dust: the brush wipes it.
SAFE_LETTERS = 12
SAFE_MOVES = [3, -4, 7]  # right is positive
SAFE_WINDOWS_X = [392, 512, 632]
SAFE_WINDOWS_Y = 520
SAFE_TURNS = [2, 3, 4, 7]
SAFE_SLATE = (40, 100, 240, 110)


def basement_code():
    code = [0] * len(SAFE_MOVES)
    for i, move in enumerate(SAFE_MOVES):
        assert abs(move) in SAFE_TURNS
        for j in range(i, len(code)):
            code[j] = (code[j] + move) % SAFE_LETTERS
    return code


def basement_board(gi, game, k):
    code = basement_code()
    windows = ""
    for i, x in enumerate(SAFE_WINDOWS_X):
        props = square(x, SAFE_WINDOWS_Y + RUNE // 2, RUNE, 4 * RUNE) + [
            ("Alpha Blend Mode", 1), ("Symbol count", SAFE_LETTERS), ("Solution position", code[i]),
            ("Switch time", 0.3)]
        props += [("Texture %d" % (n + 1), pic("number_%d" % n)) for n in range(SAFE_LETTERS)]
        windows += obj("Window%d" % (i + 1), "CCipherSlideField", k(30 + i), props)
    buttons = ""
    for j, steps in enumerate(SAFE_TURNS):
        for side, x in (("Left", 150), ("Right", 874)):
            n = 40 + 4 * j + (0 if side == "Left" else 2)
            function = "Rotate%d%s" % (steps, side)
            buttons += obj(function, "CButton", k(n),
                           square(x, 300 + 100 * j, 96, 72) + [
                               ("Texture Name (up)", pic("turn_%s_%d" % (side.lower(), steps))),
                               ("Alpha Blend Mode", 1), ("Plays mechanics sounds", 1)],
                           obj("OnClick", "CHierarchyObject", k(n + 1), [],
                               obj("Call", "CCallFunctionAction", k(n + 70),
                                   [("Object", game["game"]), ("Function", function)])))
    sx, sy, sw, sh = SAFE_SLATE
    slate = panel("Slate", k(80), sx, sy, sw, sh, pic("slate"), [("No Input", 1)])
    dust = obj("Dust", "CDigitMask", k(81),
               [("Position", "%d:%d" % (sx, sy)), ("Width", sw), ("Height", sh), ("No Input", 1),
                ("Alpha Blend Mode", 1), ("Texture Name", pic("dust")), ("Rows count", 5), ("Columns count", 10),
                ("Anim time", 1.2)])
    brush = obj("Brush", "CButton", k(82),
                square(sx + sw + 60, sy + sh // 2, 80, 64) + [("Texture Name (up)", pic("brush")),
                                                               ("Alpha Blend Mode", 1), ("Plays mechanics sounds", 1)],
                obj("OnClick", "CHierarchyObject", k(83), [],
                    obj("Wipe", "CCallFunctionAction", k(84), [("Object", k(81)), ("Function", "StartAnimation")])))
    wheel = obj("Wheel", "CPanel", k(20),
                square(512, 190, 240) + [("Texture Name", pic("wheel")), ("Alpha Blend Mode", 1), ("No Input", 1)])
    return obj(game["name"], "CBasementSafeMinigame", game["game"],
               game_props(game, [("Texture Name", pic("cellar")), ("Wheel", k(20)), ("Cipher parent", k(21)),
                                 ("Letter count", SAFE_LETTERS), ("Wheel Speed", 240)]),
               wheel + obj("Windows", "CWidget", k(21), [("Width", 0), ("Height", 0), ("No Input", 1)], windows) +
               buttons + slate + dust + brush +
               obj("OnGoodCode", "CHierarchyObject", k(90), [],
                   obj("Open", "CFinishMinigameAction", k(91), [("Target", game["game"])])) +
               hint_remark(obj, k, game["help"]) + back_to_the_page(obj, k, KEYS))


BOARDS = [adder_board, dial_board, safe_board, cipher_board, ladle_board, basement_board]


def write_map(obj_, key, label, panel_, write_map_file, fade_curtain, page_node):
    global obj, panel
    obj, panel = obj_, panel_
    puzzles_kit.write_collection_map(
        __import__(__name__), BOARDS, obj, write_map_file, fade_curtain, page_node,
        """The dials collection of the "Puzzles" page, one board each, every one in its own holder, hidden
     until the page's switcher shows it and starts its game on the way in: the three tiles of the tide
     table turned until their numbers on top add up to the brass plate's (number adder); the captain's sea
     chest, whose dial is dragged left and right to the five digits on the slate (dial safe lock); the
     harbour master's safe, whose dial is held and turned right, left, right, left, right to the five chalked
     digits (safe lock); the lighthouse's rune lock of two reels, a strip and a drum, each set to the rune
     carved over it (ciphers); the keeper's soup pot, whose two signs in the steam are traced blob by blob
     with the ladle (ladle tracing); and the basement safe, whose wheel of twelve numbers is turned by its
     eight buttons until its three windows show the code under the slate's dust, wiped by the brush
     (basement safe and its digit mask). Every board is solvable from its start. A game once finished
     (solved or skipped), and the arrow in the bottom left corner at any time, lead back to the page.
     Written by demo/art/make_puzzles.py.""")


# ---- pictures ----------------------------------------------------------------------------------------

NONE = (0, 0, 0, 0)
RIM = (28, 20, 14, 255)


def table(x, y):
    # A chart table at night: deep blue paper with a fine grid (the help line reads light on dark).
    if x % 48 == 0 or y % 48 == 0:
        return (60, 90, 120, 255)
    return (24, 40, 64, 255)


def tile(numbers):
    up, right, down, left = numbers
    # What stands on top after k quarter turns to the right: up, then the left edge's number ("right"),
    # then the bottom's, then the right edge's.
    shown = [up, right, down, left]

    def pixel(x, y):
        if x < 4 or y < 4 or x >= 156 or y >= 156:
            return RIM
        px, py = x - 80, y - 80
        for turns, n in enumerate(shown):
            a = turns * math.pi / 2
            c, s = round(math.cos(a)), round(math.sin(a))
            # Where the point stands on screen after the turns to the right (y grows downwards).
            sx, sy = px * c - py * s, px * s + py * c
            if digit_on(n, int(sx) + 14, int(sy) + 70, w=28, h=44, t=6):
                return (40, 60, 100, 255)
        return (240, 236, 220, 255)
    return pixel


def plate(x, y):
    if x < 4 or y < 4 or x >= 216 or y >= 106:
        return RIM
    tens, ones = divmod(ADDER_TARGET, 10)
    if digit_on(tens, x - 64, y - 23) or digit_on(ones, x - 116, y - 23):
        return (60, 40, 20, 255)
    return (210, 170, 80, 255)


# The pointer over a dial (a small triangle pointing down at its top), the slate's arrows and digits.
def pointer_at(x, y, cx, top):
    return top - 26 <= y < top - 4 and abs(x - cx) * 2.2 < (y - (top - 26)) + 1


def arrow_on(left, x, y, w=40, h=28):
    # A plain arrow in a w x h box, pointing left or right.
    u = x if left else w - 1 - x
    if u < 0 or u >= w or y < 0 or y >= h:
        return False
    head = h // 2
    if u < head:
        return abs(y - h / 2) <= u
    return abs(y - h / 2) <= 4


def pointer_and_plates(x, y, pointer, face, rim):
    """The pointer over a dial's top and the five plates under it for what is entered, or None."""
    if pointer_at(x, y, DIAL_X, DIAL_Y - DIAL_SIZE // 2):
        return pointer
    for i in range(5):
        px = DIAL_PLATE_X + 92 * i
        if px <= x < px + 80 and DIAL_PLATE_Y <= y < DIAL_PLATE_Y + 44:
            return face if (px + 3 <= x < px + 77 and DIAL_PLATE_Y + 3 <= y < DIAL_PLATE_Y + 41) else rim
    return None


def chest(x, y):
    # The sea chest's oak front with a brass band, the five plates for the turns entered, and the slate with
    # the combination: an arrow over each digit.
    marked = pointer_and_plates(x, y, (220, 40, 30, 255), (200, 160, 70, 255), (120, 90, 40, 255))
    if marked:
        return marked
    if 292 <= x < 752 and 590 <= y < 700:
        i = (x - 292) // 92
        u = x - (292 + 92 * i)
        if i < 5:
            symbol = DIAL_COMBINATION[i]
            if arrow_on(symbol[0] == "L", u - 20, y - 598) or digit_on(int(symbol[1]), u - 20, y - 630, w=40, h=60, t=6):
                return (235, 235, 225, 255)
        return (44, 50, 48, 255) if 296 <= x < 748 and 594 <= y < 696 else (110, 80, 50, 255)
    if 150 <= y < 180 or 470 <= y < 500:
        return (170, 130, 60, 255)
    grain = ((x * 3 + y * 29) % 23) / 23.0
    plank = (y // 110) % 2
    return mix((96, 62, 34, 255), (116, 76, 42, 255), grain * 0.4 + 0.3 * plank)


def dial_face(light):
    # A dial of ten digits, digit k painted k tenths of a turn clockwise from the top (turned back by k
    # tenths it shows k under the pointer), ticks between, a knurled rim; light digits on dark steel or
    # dark ones on brass.
    ink, face, rim = ((235, 235, 225, 255), (40, 44, 52, 255), (90, 96, 104, 255)) if light else \
        ((60, 36, 18, 255), (200, 160, 70, 255), (140, 104, 44, 255))
    r0 = DIAL_SIZE / 2

    def pixel(x, y):
        dx, dy = x + 0.5 - r0, y + 0.5 - r0
        d = math.hypot(dx, dy)
        if d > r0 - 2:
            return NONE
        if d > r0 - 12:
            return rim if int(math.degrees(math.atan2(dy, dx)) * 2) % 6 < 3 else face
        angle = (math.degrees(math.atan2(dx, -dy)) + 360.0) % 360.0
        if d > 86 and d < 130:
            for n in range(10):
                a = math.radians(n * 36.0)
                gx, gy = r0 + 108 * math.sin(a), r0 - 108 * math.cos(a)
                if abs(x - gx) < 16 and abs(y - gy) < 22 and digit_on(n, int(x - gx + 12), int(y - gy + 18),
                                                                      w=24, h=36, t=5):
                    return ink
        if r0 - 28 < d < r0 - 14 and abs((angle + 18.0) % 36.0 - 18.0) < 1.4:
            return ink
        if d < 36:
            return mix(face, (255, 255, 255, 255) if light else (240, 210, 130, 255), 0.3 * (1 - d / 36.0))
        return face
    return pixel


def safe(x, y):
    # The harbour master's safe: a green steel door with rivets, the pointer over the dial, five plates for
    # the digits entered and the chalked digits under them.
    marked = pointer_and_plates(x, y, (240, 200, 60, 255), (30, 34, 36, 255), (150, 156, 150, 255))
    if marked:
        return marked
    if 600 <= y < 664 and 292 <= x < 752:
        i = (x - 292) // 92
        if i < 5 and digit_on(SAFE_DIGITS[i], x - (292 + 92 * i) - 20, y - 600, w=40, h=60, t=6):
            return (236, 236, 230, 255)
    for rx in (70, 954):
        for ry in range(70, 760, 120):
            if math.hypot(x - rx, y - ry) < 9:
                return (120, 136, 124, 255)
    if x < 40 or x >= 984 or y < 40 or y >= 728:
        return (34, 48, 40, 255)
    return mix((58, 84, 68, 255), (66, 94, 76, 255), 0.5 + 0.5 * math.sin(x * 0.01 + y * 0.004))


def safe_lever(x, y):
    # A short lever with a red knob, to start the digits again.
    if math.hypot(x - 36, y - 24) < 20:
        return (200, 40, 30, 255)
    if 30 <= x < 42 and 24 <= y < 110:
        return (150, 156, 150, 255)
    if 14 <= x < 58 and 100 <= y < 118:
        return (80, 86, 84, 255)
    return NONE


def rune_on(i, u, v):
    """Whether the point (u, v) of the square -1..1 is the carving of rune i."""
    r = math.hypot(u, v)
    au, av = abs(u), abs(v)
    if i == 0:
        return abs(r - 0.6) < 0.12
    if i == 1:
        return 0.5 <= max(au, av) <= 0.7
    if i == 2:
        def inside(s):
            return -0.7 * s <= v <= 0.6 * s and au <= 0.7 * (v + 0.7 * s) / 1.3
        return inside(1.0) and not inside(0.6)
    if i == 3:
        return (au < 0.12 and av < 0.7) or (av < 0.12 and au < 0.7)
    if i == 4:
        return 0.5 <= au + av <= 0.75
    if i == 5:
        return abs(au - av) < 0.15 and max(au, av) < 0.7
    if i == 6:
        return au < 0.7 and (abs(v - 0.3) < 0.1 or abs(v + 0.3) < 0.1)
    return r < 0.25 or abs(r - 0.62) < 0.1


def rune(i):
    # A pale stone tile with the rune cut dark into it.
    def pixel(x, y):
        if x < 3 or y < 3 or x >= RUNE - 3 or y >= RUNE - 3:
            return (70, 64, 58, 255)
        if rune_on(i, (x - RUNE / 2) / (RUNE / 2), (y - RUNE / 2) / (RUNE / 2)):
            return (40, 30, 24, 255)
        return mix((196, 186, 166, 255), (176, 166, 148, 255), ((x * 7 + y * 3) % 11) / 11.0)
    return pixel


def runes(x, y):
    # The lighthouse's stone wall: the row of runes carved over the four wheels, and a dark frame round each
    # wheel's window.
    xs = [r[1] for r in CIPHER_REELS] + [CIPHER_STRIP[1], CIPHER_DRUM[1]]
    clue = cipher_clue()
    for i, cx in enumerate(xs):
        if abs(x - cx) < 36 and 154 <= y < 226:
            if rune_on(clue[i], (x - cx) / 36.0, (y - 190) / 36.0):
                return (250, 220, 120, 255)
            return (50, 44, 40, 255)
        if abs(x - cx) < RUNE // 2 + 10 and CIPHER_Y - 3 * RUNE // 2 - 10 <= y < CIPHER_Y + 3 * RUNE // 2 + 10:
            return (30, 26, 24, 255)
    course = (y // 48) % 2
    if y % 48 < 3 or (x + 60 * course) % 120 < 3:
        return (70, 66, 62, 255)
    return mix((118, 110, 100, 255), (132, 124, 112, 255), ((x * 5 + y * 11) % 13) / 13.0)


def pot(x, y):
    # The keeper's kitchen: the soup pot seen from above, the soup dark and the steam rising pale over it.
    d = math.hypot(x - 492, y - 360)
    if d < 270:
        if d > 250:
            return (40, 40, 44, 255)
        steam = 0.5 + 0.5 * math.sin(x * 0.03 + math.sin(y * 0.02) * 2.0)
        return mix((120, 70, 30, 255), (170, 120, 70, 255), steam * 0.35)
    tile = ((x // 64) + (y // 64)) % 2
    return (150, 140, 120, 255) if tile else (130, 120, 104, 255)


def blob(first):
    # A puff of steam to trace; the first of a sign glows gold.
    colour = (255, 210, 90) if first else (240, 236, 226)

    def pixel(x, y):
        d = math.hypot(x - BLOB / 2, y - BLOB / 2)
        if d > BLOB / 2 - 2:
            return NONE
        a = int(220 * min(1.0, 1.4 * (1.0 - d / (BLOB / 2))))
        return colour + (a,)
    return pixel


def ladle(x, y):
    # A wooden ladle: the bowl at the top left, the handle down to the right.
    if math.hypot(x - 38, y - 38) < 30:
        return (150, 100, 50, 255) if math.hypot(x - 38, y - 38) > 22 else (110, 70, 34, 255)
    t = ((x - 38) + (y - 38)) / 2.0
    if 20 < t < 80 and abs((x - 38) - (y - 38)) < 10:
        return (170, 118, 60, 255)
    return NONE


def number(n):
    # A pale window tile with the number 0..11 in dark ink.
    def pixel(x, y):
        if x < 3 or y < 3 or x >= RUNE - 3 or y >= RUNE - 3:
            return (40, 34, 30, 255)
        if n < 10:
            on = digit_on(n, x - 28, y - 16)
        else:
            on = digit_on(1, x - 8, y - 16) or digit_on(n - 10, x - 52, y - 16)
        return (30, 24, 20, 255) if on else (226, 214, 186, 255)
    return pixel


def wheel(x, y):
    # The wheel of twelve numbers: number k painted k twelfths of a turn counter-clockwise from the top, so
    # a turn of k to the right brings it under the pointer; spokes between them.
    r0 = 120
    dx, dy = x + 0.5 - r0, y + 0.5 - r0
    d = math.hypot(dx, dy)
    if d > r0 - 2:
        return NONE
    if d > r0 - 10:
        return (60, 50, 40, 255)
    for n in range(SAFE_LETTERS):
        a = math.radians(-30.0 * n)
        gx, gy = r0 + 88 * math.sin(a), r0 - 88 * math.cos(a)
        if abs(x - gx) < 22 and abs(y - gy) < 16:
            u, v = int(x - gx), int(y - gy + 14)
            if n < 10:
                on = digit_on(n, u + 8, v, w=16, h=28, t=4)
            else:
                on = digit_on(1, u + 19, v, w=16, h=28, t=4) or digit_on(n - 10, u + 1, v, w=16, h=28, t=4)
            if on:
                return (240, 230, 200, 255)
    if d < 30:
        return (120, 100, 70, 255)
    return mix((96, 80, 60, 255), (80, 66, 50, 255), d / float(r0))


def turn_button(left, steps):
    # A plate with an arrow to the side it turns and the count of numbers.
    def pixel(x, y):
        if x < 3 or y < 3 or x >= 93 or y >= 69:
            return (40, 34, 30, 255)
        if arrow_on(left, x - (8 if left else 48), y - 22):
            return (250, 220, 120, 255)
        if digit_on(steps, x - (60 if left else 12), y - 16, w=24, h=40, t=5):
            return (250, 220, 120, 255)
        return (84, 70, 56, 255)
    return pixel


def cellar(x, y):
    # The basement's rough brick wall with the pointer over the wheel and a frame round the three windows.
    if pointer_at(x, y, 512, 70):
        return (220, 40, 30, 255)
    if 330 <= x < 694 and SAFE_WINDOWS_Y - RUNE - 12 <= y < SAFE_WINDOWS_Y + 2 * RUNE + 12:
        return (24, 20, 18, 255)
    course = (y // 32) % 2
    if y % 32 < 3 or (x + 48 * course) % 96 < 3:
        return (60, 54, 50, 255)
    return mix((104, 60, 44, 255), (120, 72, 52, 255), ((x * 7 + y * 13) % 17) / 17.0)


def slate(x, y):
    # The slate with the code chalked on it.
    sw, sh = SAFE_SLATE[2], SAFE_SLATE[3]
    if x < 5 or y < 5 or x >= sw - 5 or y >= sh - 5:
        return (120, 86, 50, 255)
    for i, n in enumerate(basement_code()):
        u = x - (24 + 72 * i)
        if n < 10:
            on = digit_on(n, u + 10, y - 25, w=28, h=60, t=5)
        else:
            on = digit_on(1, u + 18, y - 25, w=16, h=60, t=5) or digit_on(n - 10, u - 2, y - 25, w=28, h=60, t=5)
        if on:
            return (236, 236, 228, 255)
    return (44, 50, 48, 255)


def dust(x, y):
    # Grey cellar dust with cobweb threads.
    if (x + 2 * y) % 37 == 0 or (3 * x - y) % 53 == 0:
        return (200, 200, 196, 255)
    return mix((130, 124, 116, 255), (110, 104, 98, 255), ((x * 13 + y * 7) % 19) / 19.0)


def brush(x, y):
    # A hand brush: wooden back and bristles below.
    if 8 <= x < 72 and 12 <= y < 30:
        return (150, 100, 50, 255)
    if 12 <= x < 68 and 30 <= y < 56 and x % 4 < 2:
        return (60, 46, 30, 255)
    return NONE


def draw_pictures(write_png, mix):
    write_png(pic("table"), 1024, 768, table)
    for i, (_, _, numbers) in enumerate(ADDER_TILES):
        write_png(pic("tile_%d" % (i + 1)), 160, 160, tile(numbers))
    write_png(pic("plate"), 220, 110, plate)
    write_png(pic("chest"), 1024, 768, chest)
    write_png(pic("dial"), DIAL_SIZE, DIAL_SIZE, dial_face(True))
    write_png(pic("safe"), 1024, 768, safe)
    write_png(pic("safe_dial"), DIAL_SIZE, DIAL_SIZE, dial_face(False))
    write_png(pic("safe_lever"), 72, 120, safe_lever)
    write_png(pic("runes"), 1024, 768, runes)
    for n in range(8):
        write_png(pic("rune_%d" % n), RUNE, RUNE, rune(n))
    write_png(pic("pot"), 1024, 768, pot)
    write_png(pic("blob"), BLOB, BLOB, blob(False))
    write_png(pic("blob_first"), BLOB, BLOB, blob(True))
    write_png(pic("ladle"), 120, 120, ladle)
    write_png(pic("cellar"), 1024, 768, cellar)
    write_png(pic("wheel"), 240, 240, wheel)
    for n in range(SAFE_LETTERS):
        write_png(pic("number_%d" % n), RUNE, RUNE, number(n))
    for steps in SAFE_TURNS:
        write_png(pic("turn_left_%d" % steps), 96, 72, turn_button(True, steps))
        write_png(pic("turn_right_%d" % steps), 96, 72, turn_button(False, steps))
    write_png(pic("slate"), SAFE_SLATE[2], SAFE_SLATE[3], slate)
    write_png(pic("dust"), SAFE_SLATE[2], SAFE_SLATE[3], dust)
    write_png(pic("brush"), 80, 64, brush)
