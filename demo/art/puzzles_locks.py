# The locks collection on the demo's "Puzzles" page (used by make_puzzles.py): its map
# (demo/Game/maps/puzzles_locks.zullmap), one board a game, each in its own holder that the page's switcher
# shows on the way in, and the boards' pictures. Every board is authored solvable: a start reached by legal
# moves from the solved state, or a start whose solution is found here when the map is written.
#
# Adding a game: one entry in GAMES (its name and the text key of its name; the help line's key is the
# name's with "_HELP") and its board function in BOARDS.
import itertools
import math

import puzzles_kit
from puzzles_kit import HELP_BOTTOM, back_to_the_page, digit_on, game_props, hint_remark, square, take_back_items

NAME = "Locks"
TITLE = "PUZZLES_LOCKS"
INDEX = 3
KEYS = puzzles_kit.Keys(7063)
NODE = "7000:1:1:0:0:0:0:0:0:55:14"
MAP = "puzzles_locks.zullmap"

GAMES = puzzles_kit.games(KEYS, [
    ("Buttons", "PUZZLE_BUTTONS"),
    ("Dice", "PUZZLE_DICE"),
    ("Padlock", "PUZZLE_PADLOCK"),
    ("DoorLock", "PUZZLE_DOORLOCK"),
    ("Wires", "PUZZLE_WIRES"),
    ("DoorPuzzle", "PUZZLE_DOORPUZZLE"),
    ("Vending", "PUZZLE_VENDING"),
    ("Picklock", "PUZZLE_PICKLOCK"),
    ("Rings", "PUZZLE_LENS"),
    ("Meter", "PUZZLE_METER"),
    ("Icons", "PUZZLE_ICONS"),
    ("Gears", "PUZZLE_GEARS_STORY"),
    ("TrapDoor", "PUZZLE_TRAPDOOR"),
    ("Symbols", "PUZZLE_SYMBOLS"),
    ("Circles", "PUZZLE_CIRCLES"),
    ("Battery", "PUZZLE_BATTERY", "items"),
])

obj = panel = None  # the page script's builders, set by write_map


def pic(name):
    return "lck_%s.png" % name


# ---- buttons: the lock's lit studs -------------------------------------------------------------------

# A square of nine studs; a press turns the stud over with its four neighbours. The start is the lit square
# after three presses (pressing the same three again lights it).
BUTTON_PRESSES = [0, 4, 8]
BUTTON_STEP = 130


def buttons_board(gi, game, k):
    lit = [True] * 9
    for p in BUTTON_PRESSES:
        r, c = divmod(p, 3)
        for dr, dc in ((0, 0), (1, 0), (-1, 0), (0, 1), (0, -1)):
            if 0 <= r + dr < 3 and 0 <= c + dc < 3:
                lit[(r + dr) * 3 + c + dc] = not lit[(r + dr) * 3 + c + dc]
    assert not all(lit)
    body = panel("Plate", k(10), 512 - 230, 400 - 230, 460, 460, pic("plate"), [("No Input", 1)])
    for i in range(9):
        r, c = divmod(i, 3)
        x, y = 512 + (c - 1) * BUTTON_STEP, 400 + (r - 1) * BUTTON_STEP
        body += obj("Stud%d" % (i + 1), "CToggleButton", k(20 + i),
                    square(x, y, 100) + [("Texture Name (up)", pic("stud_off")), ("Texture Name (over)", pic("stud_off")),
                                         ("Texture Name (down)", pic("stud_on")), ("Alpha Blend Mode", 1),
                                         ("Plays mechanics sounds", 1), ("Toggled", int(lit[i]))])
    return obj(game["name"], "CButtonsMinigame", game["game"],
               game_props(game, [("Texture Name", pic("door"))]),
               body + hint_remark(obj, k, game["help"]) + back_to_the_page(obj, k, KEYS))


# ---- dice: the gambler's chest -----------------------------------------------------------------------

# Four dice round the lid, a chain between each two beside each other wanting the sum of their pips; a
# die's faces show no pip to five pips (a face's pips are its index). A tap turns a die to its next face.
DICE = [("DieA", 362, 250, 1), ("DieB", 662, 250, 3), ("DieC", 662, 530, 5), ("DieD", 362, 530, 2)]
DICE_LINKS = [("Top", 0, 1, 5), ("Right", 1, 2, 7), ("Bottom", 2, 3, 4), ("Left", 3, 0, 2)]


def dice_solution():
    """The faces reached by the fewest taps that make every chain good (checked when the map is written)."""
    best = None
    for faces in itertools.product(range(6), repeat=len(DICE)):
        if all(faces[a] + faces[b] == s for _, a, b, s in DICE_LINKS):
            cost = sum((f - d[3]) % 6 for f, d in zip(faces, DICE))
            if best is None or cost < best[0]:
                best = (cost, faces)
    return best


def dice_board(gi, game, k):
    best = dice_solution()
    assert best and best[0] > 0, best
    body = panel("Lid", k(10), 232, 130, 560, 520, pic("lid"), [("No Input", 1)])
    for name, a, b, total in DICE_LINKS:
        (_, ax, ay, _), (_, bx, by, _) = DICE[a], DICE[b]
        x, y = (ax + bx) // 2, (ay + by) // 2
        body += obj(name, "CDiceLink", k(30 + DICE_LINKS.index((name, a, b, total))),
                    square(x, y, 96) + [("Texture Name", pic("chain_bad_%d" % total)), ("Alpha Blend Mode", 1),
                                        ("No Input", 1), ("Good Texture", pic("chain_good_%d" % total)),
                                        ("Bad Texture", pic("chain_bad_%d" % total)), ("First dice", k(20 + a)),
                                        ("Second dice", k(20 + b)), ("Dice sum", total)])
    for i, (name, x, y, start) in enumerate(DICE):
        body += obj(name, "CDiceObject", k(20 + i),
                    square(x, y, 112) + [("Texture Name", pic("die_%d" % start)), ("Alpha Blend Mode", 1),
                                         ("Dice Textures", "|".join(pic("die_%d" % f) for f in range(6))),
                                         ("Dice value", start), ("Dice value to show on skip", best[1][i])])
    return obj(game["name"], "CDiceMinigame", game["game"],
               game_props(game, [("Texture Name", pic("felt"))]),
               body + hint_remark(obj, k, game["help"]) + back_to_the_page(obj, k, KEYS))


# ---- padlock: the round lock of six shackles ------------------------------------------------------------

# Six shackles round a disc with an arrow; a button turns the disc one position (or two) left or right, and
# the shackle the arrow comes to rest at flips open or shut. The start is checked solvable here.
PADLOCK_STATES = [1, 0, 1, 1, 0, 1]
PADLOCK_MOVES = [("TurnLeft", True, 1, 392), ("TurnLeftTwice", True, 2, 512), ("TurnRight", False, 1, 632)]
PADLOCK_CENTRE = (512, 360)


def padlock_solution(states=PADLOCK_STATES):
    """The fewest presses that open every shackle from position 0 (a breadth-first search)."""
    n = len(states)
    start = (0, tuple(states))
    seen, todo = {start: []}, [start]
    while todo:
        pos, st = todo.pop(0)
        if all(st):
            return seen[(pos, st)]
        for name, left, count, _ in PADLOCK_MOVES:
            to = (pos + (count if left else -count)) % n
            nst = list(st)
            nst[to] = 1 - nst[to]
            key = (to, tuple(nst))
            if key not in seen:
                seen[key] = seen[(pos, st)] + [name]
                todo.append(key)
    return None


def padlock_board(gi, game, k):
    moves = padlock_solution()
    assert moves, "the padlock opens"
    cx, cy = PADLOCK_CENTRE
    body = obj("Padlock", "CPadlockObject", k(10),
               square(cx, cy, 300) + [("Texture Name", pic("padlock_disc")), ("Alpha Blend Mode", 1), ("No Input", 1),
                                      ("Pieces count", len(PADLOCK_STATES)), ("Piece rotation time", 0.25)])
    for i, state in enumerate(PADLOCK_STATES):
        a = math.radians(60 * i)
        x, y = cx - 220 * math.sin(a), cy - 220 * math.cos(a)
        body += obj("Shackle%d" % (i + 1), "CPadlockPiece", k(20 + i),
                    square(int(x), int(y), 90) + [("Texture Name", pic("shackle_%d" % state)), ("Alpha Blend Mode", 1),
                                                  ("No Input", 1), ("Piece number", i),
                                                  ("Texture - state 0", pic("shackle_0")),
                                                  ("Texture - state 1", pic("shackle_1")), ("Initial state", state)])
    for j, (name, left, count, x) in enumerate(PADLOCK_MOVES):
        body += obj(name, "CPadlockButton", k(40 + j),
                    square(x, 680, 96, 72) + [("Texture Name (up)", pic("turn_%s%d" % ("left" if left else "right", count))),
                                              ("Alpha Blend Mode", 1), ("Plays mechanics sounds", 1),
                                              ("Left rotation", int(left)), ("Element count", count)])
    return obj(game["name"], "CPadlockMinigame", game["game"],
               game_props(game, [("Texture Name", pic("padlock_back"))]),
               body + hint_remark(obj, k, game["help"]) + back_to_the_page(obj, k, KEYS))


# ---- door lock: the keeper's door of three levers -------------------------------------------------------

# Three sickle levers on the door, each held by the ring round it and turned about its pin the way it opens
# (degrees, counter-clockwise on the screen; the sign gives the way); turned far enough it swings home.
DOORLOCK_LEVERS = [(312, 384, 90), (512, 384, -120), (712, 384, 120)]


def doorlock_board(gi, game, k):
    return sickle_board(game, k, "CDoorLockMinigame", DOORLOCK_LEVERS, pic("door"))


# ---- trap door: the cellar's trap door of two levers -------------------------------------------------------

# The trap door in the shed's floor, held by two sickle levers as the keeper's door is; each is turned about
# its pin the way it opens until it swings home.
TRAPDOOR_LEVERS = [(392, 384, -100), (632, 384, 110)]


def trapdoor_board(gi, game, k):
    return sickle_board(game, k, "CTrapDoorMinigame", TRAPDOOR_LEVERS, pic("trapdoor"))


def sickle_board(game, k, cls, levers, back):
    """A lock of sickle levers over its picture: each lever's image and, over it, the grip that takes the
    drags."""
    images = ""
    grips = ""
    angles = []
    for i, (x, y, final) in enumerate(levers):
        images += obj("Lever%d" % (i + 1), "CMinigameObject", k(20 + i),
                      square(x, y, 180) + [("Texture Name", pic("lever_%s" % ("r" if final < 0 else "l"))),
                                           ("Alpha Blend Mode", 1), ("No Input", 1)])
        grips += obj("Grip%d" % (i + 1), "CMinigameObject", k(30 + i),
                     square(x, y, 190) + [("Texture Name", pic("lever_grip")), ("Alpha Blend Mode", 1)])
        angles.append(("Sickle Final Angle %d" % (i + 1), final))
    body = panel("Door", k(10), 0, 0, 1024, 768, back, [("No Input", 1)])
    body += obj("Levers", "CWidget", k(11), [("No Input", 1)], images)
    body += obj("Grips", "CWidget", k(12), [("No Input", 1)], grips)
    return obj(game["name"], cls, game["game"],
               game_props(game, [("Sickle MG objects", k(12)), ("Sickle images", k(11))] + angles),
               body + hint_remark(obj, k, game["help"]) + back_to_the_page(obj, k, KEYS))


# ---- crossed wires: the keeper's lamp board ------------------------------------------------------------

# Three lamps over three switches, each switch wired to two lamps; a lamp shows one picture per switch on
# that feeds it and must carry exactly its number. Too many on one lamp and the board goes dark again.
WIRE_LAMPS = [("LampA", 312, 1), ("LampB", 512, 2), ("LampC", 712, 1)]
WIRE_SWITCHES = [("Switch1", 312, (0, 1)), ("Switch2", 512, (1, 2)), ("Switch3", 712, (0, 2))]


def wires_solution():
    """The switches that give every lamp its number, the fewest first (checked when the map is written)."""
    for count in range(len(WIRE_SWITCHES) + 1):
        for on in itertools.combinations(range(len(WIRE_SWITCHES)), count):
            loads = [sum(1 for s in on if li in WIRE_SWITCHES[s][2]) for li in range(len(WIRE_LAMPS))]
            if loads == [want for _, _, want in WIRE_LAMPS]:
                return set(on)
    return None


def wires_board(gi, game, k):
    solution = wires_solution()
    assert solution, "the lamp board has no solution"
    body = ""
    for i, (name, x, want) in enumerate(WIRE_LAMPS):
        body += obj(name, "CCrossedWiresMGElement", k(20 + i),
                    square(x, 260, 140) + [("Texture Name", pic("lamp_0_%d" % want)), ("Alpha Blend Mode", 1),
                                           ("No Input", 1),
                                           ("State Textures", "|".join(pic("lamp_%d_%d" % (n, want)) for n in range(4))),
                                           ("Fade Time", 0.4), ("Max Active Connections", want)])
    for i, (name, x, lamps) in enumerate(WIRE_SWITCHES):
        body += obj(name, "CCrossedWiresMGButton", k(30 + i),
                    square(x, 540, 100, 140) + [("Bkg Enabled Texture", pic("switch_off")),
                                                ("Mark Enabled Texture", pic("switch_on")),
                                                ("ConnectedElements", "|".join(k(20 + li) for li in lamps)),
                                                ("Required for solution", int(i in solution))])
    return obj(game["name"], "CCrossedWiresMinigame", game["game"],
               game_props(game, [("Texture Name", pic("wires"))]),
               body + hint_remark(obj, k, game["help"]) + back_to_the_page(obj, k, KEYS))
# ---- door puzzle: the cellar door's turning handle ------------------------------------------------------

# A door with a round handle and four corner panels; each click on the handle turns it a quarter turn and
# cross-fades two opposite corners, so the light walks round the door. The latch beside it opens the door.
def doorpuzzle_board(gi, game, k):
    corners = [("TopLeft", 252, 124), ("TopRight", 532, 124), ("BottomLeft", 252, 404), ("BottomRight", 532, 404)]
    body = panel("Door", k(10), 0, 0, 1024, 768, pic("door"), [("No Input", 1)])
    for j, (name, x, y) in enumerate(corners):
        body += panel(name, k(20 + j), x, y, 240, 240, pic("corner"), [("No Input", 1), ("Color", "1:1:1:0")])
    body += obj("Handle", "CPanel", k(30),
                square(512, 384, 160) + [("Texture Name", pic("handle")), ("Alpha Blend Mode", 1)],
                obj("OnClick", "CHierarchyObject", k(31), [],
                    obj("Turn", "CCallFunctionAction", k(32), [("Object", game["game"]), ("Function", "HandleClicked")])))
    body += obj("Latch", "CButton", k(33),
                square(880, 384, 96, 120) + [("Texture Name (up)", pic("latch")), ("Alpha Blend Mode", 1),
                                             ("Plays mechanics sounds", 1)],
                obj("OnClick", "CHierarchyObject", k(34), [],
                    obj("Open", "CFinishMinigameAction", k(35), [("Target", game["game"])])))
    props = [("Handle image", k(30)), ("Top Left panel", k(20)), ("Top Right panel", k(21)),
             ("Bottom Left panel", k(22)), ("Bottom Right panel", k(23))]
    return obj(game["name"], "CDoorPuzzleMinigame", game["game"], game_props(game, props),
               body + hint_remark(obj, k, game["help"]) + back_to_the_page(obj, k, KEYS))


# ---- vending: the keeper's sliding shelves ---------------------------------------------------------------

# Three shelves of five slots; sliding a shelf moves the one above it a step back and the one below it two
# steps on, the same way. The code wanted is shown above the machine; it is reached from the start by the
# moves below. The arrows beside each shelf send it "left" and "right".
VENDING_SHELVES = 3
VENDING_SLOTS = 5
VENDING_MOVES = [(0, 1), (2, -1), (1, 1)]
UP_SHIFT, LOW_SHIFT = -1, 2


def vending_slide(code, shelf, d):
    code = list(code)
    code[shelf] = (code[shelf] + d) % VENDING_SLOTS
    if shelf > 0:
        code[shelf - 1] = (code[shelf - 1] + UP_SHIFT * d) % VENDING_SLOTS
    if shelf + 1 < len(code):
        code[shelf + 1] = (code[shelf + 1] + LOW_SHIFT * d) % VENDING_SLOTS
    return tuple(code)


def vending_code():
    code = tuple([VENDING_SLOTS // 2] * VENDING_SHELVES)
    for shelf, d in VENDING_MOVES:
        code = vending_slide(code, shelf, d)
    return "".join(str(c) for c in code)


# The wanted code is a text of its own (the same digits in every language), so the label shows it as the
# localised texts check expects of every caption.
VENDING_CODE_KEY = "PUZZLE_VENDING_CODE"


def vending_board(gi, game, k):
    wanted = vending_code()
    assert wanted != str(VENDING_SLOTS // 2) * VENDING_SHELVES
    assert "  ".join(wanted) == "2  1  3", "the texts' PUZZLE_VENDING_CODE shows another code"
    body = panel("Machine", k(10), 0, 0, 1024, 768, pic("machine"), [("No Input", 1)])
    body += obj("Wanted", "CLabel", k(11),
                [("Position", "312:84"), ("Width", 400), ("Height", 60), ("Color", "1:0.85:0.45:1"), ("No Input", 1),
                 ("Font Name", "Title"), ("Horizontal Align", 2), ("Caption", VENDING_CODE_KEY)])
    arrows = ""
    for n in range(VENDING_SHELVES):
        y = 260 + 150 * n
        shelf_key = k(100 + 100 * n)
        children = ""
        for sl in range(VENDING_SLOTS):
            x = 312 + 100 * sl
            lit = sl == VENDING_SLOTS // 2
            children += obj("Slot%d" % sl, "CWidget", k(101 + 100 * n + 3 * sl), [("No Input", 1)],
                            obj("Normal", "CPanel", k(102 + 100 * n + 3 * sl),
                                square(x, y, 84) + [("Texture Name", pic("slot")), ("Alpha Blend Mode", 1),
                                                    ("No Input", 1), ("Color", "1:1:1:%d" % (0 if lit else 1))]) +
                            obj("Selected", "CPanel", k(103 + 100 * n + 3 * sl),
                                square(x, y, 84) + [("Texture Name", pic("slot_lit")), ("Alpha Blend Mode", 1),
                                                    ("No Input", 1), ("Color", "1:1:1:%d" % (1 if lit else 0))]))
        children += obj("Pointer", "CPanel", k(190 + 100 * n),
                        square(512, y - 62, 40, 28) + [("Texture Name", pic("pointer")), ("Alpha Blend Mode", 1),
                                                       ("No Input", 1)])
        body += obj("Shelf%d" % (n + 1), "CVendingMachineShelf", shelf_key, [("Width", 0), ("Height", 0)], children)
        for j, (side, x, text) in enumerate((("Left", 180, "left"), ("Right", 844, "right"))):
            arrows += obj("%s%d" % (side, n + 1), "CButton", k(191 + 100 * n + 3 * j),
                          square(x, y, 84) + [("Texture Name (up)", pic("slide_" + text)), ("Alpha Blend Mode", 1),
                                              ("Plays mechanics sounds", 1)],
                          obj("OnClick", "CHierarchyObject", k(192 + 100 * n + 3 * j), [],
                              obj("Slide", "CSendValueAction", k(193 + 100 * n + 3 * j),
                                  [("Target", shelf_key), ("Value", text)])))
    # The hint shows every shelf's slots again and repeats the help line.
    hint = obj("OnShowHint", "CHierarchyObject", k(250), [],
               puzzles_kit.minigame_remark(obj, "Remark", k(251), game["help"], 4) +
               obj("Launch", "CSendValueAction", k(254), [("Target", game["game"]), ("Value", "launch")]))
    return obj(game["name"], "CVendingMachineMinigame", game["game"],
               game_props(game, [("Sequence", wanted), ("Up Shift", UP_SHIFT), ("Low Shift", LOW_SHIFT)]),
               body + arrows + hint + back_to_the_page(obj, k, KEYS))


# ---- picklock: the three locks of the keeper's chest -----------------------------------------------------

# Three locks under their brass covers and the keeper's tray of picks: a click on the tray takes the next
# pick, a click on its own lock puts it in (the cover swings away), and a click on the lock with its pick
# in it opens the lock; the third lock open opens the chest. A pick put to a wrong lock is refused.
PICKLOCK_X = [312, 512, 712]


def picklock_board(gi, game, k):
    body = panel("Chest", k(10), 0, 0, 1024, 768, pic("chest"), [("No Input", 1)])
    fields = []
    for i, x in enumerate(PICKLOCK_X):
        n = i + 1
        body += obj("Lock%d" % n, "CMinigameObject", k(20 + i),
                    square(x, 330, 140) + [("Texture Name", pic("keyhole")), ("Alpha Blend Mode", 1)])
        body += obj("Pick%d" % n, "CMinigameObject", k(30 + i),
                    square(x, 330, 60, 120) + [("Texture Name", pic("pick")), ("Alpha Blend Mode", 1), ("No Input", 1)])
        body += obj("Cover%d" % n, "CPanel", k(40 + i),
                    square(x, 330, 140) + [("Texture Name", pic("cover")), ("Alpha Blend Mode", 1), ("No Input", 1)])
        fields += [("Picklock %d" % n, k(30 + i)), ("Lock %d" % n, k(20 + i)), ("Lock Mask %d" % n, k(40 + i))]
    body += obj("Tray", "CButton", k(50),
                square(512, 600, 240, 100) + [("Texture Name (up)", pic("tray")), ("Alpha Blend Mode", 1),
                                               ("Plays mechanics sounds", 1)],
                obj("OnClick", "CHierarchyObject", k(51), [],
                    obj("Take", "CCallFunctionAction", k(52), [("Object", game["game"]), ("Function", "TakePicklockInHand")])))
    for i in range(3):
        opened = obj("Opened", "CCallFunctionAction", k(61 + 4 * i), [("Object", game["game"]), ("Function", "LockWasOpened")])
        if i == 2:
            opened += obj("ChestOpen", "CFinishMinigameAction", k(62 + 4 * i), [("Target", game["game"])])
        body += obj("OnTryOpenLock_%d" % (i + 1), "CHierarchyObject", k(60 + 4 * i), [], opened)
    return obj(game["name"], "CPicklockMinigame", game["game"], game_props(game, fields),
               body + hint_remark(obj, k, game["help"]) + back_to_the_page(obj, k, KEYS))


# ---- rings: the lighthouse's lens --------------------------------------------------------------------------

# Three brass rings of the lens round one centre, each with a gold notch; a ring is turned by dragging it round
# the centre, and the outer ring drives the middle one by half its turn, the middle one the inner one against
# itself. The rings start scrambled; every notch under the pointer at the top, they glide home.
RINGS_CENTRE = (512, 400)
RINGS = [("Outer", 440), ("Middle", 320), ("Inner", 200)]
RINGS_PARTNERS = "1;2;0.5\\n2;3;-1"


def rings_board(gi, game, k):
    cx, cy = RINGS_CENTRE
    rings = ""
    for i, (name, size) in enumerate(RINGS):
        rings += obj(name, "CMinigameObject", k(20 + i),
                     square(cx, cy, size) + [("Texture Name", pic("ring_%d" % size)), ("Alpha Blend Mode", 1)])
    body = obj("Lens", "CWidget", k(10), [("Width", 0), ("Height", 0), ("No Input", 1)], rings)
    return obj(game["name"], "CRingsMinigame", game["game"],
               game_props(game, [("Texture Name", pic("lens_room")), ("Rings Parent", k(10)),
                                 ("Partners description", RINGS_PARTNERS), ("Ring Angle Tolerance", 4)]),
               body + hint_remark(obj, k, game["help"]) + back_to_the_page(obj, k, KEYS))


# ---- meter: the tide gauge ---------------------------------------------------------------------------------

# A gauge whose window shows five marks of a scale of twenty under its pointer, and two sliders beside it that
# the arrows move a notch at a time: a notch of the upper slider moves the gauge four marks, of the lower one
# two. The chalk over the gauge gives the marks to show, one after the other.
METER_VALUES = [10, 4, 16]
METER_STEPS = 20
METER_SLIDERS = [("Upper", 470, 4, 4), ("Lower", 610, 3, 2)]  # name, y, notches, gauge marks a notch
METER_SLIDER_X, METER_NOTCH = 352, 80
METER_WINDOW = 0.25
# The chalked marks' row and the gauge's window under it, below the help line's strip.
METER_CHALK_Y = 110
METER_GAUGE_Y = 190


def meter_reachable():
    """Whether every wanted mark is reached by some notches of the sliders."""
    upper, lower = METER_SLIDERS
    return all(any(a * upper[3] + b * lower[3] == v for a in range(upper[2] + 1) for b in range(lower[2] + 1))
               for v in METER_VALUES)


def meter_board(gi, game, k):
    assert meter_reachable()
    assert METER_CHALK_Y >= HELP_BOTTOM, "the chalked marks keep clear of the help line"
    body = obj("Gauge", "CMeter", k(20),
               [("Position", "272:%d" % METER_GAUGE_Y), ("Width", 480), ("Height", 96), ("Texture Name", pic("gauge")),
                ("Alpha Blend Mode", 1), ("No Input", 1), ("Coords (Left)", 0), ("Coords (Right)", METER_WINDOW),
                ("No Texture Clamp", 1), ("Number of Steps", METER_STEPS),
                ("Proper Steps Values", "|".join(str(v) for v in METER_VALUES))])
    for i, (name, y, notches, marks) in enumerate(METER_SLIDERS):
        slider = k(30 + 10 * i)
        body += obj(name, "CMeterSlider", slider,
                    square(METER_SLIDER_X, y, 64) + [("Texture Name", pic("knob")), ("Alpha Blend Mode", 1),
                                                     ("No Input", 1), ("Number of Steps", notches),
                                                     ("Distance Between Steps", METER_NOTCH),
                                                     ("Connected Meter", k(20)), ("Connected Meter Steps", marks)])
        for j, (side, x, function) in enumerate((("Left", 180, "SlideLeft"), ("Right", 844, "SlideRight"))):
            n = 31 + 10 * i + 3 * j
            body += obj(name + side, "CButton", k(n),
                        square(x, y, 84) + [("Texture Name (up)", pic("slide_" + side.lower())), ("Alpha Blend Mode", 1),
                                            ("Plays mechanics sounds", 1)],
                        obj("OnClick", "CHierarchyObject", k(n + 1), [],
                            obj("Move", "CCallFunctionAction", k(n + 2), [("Object", slider), ("Function", function)])))
    return obj(game["name"], "CMeterMinigame", game["game"],
               game_props(game, [("Texture Name", pic("gauge_board"))]),
               body + hint_remark(obj, k, game["help"]) + back_to_the_page(obj, k, KEYS))


# ---- rotating icons: the compass tiles ---------------------------------------------------------------------

# Six tiles in two rows of three; each of the two brass knobs between them turns the four tiles round it a
# place on, clockwise. A tile glows on its own place. The start is the solved board turned back by the
# knobs, so the knobs bring it home.
ICON_POINTS = [(312, 300), (512, 300), (712, 300), (312, 500), (512, 500), (712, 500)]
ICON_KNOBS = [("KnobLeft", (412, 400), [0, 1, 4, 3]), ("KnobRight", (612, 400), [1, 2, 5, 4])]
ICON_UNDO = ["KnobRight", "KnobLeft"]  # the knobs turned three times each, in this order, from solved


def icon_turn(board, points):
    """The board (the icon on each point) after a knob turns its points a place on."""
    board = list(board)
    last = board[points[-1]]
    for a, b in reversed(list(zip(points, points[1:]))):
        board[b] = board[a]
    board[points[0]] = last
    return board


def icons_start():
    board = list(range(len(ICON_POINTS)))
    knobs = dict((name, points) for name, _, points in ICON_KNOBS)
    for name in ICON_UNDO:
        for _ in range(3):
            board = icon_turn(board, knobs[name])
    return board


def icons_board(gi, game, k):
    start = icons_start()
    assert start != list(range(len(ICON_POINTS)))
    body = ""
    for p, (x, y) in enumerate(ICON_POINTS):
        body += obj("Place%d" % p, "CRotationStopPoint", k(20 + p),
                    square(x, y, 20) + [("No Input", 1), ("Rotating Icon", k(30 + start[p])), ("Correct Icon", k(30 + p))])
    for i, (x, y) in enumerate(ICON_POINTS):
        sx, sy = ICON_POINTS[start.index(i)]
        body += obj("Tile%d" % i, "CRotatingIcon", k(30 + i),
                    square(sx, sy, 140) + [("Texture Name", pic("tile_%d_bad" % i)), ("Alpha Blend Mode", 1),
                                           ("Good Texture", pic("tile_%d_good" % i)),
                                           ("Bad Texture", pic("tile_%d_bad" % i)), ("No Input", 1)])
    for j, (name, (x, y), points) in enumerate(ICON_KNOBS):
        body += obj(name, "CRotateButton", k(40 + j),
                    square(x, y, 64) + [("Texture Name (up)", pic("knob_turn")), ("Alpha Blend Mode", 1),
                                        ("Plays mechanics sounds", 1)] +
                    [("Stop Point %d" % n, k(20 + p)) for n, p in enumerate(points)])
    return obj(game["name"], "CRotatingIconsMinigame", game["game"],
               game_props(game, [("Texture Name", pic("compass"))]),
               body + hint_remark(obj, k, game["help"]) + back_to_the_page(obj, k, KEYS))


# ---- gears and story: the keeper's clockwork day -----------------------------------------------------------

# Three meshed gears under three windows of the keeper's day; a click on a gear turns it a quarter, and every
# gear in the train with it, each rolling its window one picture on (dawn, noon, dusk, night). The lever
# under a gear takes it out of the train (and puts it back). The small pictures over the windows give the day
# to set.
GEARS_X = [312, 512, 712]
GEARS_WANTED = [1, 2, 3]


def gears_board(gi, game, k):
    assert all(0 <= w < 4 for w in GEARS_WANTED)
    body = ""
    for i, x in enumerate(GEARS_X):
        body += obj("Window%d" % (i + 1), "CStoryPartGAS", k(20 + i),
                    square(x, 250, 150) + [("Alpha Blend Mode", 1), ("Start texture number", 0),
                                           ("Correct texture number", GEARS_WANTED[i])] +
                    [("Texture %d" % n, pic("day_%d" % n)) for n in range(4)])
    for i, x in enumerate(GEARS_X):
        partners = [k(30 + j) for j in (i - 1, i + 1) if 0 <= j < len(GEARS_X)]
        body += obj("Gear%d" % (i + 1), "CGearGAS", k(30 + i),
                    square(x, 470, 190) + [("Texture Name", pic("gear_on")), ("Alpha Blend Mode", 1),
                                           ("Active Texture", pic("gear_on")), ("Not Active Texture", pic("gear_off")),
                                           ("Rotation angle", 90), ("Connected Gears", "|".join(partners)),
                                           ("Connected Story Part", k(20 + i))])
        body += obj("Lever%d" % (i + 1), "CGearButtonGAS", k(40 + i),
                    square(x, 650, 96, 56) + [("Texture Name (up)", pic("gear_lever")), ("Alpha Blend Mode", 1),
                                              ("Plays mechanics sounds", 1), ("Connected Gear", k(30 + i))])
    return obj(game["name"], "CGearsAndStoryMinigame", game["game"],
               game_props(game, [("Texture Name", pic("clockwork"))]),
               body + hint_remark(obj, k, game["help"]) + back_to_the_page(obj, k, KEYS))


# ---- symbols: the cipher typewriter ------------------------------------------------------------------------

# The keeper's cipher typewriter: a row of eight letter keys over a row of eight number keys; the lever
# prints at each place the letter moved on in the alphabet by the number under it. Two letters and two
# numbers stand swapped: dragged onto each other they change places, and the word on the plate prints.
SYMBOL_LETTERS = "ijzszilm"
SYMBOL_DIGITS = "11435926"
SYMBOL_WORD = "LANTERNS"
SYMBOL_LOOSE = "js"
SYMBOL_X = 197
SYMBOL_STEP = 90


def symbols_print(letters, digits):
    return "".join(chr((ord(c) - ord("a") + int(d)) % 26 + ord("A")) for c, d in zip(letters, digits))


def symbols_board(gi, game, k):
    assert symbols_print(SYMBOL_LETTERS, SYMBOL_DIGITS) != SYMBOL_WORD
    assert symbols_print("izjszilm", "31415926") == SYMBOL_WORD, "two swaps print the word"

    def row(name, n, prefix, symbols, y):
        # The device reads a row from its last child: the key at place p is the child counted from the end.
        keys = ""
        count = len(symbols)
        for i in range(count):
            p = count - 1 - i
            keys += obj("%s%d" % (name, p), "CMinigameObject", k(n + 1 + i),
                        square(SYMBOL_X + SYMBOL_STEP * p, y, 80) + [("Texture Name", pic("%s_%s" % (prefix, symbols[p]))),
                                                                    ("Alpha Blend Mode", 1)])
        return obj(name + "s", "CWidget", k(n), [("No Input", 1)], keys)

    labels = ""
    for i in range(len(SYMBOL_LETTERS)):
        p = len(SYMBOL_LETTERS) - 1 - i
        labels += obj("Printed%d" % p, "CLabel", k(61 + i),
                      square(SYMBOL_X + SYMBOL_STEP * p, 150, 70) + [("No Input", 1), ("Visible", 0),
                                                                     ("Font Name", "Title"), ("Horizontal Align", 2),
                                                                     ("Color", "0.15:0.1:0.06:1")])
    loose = ""
    for i, c in enumerate(SYMBOL_LOOSE):
        loose += obj("Place%d" % i, "CMinigameObject", k(81 + i),
                     square(392 + 240 * i, 620, 80) + [("Texture Name", pic("key_%s" % c)), ("Alpha Blend Mode", 1)])
    body = row("Letter", 10, "key", SYMBOL_LETTERS, 270) + row("Number", 30, "num", SYMBOL_DIGITS, 400)
    body += obj("Labels", "CWidget", k(60), [("No Input", 1)], labels)
    body += obj("Loose", "CWidget", k(80), [("No Input", 1)], loose)
    body += obj("Lever", "CButton", k(90),
                square(900, 600, 96, 140) + [("Texture Name (up)", pic("type_lever")), ("Alpha Blend Mode", 1),
                                             ("Plays mechanics sounds", 1)])
    return obj(game["name"], "CSymbolsMinigame", game["game"],
               game_props(game, [("Texture Name", pic("typewriter")), ("Letters", k(10)), ("Numbers", k(30)),
                                 ("Labels", k(60)), ("Loosen Letters", k(80)), ("Letter Print Time", 0.15),
                                 ("Expected word", SYMBOL_WORD), ("Lever", k(90))]),
               body + hint_remark(obj, k, game["help"]) + back_to_the_page(obj, k, KEYS))


# ---- intersecting circles: the signal lamp's two glass wheels -------------------------------------------------

# Two wheels of six glasses, amber and blue, overlap at one glass (the amber wheel's slot 1 is the blue one's
# slot 4, and belongs to the blue wheel). A drag round a wheel turns it by whole glasses; the glass they share
# passes from one wheel to the other. The start is the solved board turned as CIRCLES_SCRAMBLE says; the
# shortest way back is found here when the map is written.
CIRCLES_R, CIRCLES_PIECE, CIRCLES_N = 100, 28, 6
CIRCLES_A = (412, 384)
CIRCLES_B = (CIRCLES_A[0] + 2 * CIRCLES_R * math.sin(math.pi / 3), CIRCLES_A[1] - 2 * CIRCLES_R * math.cos(math.pi / 3))
CIRCLES_SHARED = (1, 4)  # the amber wheel's slot, the blue wheel's slot
CIRCLES_SCRAMBLE = [(0, -1), (1, 2), (0, 2)]  # (wheel, glasses clockwise)


def circles_turn(state, ring, steps):
    """One wheel turned by whole glasses as the game turns it: each glass one slot on, then the shared glass
    copied into the other wheel."""
    a, b = list(state[0]), list(state[1])
    wheel = a if ring == 0 else b
    for _ in range(abs(steps)):
        if steps > 0:
            wheel.insert(0, wheel.pop())
        else:
            wheel.append(wheel.pop(0))
    if ring == 0:
        b[CIRCLES_SHARED[1]] = a[CIRCLES_SHARED[0]]
    else:
        a[CIRCLES_SHARED[0]] = b[CIRCLES_SHARED[1]]
    return tuple(a), tuple(b)


def circles_solved(state):
    a, b = state
    return all(t == 0 for i, t in enumerate(a) if i != CIRCLES_SHARED[0]) and all(t == 1 for t in b)


def circles_start():
    state = (tuple(1 if i == CIRCLES_SHARED[0] else 0 for i in range(CIRCLES_N)), (1,) * CIRCLES_N)
    for ring, steps in CIRCLES_SCRAMBLE:
        state = circles_turn(state, ring, steps)
    return state


def circles_solution():
    """The breadth-first search's shortest list of (wheel, glasses) turns, each of one to three glasses
    either way, from the start to the solved board."""
    start = circles_start()
    prev = {start: None}
    queue = [start]
    while queue:
        s = queue.pop(0)
        if circles_solved(s):
            moves = []
            while prev[s]:
                s, move = prev[s]
                moves.insert(0, move)
            return moves
        for ring in (0, 1):
            for steps in (1, 2, 3, -1, -2):
                t = circles_turn(s, ring, steps)
                if t not in prev:
                    prev[t] = (s, (ring, steps))
                    queue.append(t)
    return None


def circles_board(gi, game, k):
    moves = circles_solution()
    assert moves and not circles_solved(circles_start()), "the wheels start turned and can be turned back"
    a, b = circles_start()
    size = 2 * (CIRCLES_R + CIRCLES_PIECE)
    wheels = ""
    for i, (name, centre, types, colour) in enumerate((("Amber", CIRCLES_A, a, 0), ("Blue", CIRCLES_B, b, 1))):
        props = [("Position", "%.3f:%.3f" % centre), ("Width", size), ("Height", size),
                 ("Pivot", "%d:%d" % (size // 2, size // 2)), ("Texture Name", pic("wheel")), ("Alpha Blend Mode", 1),
                 ("Number of pieces", CIRCLES_N), ("Circle Radius", CIRCLES_R), ("PieceType", colour),
                 ("Starting Piece Types", "|".join(str(t) for t in types))]
        if i == 0:
            props.append(("Excluded Pieces", CIRCLES_SHARED[0]))
        wheels += obj(name, "CCirclesMinigameElement", k(20 + i), props)
    props = game_props(game, [("Texture Name", pic("lamp_room")), ("Alpha Blend Mode", 1), ("Piece Radius", CIRCLES_PIECE),
                              ("Randomize On Start", 0), ("Piece Type Textures", pic("glass_amber") + "|" + pic("glass_blue")),
                              ("Connected Elements", k(20) + "|" + k(21))])
    return obj(game["name"], "CIntersectingCirclesMinigame", game["game"], props,
               wheels + hint_remark(obj, k, game["help"]) + back_to_the_page(obj, k, KEYS))


# ---- battery: the keeper's lamp and bell, fed by cells from the inventory ---------------------------------

# Two plates, each with its sockets and the number its cells must add up to; a plate whose sockets are all
# filled at its number lights its lamp. The game hands the player its five cells (valued 1 to 5, each its
# own colour) into the inventory bar on its start; they go into the sockets from the bar. The values are
# checked to fill both plates in more than one way.
BATTERY_CELLS = [(1, (230, 80, 60)), (2, (240, 150, 40)), (3, (240, 220, 70)), (4, (90, 200, 90)),
                 (5, (80, 140, 240))]
# Each plate: its name, its left edge, its wanted sum and the number of its sockets.
BATTERY_PLATES = [("Lamp", 96, 9, 3), ("Bell", 560, 6, 2)]
BATTERY_PLATE_W, BATTERY_PLATE_H, BATTERY_PLATE_Y = 368, 360, 170
BATTERY_SOCKET_W, BATTERY_SOCKET_H = 64, 104
BATTERY_CELL_W, BATTERY_CELL_H = 44, 84


def battery_fillings():
    """Every way of sharing the cells out over the plates' sockets at their sums."""
    values = [v for v, _ in BATTERY_CELLS]
    sizes = [n for _, _, _, n in BATTERY_PLATES]
    assert sum(sizes) == len(values), "every cell has a socket"
    ways = []
    for first in itertools.combinations(values, sizes[0]):
        rest = [v for v in values if v not in first]
        if sum(first) == BATTERY_PLATES[0][2] and sum(rest) == BATTERY_PLATES[1][2]:
            ways.append((first, tuple(rest)))
    return ways


def battery_socket_x(plate, i):
    name, left, _, n = plate
    step = BATTERY_PLATE_W // (n + 1)
    return left + step * (i + 1)


def battery_board(gi, game, k):
    assert len(battery_fillings()) >= 2, battery_fillings()
    body = ""
    sockets = ""
    for pi, plate in enumerate(BATTERY_PLATES):
        name, left, want, n = plate
        base = 20 + 20 * pi
        # The lamp over the plate lights (fades in) when the plate switches on, and goes dark again when it
        # switches off.
        lit = panel(name + "Lit", k(base + 1), left + BATTERY_PLATE_W // 2 - 60, BATTERY_PLATE_Y + 10, 120, 120,
                    pic("bat_lit"), [("No Input", 1), ("Color", "1:1:1:0")])

        props = [("Position", "%d:%d" % (left, BATTERY_PLATE_Y)), ("Width", BATTERY_PLATE_W),
                 ("Height", BATTERY_PLATE_H), ("Texture Name", pic("bat_plate_%d_%d" % (want, n))),
                 ("Alpha Blend Mode", 1), ("No Input", 1), ("Required Val", want), ("Label", k(base + 2)),
                 ("On Scenario", k(base + 4)), ("Off Scenario", k(base + 8))]
        for i in range(n):
            props.append(("Item Box%d" % (i + 1), k(100 + 10 * pi + i)))
            sockets += obj("%sSocket%d" % (name, i + 1), "CItemBox", k(100 + 10 * pi + i),
                           square(battery_socket_x(plate, i), BATTERY_PLATE_Y + 250, BATTERY_SOCKET_W, BATTERY_SOCKET_H) +
                           [("Texture Name", pic("bat_socket")), ("Alpha Blend Mode", 1), ("Item Pattern Name", "Cell")])
        body += obj(name, "CBatteryLink", k(base), props)
        body += lit
        # The plate's sum so far, under its lamp.
        body += obj(name + "Sum", "CLabel", k(base + 2),
                    [("Position", "%d:%d" % (left + 40, BATTERY_PLATE_Y + 126)), ("Width", BATTERY_PLATE_W - 80),
                     ("Height", 56), ("Color", "1:0.85:0.45:1"), ("No Input", 1), ("Font Name", "Title"),
                     ("Horizontal Align", 2)])
        body += obj(name + "On", "CScenario", k(base + 4), [],
                    obj("Glow", "CTrack", k(base + 5), [("Object", k(base + 1)), ("Property", "Color")],
                        obj("Key1", "CKeyColor", k(base + 6), [("Time Offset", 0), ("Blend Mode", 1), ("Color", "1:1:1:0")]) +
                        obj("Key2", "CKeyColor", k(base + 7), [("Time Offset", 0.3), ("Blend Mode", 1), ("Color", "1:1:1:1")])))
        body += obj(name + "Off", "CScenario", k(base + 8), [],
                    obj("Glow", "CTrack", k(base + 9), [("Object", k(base + 1)), ("Property", "Color")],
                        obj("Key1", "CKeyColor", k(base + 10), [("Time Offset", 0), ("Blend Mode", 1), ("Color", "1:1:1:1")]) +
                        obj("Key2", "CKeyColor", k(base + 11), [("Time Offset", 0.3), ("Blend Mode", 1), ("Color", "1:1:1:0")])))
    body += sockets
    cells = ""
    give = ""
    for i, (value, (r, g, b)) in enumerate(BATTERY_CELLS):
        cell = k(200 + i)
        cells += obj("Cell%d" % value, "CItem", cell,
                     [("Visible", 0), ("Item name", "PUZZLE_BATTERY_CELL"), ("Width", BATTERY_CELL_W),
                      ("Height", BATTERY_CELL_H), ("Texture Name", pic("bat_cell_%d" % value)),
                      ("Icon Image", pic("bat_cell_%d" % value)), ("Alpha Blend Mode", 1),
                      ("Tag", "%d:%d:%d:%d" % (value, r, g, b))])
        # Handed into the bar on the game's start, while the cell is nowhere yet.
        give += obj("Give%d" % value, "CAddItemAction", k(220 + 3 * i), [("Target", cell), ("Instant Collect", 1)],
                    obj("Conditions", "CHierarchyObject", k(221 + 3 * i), [],
                        obj("NotHandedYet", "CItemOnMapCondition", k(222 + 3 * i), [("Item", cell)])))
    body += obj("Cells", "CHierarchyObject", k(199), [], cells)
    body += obj("OnStart", "CHierarchyObject", k(219), [], give)
    return obj(game["name"], "CBatteryMinigame", game["game"],
               game_props(game, [("Texture Name", pic("bat_bench"))]),
               body + hint_remark(obj, k, game["help"]) +
               back_to_the_page(obj, k, KEYS, extra=take_back_items(obj, k, [k(200 + i) for i in range(len(BATTERY_CELLS))])))


BOARDS = [buttons_board, dice_board, padlock_board, doorlock_board, wires_board, doorpuzzle_board, vending_board,
          picklock_board, rings_board, meter_board, icons_board, gears_board, trapdoor_board, symbols_board,
          circles_board, battery_board]


def write_map(obj_, key, label, panel_, write_map_file, fade_curtain, page_node):
    global obj, panel
    obj, panel = obj_, panel_
    puzzles_kit.write_collection_map(
        __import__(__name__), BOARDS, obj, write_map_file, fade_curtain, page_node,
        """The locks collection of the "Puzzles" page, one board each, every one in its own holder, hidden
     until the page's switcher shows it and starts its game on the way in: the door's nine studs, each
     press turning a stud over with its neighbours, to be all lit (buttons), the gambler's chest whose
     four dice must show faces that add up to the number on each chain between them (dice), the round
     padlock whose turns flip the shackle the arrow comes to rest at, to open all six (padlock), the
     keeper's door of three sickle levers, each turned about its pin the way it opens until it swings home
     (door lock), the keeper's lamp board whose switches, each wired to two lamps, must light every
     lamp to its number (crossed wires), and the cellar door whose handle walks the light round its corners
     until the latch opens it (door puzzle), and the keeper's sliding shelves, each slide moving the shelves
     beside it, to be set to the code shown above them (vending), and the keeper's chest of three locks, each
     opened with its own pick from the tray (picklock), the lighthouse's lens of three rings dragged round
     until their notches line up (rings), the tide gauge whose sliders are moved until it shows the chalked
     marks in turn (meter), the compass tiles turned round the two knobs onto their places (rotating icons),
     and the keeper's clockwork day whose gears, taken out of the train one by one, roll the three windows
     to the day shown over them (gears and story), and the shed's trap door of two sickle levers, turned
     as the keeper's door's are (trap door), and the keeper's cipher typewriter whose swapped keys are
     dragged back until its lever prints the word on its plate (symbols), and the signal lamp's two glass
     wheels turned until each shows its own colour (intersecting circles), and the keeper's lamp and bell,
     whose plates light once the battery cells the game hands into the inventory bar fill their sockets at
     the number painted on each (battery). Every board is
     solvable from its start. A game once finished (solved or skipped), and the arrow in the bottom left
     corner at any time, lead back to the page. Written by demo/art/make_puzzles.py.""")


# ---- pictures ----------------------------------------------------------------------------------------

NONE = (0, 0, 0, 0)
RIM = (28, 20, 14, 255)


def shade(a, b, t):
    t = max(0.0, min(1.0, t))
    return tuple(a[i] + (b[i] - a[i]) * t for i in range(len(a)))


def door(x, y):
    # Iron-bound oak planks.
    if y % 256 < 24 or x < 24 or x >= 1000:
        return (60, 60, 66, 255) if (x % 64) else (90, 90, 96, 255)
    return (110, 72, 40, 255) if (x // 128) % 2 else (100, 64, 36, 255)


def plate(x, y):
    if x < 6 or y < 6 or x >= 454 or y >= 454:
        return RIM
    return shade((190, 150, 70, 255), (130, 96, 40, 255), math.hypot(x - 230, y - 230) / 325.0)


def stud(on):
    def pixel(x, y):
        d = math.hypot(x - 50, y - 50)
        if d > 46:
            return NONE
        if d > 41:
            return RIM
        if on:
            return shade((255, 250, 200, 255), (240, 170, 50, 255), math.hypot(x - 42, y - 40) / 44.0)
        return shade((110, 100, 90, 255), (60, 54, 48, 255), d / 41.0)
    return pixel


def felt(x, y):
    d = ((x - 512) / 512.0) ** 2 + ((y - 384) / 384.0) ** 2
    return shade((120, 30, 40, 255), (50, 10, 16, 255), d)


def lid(x, y):
    if x < 16 or y < 16 or x >= 544 or y >= 504:
        return (170, 130, 60, 255) if (x + y) % 9 else (140, 104, 44, 255)
    return (80, 52, 30, 255)


PIPS = {0: [], 1: [(0, 0)], 2: [(-1, -1), (1, 1)], 3: [(-1, -1), (0, 0), (1, 1)], 4: [(-1, -1), (1, -1), (-1, 1), (1, 1)],
        5: [(-1, -1), (1, -1), (0, 0), (-1, 1), (1, 1)], 6: [(-1, -1), (1, -1), (-1, 0), (1, 0), (-1, 1), (1, 1)]}


def die(n):
    def pixel(x, y):
        if x < 6 or y < 6 or x >= 106 or y >= 106:
            return NONE
        if x < 10 or y < 10 or x >= 102 or y >= 102:
            return RIM
        for px, py in PIPS[n]:
            if math.hypot(x - 56 - px * 26, y - 56 - py * 26) < 9:
                return (30, 24, 20, 255)
        return (248, 244, 232, 255)
    return pixel


def chain(total, good):
    def pixel(x, y):
        d = math.hypot(x - 48, y - 48)
        if d > 44:
            return NONE
        if d > 38:
            return (250, 210, 90, 255) if good else (120, 116, 110, 255)
        if digit_on(total, x - 28, y - 16):
            return (255, 240, 200, 255) if good else (200, 196, 190, 255)
        return (60, 90, 40, 255) if good else (50, 46, 44, 255)
    return pixel


def padlock_back(x, y):
    d = math.hypot(x - 512, y - 360)
    return shade((60, 50, 70, 255), (24, 20, 30, 255), d / 600.0)


def padlock_disc(x, y):
    d = math.hypot(x - 150, y - 150)
    if d > 148:
        return NONE
    if d > 138:
        return RIM
    # The arrow pointing up from the middle at rest.
    if abs(x - 150) < 10 and 30 < y < 150:
        return (250, 220, 120, 255)
    if 20 < y <= 40 and abs(x - 150) < (40 - y) + 14:
        return (250, 220, 120, 255)
    return shade((170, 170, 180, 255), (90, 90, 100, 255), d / 140.0)


def shackle(open_):
    def pixel(x, y):
        d = math.hypot(x - 45, y - 52)
        lift = 14 if open_ else 0
        if y > 40 and abs(x - 45) < 30 and y < 84:
            return (240, 190, 60, 255) if open_ else (110, 110, 118, 255)
        r = math.hypot(x - 45, y - 40 + lift)
        if y < 44 - lift and 14 < r < 22:
            return (250, 230, 150, 255) if open_ else (150, 150, 160, 255)
        return NONE
    return pixel


def turn(left, count):
    def pixel(x, y):
        if x < 2 or y < 2 or x >= 94 or y >= 70:
            return NONE
        if x < 6 or y < 6 or x >= 90 or y >= 66:
            return RIM
        for c in range(count):
            tip = (20 + 26 * c) if left else (76 - 26 * c)
            dx = (x - tip) if left else (tip - x)
            if 0 <= dx < 24 and abs(y - 36) < dx * 0.9:
                return (250, 220, 120, 255)
        return (70, 50, 40, 255)
    return pixel


def wires_wall(x, y):
    # A slate wall with the wires drawn from each switch up to its two lamps.
    for name, sx, lamps in WIRE_SWITCHES:
        for li in lamps:
            lx = WIRE_LAMPS[li][1]
            if 330 <= y <= 470:
                t = (470 - y) / 140.0
                if abs(x - (sx + (lx - sx) * t)) < 3:
                    return (200, 150, 60, 255)
    return shade((70, 74, 82, 255), (40, 42, 48, 255), math.hypot(x - 512, y - 384) / 640.0)


def lamp(n, want):
    # A round lamp showing its number of marks; dark at 0, lit at its number, red past it.
    def pixel(x, y):
        d = math.hypot(x - 70, y - 70)
        if d > 64:
            return NONE
        if d > 58:
            return RIM
        for m in range(want):
            if math.hypot(x - 70 - (m - (want - 1) / 2.0) * 30, y - 118) < 6:
                return (250, 250, 250, 255)
        if n == 0:
            return shade((70, 66, 60, 255), (40, 36, 32, 255), d / 58.0)
        if n > want:
            return shade((255, 120, 100, 255), (170, 30, 20, 255), d / 58.0)
        lit = n / float(want)
        return shade((255, 250, 210, 255), shade((150, 120, 60, 255), (240, 180, 60, 255), lit), d / 58.0)
    return pixel


def switch(on):
    # A switch plate with its lever down (off) or up (on); the "on" picture covers the "off" one.
    def pixel(x, y):
        if x < 6 or y < 6 or x >= 94 or y >= 134:
            return RIM
        if 30 <= x < 70 and ((on and 24 <= y < 70) or (not on and 70 <= y < 116)):
            return (230, 220, 200, 255) if on else (170, 166, 160, 255)
        if 20 <= x < 80 and 20 <= y < 120:
            return (50, 50, 56, 255)
        return (150, 190, 120, 255) if on else (120, 120, 128, 255)
    return pixel


def lever(mirror):
    def pixel(x, y):
        # A crescent lever about the pin in the middle, mirrored for the levers that open the other way.
        dx = (90 - x) if mirror else (x - 90)
        dy = y - 90
        r = math.hypot(dx, dy)
        if r < 14:
            return (150, 150, 160, 255) if r > 9 else NONE
        if r < 82 and math.hypot(dx - 24, dy + 8) >= 68 and dx > -36:
            return (220, 222, 230, 255) if 82 - r < 4 else (160, 162, 170, 255)
        if abs(dy) < 6 and -4 < dx < 28:
            return (110, 80, 50, 255)
        return NONE
    return pixel


def lever_grip(x, y):
    r = math.hypot(x - 95, y - 95)
    if 85 <= r <= 92:
        return (255, 230, 160, 80)
    return (0, 0, 0, 1)


def corner(x, y):
    d = math.hypot(x - 120, y - 120)
    return shade((255, 230, 150, 200), (255, 200, 80, 0), d / 170.0)


def handle(x, y):
    d = math.hypot(x - 80, y - 80)
    if d > 76:
        return NONE
    if abs(x - 80) < 10 and y < 80:
        return (60, 50, 40, 255)  # the grip's bar, pointing up at rest
    return shade((200, 170, 90, 255), (120, 90, 40, 255), d / 76.0) if d > 12 else RIM


def latch(x, y):
    if x < 8 or x >= 88 or y < 8 or y >= 112:
        return NONE
    if 36 <= x <= 60 and 20 <= y <= 100:
        return (200, 170, 90, 255)
    return (70, 70, 78, 255)


def machine(x, y):
    if 230 <= x <= 794 and 180 <= y <= 640:
        if x < 242 or x > 782 or y < 192 or y > 628:
            return (150, 30, 30, 255)
        return (40, 44, 50, 255) if (y - 192) % 150 > 6 else (90, 90, 100, 255)
    return shade((70, 20, 24, 255), (30, 8, 10, 255), math.hypot(x - 512, y - 384) / 640.0)


def slot(lit):
    def pixel(x, y):
        d = math.hypot(x - 42, y - 42)
        if d > 38:
            return NONE
        if d > 34:
            return RIM
        if lit:
            return shade((255, 240, 160, 255), (220, 150, 40, 255), d / 34.0)
        return shade((90, 90, 100, 255), (50, 50, 56, 255), d / 34.0)
    return pixel


def pointer(x, y):
    if y < 28 and abs(x - 20) < (28 - y) * 0.7:
        return (250, 220, 120, 255)
    return NONE


def slide(text):
    def pixel(x, y):
        if x < 4 or y < 4 or x >= 80 or y >= 80:
            return NONE
        dx = (x - 18) if text == "left" else (66 - x)
        if 0 <= dx < 44 and abs(y - 42) < dx * 0.7:
            return (250, 220, 120, 255)
        return (60, 40, 36, 255)
    return pixel


def chest(x, y):
    if 160 <= x <= 864 and 200 <= y <= 460:
        if x < 172 or x > 852 or y < 212 or y > 448:
            return (170, 130, 60, 255)
        return (92, 60, 34, 255) if (x // 96) % 2 else (84, 54, 30, 255)
    return shade((40, 30, 24, 255), (16, 12, 10, 255), math.hypot(x - 512, y - 384) / 640.0)


def keyhole(x, y):
    d = math.hypot(x - 70, y - 70)
    if d > 64:
        return NONE
    if (math.hypot(x - 70, y - 56) < 14) or (abs(x - 70) < 7 and 56 <= y <= 100):
        return (10, 8, 6, 255)
    return shade((210, 180, 100, 255), (140, 110, 50, 255), d / 64.0)


def pick(x, y):
    if abs(x - 30) < 4 and 10 <= y <= 110:
        return (200, 200, 210, 255)
    if 96 <= y <= 118 and abs(x - 30) < 16:
        return (120, 80, 50, 255)
    return NONE


def cover(x, y):
    d = math.hypot(x - 70, y - 70)
    if d > 66:
        return NONE
    return shade((230, 190, 90, 255), (160, 120, 50, 255), d / 66.0)


def tray(x, y):
    if x < 4 or y < 4 or x >= 236 or y >= 96:
        return NONE
    for i in range(3):
        if abs(x - (70 + 50 * i)) < 3 and 20 <= y <= 80:
            return (200, 200, 210, 255)
    return (70, 50, 40, 255)


def wheel(x, y):
    # A brass wheel: its rim and the six sockets the glasses sit in.
    c = CIRCLES_R + CIRCLES_PIECE
    d = math.hypot(x - c, y - c)
    if CIRCLES_R - 6 <= d <= CIRCLES_R + 6:
        return (150, 110, 50, 255)
    if d < 12 or (d < CIRCLES_R and abs((math.degrees(math.atan2(x - c, c - y)) + 30) % 60 - 30) < 2):
        return (120, 85, 40, 255)
    return NONE


def glass(colour):
    def px(x, y):
        d = math.hypot(x - 28, y - 28)
        if d > 26:
            return NONE
        if d > 22:
            return (60, 45, 25, 255)
        shine = max(0.0, 1.0 - math.hypot(x - 20, y - 20) / 14.0)
        return tuple(int(colour[i] + (255 - colour[i]) * shine * 0.6) for i in range(3)) + (255,)
    return px


def lamp_room(x, y):
    return shade((40, 36, 44, 255), (70, 62, 70, 255), y / 768.0)


def draw_pictures(write_png, mix):
    write_png(pic("wheel"), 2 * (CIRCLES_R + CIRCLES_PIECE), 2 * (CIRCLES_R + CIRCLES_PIECE), wheel)
    write_png(pic("glass_amber"), 56, 56, glass((230, 150, 30)))
    write_png(pic("glass_blue"), 56, 56, glass((40, 90, 210)))
    write_png(pic("lamp_room"), 1024, 768, lamp_room)
    write_png(pic("door"), 1024, 768, door)
    write_png(pic("plate"), 460, 460, plate)
    write_png(pic("stud_off"), 100, 100, stud(False))
    write_png(pic("stud_on"), 100, 100, stud(True))
    write_png(pic("felt"), 1024, 768, felt)
    write_png(pic("lid"), 560, 520, lid)
    for n in range(6):
        write_png(pic("die_%d" % n), 112, 112, die(n))
    for _, _, _, total in DICE_LINKS:
        write_png(pic("chain_good_%d" % total), 96, 96, chain(total, True))
        write_png(pic("chain_bad_%d" % total), 96, 96, chain(total, False))
    write_png(pic("padlock_back"), 1024, 768, padlock_back)
    write_png(pic("padlock_disc"), 300, 300, padlock_disc)
    write_png(pic("shackle_0"), 90, 90, shackle(False))
    write_png(pic("shackle_1"), 90, 90, shackle(True))
    for left, count in ((True, 1), (True, 2), (False, 1)):
        write_png(pic("turn_%s%d" % ("left" if left else "right", count)), 96, 72, turn(left, count))
    write_png(pic("lever_l"), 180, 180, lever(False))
    write_png(pic("lever_r"), 180, 180, lever(True))
    write_png(pic("lever_grip"), 190, 190, lever_grip)
    write_png(pic("wires"), 1024, 768, wires_wall)
    for want in sorted({want for _, _, want in WIRE_LAMPS}):
        for n in range(4):
            write_png(pic("lamp_%d_%d" % (n, want)), 140, 140, lamp(n, want))
    write_png(pic("switch_off"), 100, 140, switch(False))
    write_png(pic("switch_on"), 100, 140, switch(True))
    write_png(pic("corner"), 240, 240, corner)
    write_png(pic("handle"), 160, 160, handle)
    write_png(pic("latch"), 96, 120, latch)
    write_png(pic("machine"), 1024, 768, machine)
    write_png(pic("slot"), 84, 84, slot(False))
    write_png(pic("slot_lit"), 84, 84, slot(True))
    write_png(pic("pointer"), 40, 28, pointer)
    write_png(pic("slide_left"), 84, 84, slide("left"))
    write_png(pic("slide_right"), 84, 84, slide("right"))
    write_png(pic("chest"), 1024, 768, chest)
    write_png(pic("keyhole"), 140, 140, keyhole)
    write_png(pic("pick"), 60, 120, pick)
    write_png(pic("cover"), 140, 140, cover)
    write_png(pic("tray"), 240, 100, tray)
    draw_gear_pictures(write_png)
    draw_battery_pictures(write_png)


# ---- pictures of the rings, the gauge, the compass tiles and the clockwork day ------------------------------

BRASS = (200, 160, 70, 255)
BRASS_DARK = (130, 96, 40, 255)
GOLD = (250, 220, 120, 255)


def lens_room(x, y):
    # The lamp room's dark glass, a gold pointer over the lens at the top.
    cx, cy = RINGS_CENTRE
    top = cy - RINGS[0][1] // 2
    if top - 30 <= y < top - 6 and abs(x - cx) * 2.0 < (y - (top - 30)) + 1:
        return GOLD
    d = math.hypot(x - cx, y - cy)
    return shade((30, 40, 60, 255), (14, 18, 30, 255), d / 640.0)


def ring(size, inner):
    # A brass ring (the inner one a disc) with its gold notch at the top.
    r0 = size / 2.0

    def pixel(x, y):
        dx, dy = x + 0.5 - r0, y + 0.5 - r0
        d = math.hypot(dx, dy)
        if d > r0 - 1 or d < inner:
            return NONE
        if abs(dx) < 9 and dy < 0 and d > r0 - 44:
            return GOLD
        if d > r0 - 6 or d < inner + 5:
            return RIM
        return shade(BRASS, BRASS_DARK, (math.sin(math.atan2(dy, dx) * 6) + 1) / 4 + (r0 - d) / (4 * r0))
    return pixel


def gauge(x, y):
    # The gauge's scale of twenty marks: mark n stands in the middle of the window when the gauge is at n
    # (the window shows a quarter of the scale), with its number over it.
    w = 1024
    u = x / float(w)
    if y < 4 or y >= 92:
        return RIM
    for n in range(METER_STEPS):
        c = ((n * 1.0 / METER_STEPS) + METER_WINDOW / 2) % 1.0 * w
        if abs(x - c) < 3 and y >= 60:
            return (40, 30, 20, 255)
        tens, ones = divmod(n, 10)
        if tens and digit_on(tens, int(x - c + 20), y - 12, w=18, h=40, t=4):
            return (40, 30, 20, 255)
        if digit_on(ones, int(x - c - 2 if tens else x - c + 9), y - 12, w=18, h=40, t=4):
            return (40, 30, 20, 255)
    return shade((236, 226, 196, 255), (214, 202, 170, 255), abs(math.sin(u * 40)))


def gauge_board(x, y):
    # The harbour's painted board: the gauge's frame and pointer, the sliders' tracks, and the marks wanted
    # chalked over the gauge ("10 4 16", left to right).
    top = METER_GAUGE_Y
    if 262 <= x < 762 and top - 10 <= y < top + 106 and not (272 <= x < 752 and top <= y < top + 96):
        return RIM
    if top - 10 <= y < top + 18 and abs(x - 512) * 1.6 < (top + 18 - y):
        return (220, 40, 30, 255)
    for name, sy, notches, _ in METER_SLIDERS:
        if abs(y - sy) < 6 and METER_SLIDER_X - 20 <= x < METER_SLIDER_X + notches * METER_NOTCH + 20:
            return (60, 50, 40, 255)
        for n in range(notches + 1):
            if abs(x - (METER_SLIDER_X + n * METER_NOTCH)) < 3 and abs(y - sy) < 18:
                return (60, 50, 40, 255)
    if METER_CHALK_Y <= y < METER_CHALK_Y + 60:
        px = 362
        for v in METER_VALUES:
            tens, ones = divmod(v, 10)
            for d in ([tens] if tens else []) + [ones]:
                if digit_on(d, x - px, y - METER_CHALK_Y, w=32, h=56, t=6):
                    return (240, 240, 232, 255)
                px += 40
            px += 60
        return (40, 54, 48, 255) if 340 <= x < 700 else (90, 120, 140, 255)
    return (90, 120, 140, 255) if (x // 8 + y // 8) % 2 else (84, 112, 132, 255)


def knob(x, y):
    # A slider's round knob with a dark groove.
    d = math.hypot(x - 32, y - 32)
    if d > 30:
        return NONE
    if abs(x - 32) < 3:
        return RIM
    return shade(GOLD, BRASS_DARK, d / 30.0)


def compass(x, y):
    # A chart table: the six places outlined in dark ink.
    for (px, py) in ICON_POINTS:
        if abs(x - px) < 76 and abs(y - py) < 76 and (abs(x - px) > 72 or abs(y - py) > 72):
            return (40, 50, 70, 255)
    return (200, 186, 150, 255) if (x * 3 + y * 7) % 29 else (188, 172, 136, 255)


def compass_tile(i, good):
    # A tile with one of six compass signs (a point of the rose, counted clockwise); lit gold on its place.
    angle = math.radians(60 * i)

    def pixel(x, y):
        if x < 4 or y < 4 or x >= 136 or y >= 136:
            return GOLD if good else RIM
        u, v = x - 70, y - 70
        # The point of the rose: a narrow kite towards the sign's direction.
        a = u * math.sin(angle) - v * math.cos(angle)
        b = u * math.cos(angle) + v * math.sin(angle)
        if 0 <= a < 56 and abs(b) < (56 - a) * 0.3:
            return (180, 40, 30, 255)
        if math.hypot(u, v) < 10:
            return (40, 50, 70, 255)
        return (250, 240, 200, 255) if good else (170, 160, 140, 255)
    return pixel


def knob_turn(x, y):
    # A brass knob with a round arrow (clockwise).
    d = math.hypot(x - 32, y - 32)
    if d > 30:
        return NONE
    a = math.degrees(math.atan2(y - 32, x - 32))
    if 14 < d < 20 and not (-60 < a < -20):
        return RIM
    if -60 < a < -20 and d < 26 and d > 8 and abs(a + 40) < (26 - d) * 1.5:
        return RIM
    return shade(GOLD, BRASS, d / 30.0)


def day(n):
    # A window of the keeper's day: dawn, noon, dusk and night over the sea.
    skies = [((250, 180, 140, 255), (120, 90, 140, 255)), ((140, 200, 250, 255), (90, 150, 220, 255)),
             ((250, 140, 60, 255), (140, 60, 80, 255)), ((20, 24, 60, 255), (8, 10, 30, 255))]
    suns = [(75, 100), (75, 40), (120, 95), (40, 40)]
    top, low = skies[n]

    def pixel(x, y):
        if x < 5 or y < 5 or x >= 145 or y >= 145:
            return RIM
        sx, sy = suns[n]
        if math.hypot(x - sx, y - sy) < 16:
            if n == 3 and math.hypot(x - sx - 7, y - sy) < 13:
                return shade(top, low, y / 150.0)
            return (255, 250, 210, 255) if n != 2 else (255, 200, 90, 255)
        if y > 108:
            return (30, 60, 110, 255) if n != 3 else (10, 16, 40, 255)
        return shade(top, low, y / 110.0)
    return pixel


def gear(active):
    # A gear of twelve teeth; grey when out of the train.
    def pixel(x, y):
        dx, dy = x + 0.5 - 95, y + 0.5 - 95
        d = math.hypot(dx, dy)
        tooth = math.cos(math.atan2(dy, dx) * 12) > 0.2
        if d > (94 if tooth else 80):
            return NONE
        if d < 16:
            return RIM
        colour = BRASS if active else (120, 120, 120, 255)
        return shade(colour, RIM, 0.25 if 40 < d < 48 else 0.0)
    return pixel


def gear_lever(x, y):
    # A small lever plate under a gear.
    if x < 3 or y < 3 or x >= 93 or y >= 53:
        return NONE
    if abs(x - 48) < 6 and 10 <= y < 46:
        return GOLD
    return (70, 50, 40, 255)


def clockwork(x, y):
    # The clock room's dark panelling, the day to set shown small over each window.
    for i, cx in enumerate(GEARS_X):
        if abs(x - cx) < 30 and 118 <= y < 168:
            return day(GEARS_WANTED[i])(int((x - cx + 30) * 2.5), int((y - 118) * 3))
    return (70, 48, 36, 255) if (x // 96) % 2 else (62, 42, 32, 255)


def trapdoor(x, y):
    # The trap door's boards set into the shed's floor, with iron bands and a ring.
    if 232 <= x < 792 and 164 <= y < 604:
        if x < 244 or x >= 780 or y < 176 or y >= 592:
            return (40, 30, 24, 255)
        if 250 <= y % 200 < 270 or math.hypot(x - 512, y - 540) < 26 and math.hypot(x - 512, y - 540) > 18:
            return (70, 70, 76, 255)
        return (132, 92, 52, 255) if (x // 70) % 2 else (120, 82, 46, 255)
    return (90, 70, 50, 255) if (y // 40) % 2 else (82, 64, 46, 255)


def draw_gear_pictures(write_png):
    draw_symbol_pictures(write_png)
    write_png(pic("trapdoor"), 1024, 768, trapdoor)
    write_png(pic("lens_room"), 1024, 768, lens_room)
    for i, (_, size) in enumerate(RINGS):
        write_png(pic("ring_%d" % size), size, size, ring(size, RINGS[i + 1][1] / 2.0 - 4 if i + 1 < len(RINGS) else 0))
    write_png(pic("gauge"), 1024, 96, gauge)
    write_png(pic("gauge_board"), 1024, 768, gauge_board)
    write_png(pic("knob"), 64, 64, knob)
    write_png(pic("compass"), 1024, 768, compass)
    for i in range(len(ICON_POINTS)):
        write_png(pic("tile_%d_good" % i), 140, 140, compass_tile(i, True))
        write_png(pic("tile_%d_bad" % i), 140, 140, compass_tile(i, False))
    write_png(pic("knob_turn"), 64, 64, knob_turn)
    for n in range(4):
        write_png(pic("day_%d" % n), 150, 150, day(n))
    write_png(pic("gear_on"), 190, 190, gear(True))
    write_png(pic("gear_off"), 190, 190, gear(False))
    write_png(pic("gear_lever"), 96, 56, gear_lever)
    write_png(pic("clockwork"), 1024, 768, clockwork)


# ---- pictures of the cipher typewriter ----------------------------------------------------------------------

# Capital letters in a 5 x 7 grid, one string a row.
LETTER_GLYPHS = {
    "i": ["#####", "..#..", "..#..", "..#..", "..#..", "..#..", "#####"],
    "j": ["..###", "...#.", "...#.", "...#.", "...#.", "#..#.", ".##.."],
    "z": ["#####", "....#", "...#.", "..#..", ".#...", "#....", "#####"],
    "s": [".####", "#....", "#....", ".###.", "....#", "....#", "####."],
    "l": ["#....", "#....", "#....", "#....", "#....", "#....", "#####"],
    "m": ["#...#", "##.##", "#.#.#", "#.#.#", "#...#", "#...#", "#...#"],
    "a": [".###.", "#...#", "#...#", "#####", "#...#", "#...#", "#...#"],
    "n": ["#...#", "##..#", "#.#.#", "#.#.#", "#..##", "#...#", "#...#"],
    "t": ["#####", "..#..", "..#..", "..#..", "..#..", "..#..", "..#.."],
    "e": ["#####", "#....", "#....", "####.", "#....", "#....", "#####"],
    "r": ["####.", "#...#", "#...#", "####.", "#.#..", "#..#.", "#...#"],
}


def glyph_on(c, u, v, cell):
    col, r = int(u // cell), int(v // cell)
    if u < 0 or v < 0 or col > 4 or r > 6:
        return False
    return LETTER_GLYPHS[c][r][col] == "#"


def type_key(symbol, letter):
    # A round typewriter key with a white rim and its letter or number.
    def pixel(x, y):
        d = math.hypot(x - 40, y - 40)
        if d > 38:
            return NONE
        if d > 33:
            return (230, 230, 220, 255)
        on = glyph_on(symbol, x - 25, y - 22, 6) if letter else digit_on(int(symbol), x - 28, y - 20, w=24, h=40, t=5)
        return (245, 240, 225, 255) if on else (30, 30, 34, 255)
    return pixel


def typewriter(x, y):
    # The typewriter's black body on the desk, the paper over the keys, and the plate with the word to print.
    if 150 <= x < 874 and 106 <= y < 196:
        return (250, 248, 240, 255)
    if 312 <= x < 712 and 470 <= y < 530:
        i = (x - 322) // 48
        if 0 <= i < len(SYMBOL_WORD) and glyph_on(SYMBOL_WORD[i].lower(), x - (322 + 48 * i), y - 479, 6):
            return (60, 40, 20, 255)
        return (200, 160, 70, 255) if 315 <= x < 709 and 473 <= y < 527 else (120, 90, 40, 255)
    if 130 <= x < 894 and 210 <= y < 460:
        return (36, 36, 40, 255) if (x + y) % 7 else (44, 44, 50, 255)
    return (110, 80, 50, 255) if (y // 40) % 2 else (100, 72, 46, 255)


def type_lever(x, y):
    # The typewriter's return lever: a chrome arm with a black knob.
    if math.hypot(x - 48, y - 24) < 20:
        return (30, 30, 34, 255)
    if 42 <= x < 54 and 24 <= y < 130:
        return (200, 200, 206, 255)
    return NONE


def draw_symbol_pictures(write_png):
    write_png(pic("typewriter"), 1024, 768, typewriter)
    write_png(pic("type_lever"), 96, 140, type_lever)
    for c in sorted(set(SYMBOL_LETTERS + SYMBOL_LOOSE)):
        write_png(pic("key_%s" % c), 80, 80, type_key(c, True))
    for d in sorted(set(SYMBOL_DIGITS)):
        write_png(pic("num_%s" % d), 80, 80, type_key(d, False))


# ---- pictures of the battery -------------------------------------------------------------------------------

def battery_bench(x, y):
    # The keeper's workbench at night: dark planks with their grain, lit from above.
    g = ((x * 7 + y * 13) % 17) / 17.0
    plank = 1.0 if (y // 110) % 2 else 0.88
    light = 1.0 - 0.35 * min(1.0, math.hypot(x - 512, y - 300) / 640.0)
    if y % 110 < 3:
        return (24, 16, 10, 255)
    return tuple(int(c * plank * light) for c in (92 + 14 * g, 62 + 10 * g, 38 + 6 * g)) + (255,)


def battery_plate(want, sockets):
    def pixel(x, y):
        # A brass plate with a dark rim, its wanted number painted at the top left, the lamp's glass bulb at
        # the top and a dark well round each socket.
        if x < 8 or y < 8 or x >= BATTERY_PLATE_W - 8 or y >= BATTERY_PLATE_H - 8:
            return RIM
        if digit_on(want, x - 26, y - 22, 36, 56, 7):
            return (40, 24, 14, 255)
        cx = BATTERY_PLATE_W // 2
        bulb = math.hypot(x - cx, y - 70)
        if bulb < 34:
            return (60, 56, 48, 255) if bulb > 30 else shade((150, 150, 130, 255), (90, 88, 76, 255), bulb / 30.0)
        step = BATTERY_PLATE_W // (sockets + 1)
        for i in range(sockets):
            if abs(x - step * (i + 1)) < BATTERY_SOCKET_W // 2 + 8 and abs(y - 250) < BATTERY_SOCKET_H // 2 + 8:
                return (90, 64, 30, 255)
        return shade(BRASS, BRASS_DARK, math.hypot(x - cx, y - 120) / 300.0)
    return pixel


def battery_lit(x, y):
    # The lamp's glow: a warm round light fading out to its edge.
    d = math.hypot(x - 59.5, y - 59.5) / 60.0
    if d > 1.0:
        return NONE
    return (255, 240, 160, int(255 * (1.0 - d) ** 1.5))


def battery_socket(x, y):
    # A dark socket for a cell, a brass rim round it and its contact at the top.
    w, h = BATTERY_SOCKET_W, BATTERY_SOCKET_H
    if x < 4 or y < 4 or x >= w - 4 or y >= h - 4:
        return BRASS_DARK
    if abs(x - w // 2) < 8 and y < 14:
        return BRASS
    return (36, 30, 26, 255)


def battery_cell(value, colour):
    def pixel(x, y):
        # A cell: a metal cap at the top, a body in its colour with the value's pips on a pale band.
        w, h = BATTERY_CELL_W, BATTERY_CELL_H
        if y < 8:
            return (200, 200, 196, 255) if abs(x - w // 2) < 8 else NONE
        if x < 2 or x >= w - 2 or y >= h - 2:
            return (30, 24, 20, 255)
        if 22 <= y < 22 + 12 * value and (y - 22) % 12 < 8 and abs(x - w // 2) < 6:
            return (30, 24, 20, 255)
        if 16 <= y < 26 + 12 * value and 8 <= x < w - 8:
            return (236, 230, 214, 255)
        edge = abs(x - w / 2.0) / (w / 2.0)
        return tuple(int(c * (1.0 - 0.35 * edge)) for c in colour) + (255,)
    return pixel


def draw_battery_pictures(write_png):
    write_png(pic("bat_bench"), 1024, 768, battery_bench)
    for _, _, want, sockets in BATTERY_PLATES:
        write_png(pic("bat_plate_%d_%d" % (want, sockets)), BATTERY_PLATE_W, BATTERY_PLATE_H, battery_plate(want, sockets))
    write_png(pic("bat_lit"), 120, 120, battery_lit)
    write_png(pic("bat_socket"), BATTERY_SOCKET_W, BATTERY_SOCKET_H, battery_socket)
    for value, colour in BATTERY_CELLS:
        write_png(pic("bat_cell_%d" % value), BATTERY_CELL_W, BATTERY_CELL_H, battery_cell(value, colour))
