# The rotating collection of the demo's "Puzzles" page (used by make_puzzles.py): its map
# (demo/Game/maps/puzzles_rotating.zullmap), one board a game, each in its own holder that the page's
# switcher shows on the way in, and the boards' pictures. Every board starts from its solved state shuffled
# by legal moves on a fixed seed, so that it can always be solved.
#
# Adding a game: one entry in GAMES (its name, the text keys of its name and help line) and its board
# function in BOARDS.
import math
import random

import puzzles_kit

NAME = "Rotating"
TITLE = "PUZZLES_ROTATING"
INDEX = 0
SCOPE = 7056
NODE = "7000:1:1:0:0:0:0:0:0:55:10"
MAP = "puzzles_rotating.zullmap"
SEED = 26


def K(game, n):
    """The key n of the game's block (each game has 256 keys; block 0 is the map's own)."""
    return "%d:1:1:0:0:0:0:0:0:%d:%d" % (SCOPE, game + 1, n)


def M(n):
    return "%d:1:1:0:0:0:0:0:0:0:%d" % (SCOPE, n)


GAMES = [
    {"name": "RotatingFields", "title": "PUZZLE_ROTATING_FIELDS", "help": "PUZZLE_ROTATING_FIELDS_HELP"},
    {"name": "CheckConditions", "title": "PUZZLE_CHECK_CONDITIONS", "help": "PUZZLE_CHECK_CONDITIONS_HELP"},
    {"name": "LinkedButtons", "title": "PUZZLE_LINKED_BUTTONS", "help": "PUZZLE_LINKED_BUTTONS_HELP"},
    {"name": "RotateTwoParts", "title": "PUZZLE_ROTATE_TWO_PARTS", "help": "PUZZLE_ROTATE_TWO_PARTS_HELP"},
    {"name": "ScrollableParts", "title": "PUZZLE_SCROLLABLE_PARTS", "help": "PUZZLE_SCROLLABLE_PARTS_HELP"},
    {"name": "SwitchableFields", "title": "PUZZLE_SWITCHABLE_FIELDS", "help": "PUZZLE_SWITCHABLE_FIELDS_HELP"},
    {"name": "GearsLabyrinth", "title": "PUZZLE_GEARS_LABYRINTH", "help": "PUZZLE_GEARS_LABYRINTH_HELP"},
]
for i, g in enumerate(GAMES):
    g["holder"] = K(i, 1)
    g["game"] = K(i, 2)
    g["arrow"] = M(10)


def game_props(game, extra=()):
    # The skip times of the three difficulties and the help line, as the padlock has them.
    return [("Width", 1024), ("Height", 768), ("Minigame Time", 10), ("Minigame Advanced Time", 20),
            ("Minigame Expert Time", 30), ("Help Text", game["help"])] + list(extra)


def hint_remark(obj, key, help_text):
    """The hint of a game without published moves: its help line as the hero's remark."""
    return obj("OnShowHint", "CHierarchyObject", key(0), [],
               puzzles_kit.minigame_remark(obj, "Remark", key(1), help_text, 4))


# ---- the boards ------------------------------------------------------------------------------------------

SYMBOLS = ["moon", "star", "sun", "leaf"]
FIELD_X = [312, 512, 712]


def drum_moves(obj, k, base, field, marker, n):
    """A drum's move: the drum turns, and its marker (an element whose state follows the drum's picture)
    steps on with it."""
    acts = obj("Turn", "CCallFunctionAction", k(base), [("Object", field), ("Function", "StartRotation")])
    return acts + marker_steps(obj, k, base, marker, n)


def marker_steps(obj, k, base, marker, n, extra=None):
    """A marker's step on by one of its n states, through a passing state so that no step runs into the
    next. extra(key), when given, adds conditions every step must meet as well (keys from key(0) on)."""
    acts = ""
    for phase, (source, goal) in enumerate((("S%d", "N%d"), ("N%d", "S%d"))):
        for s in range(n):
            target = (s + 1) % n if phase == 0 else s
            guid = k(base + 1 + phase * n * 2 + 2 * s)
            props = [("Target", marker), ("State", goal % target)]
            conds = obj("At", "CIsAEInStateCondition", k(base + 100 + phase * n + s),
                        [("Active Element", marker), ("State name", source % s)])
            if extra:
                props.append(("All conditions must be true", 1))
                conds += extra(lambda m: k(base + 200 + (phase * n + s) * 4 + m))
            acts += obj("Step", "CSetStateAction", guid, props,
                        obj("Conditions", "CHierarchyObject", k(base + 2 + phase * n * 2 + 2 * s), [], conds))
    return acts


def states_element(obj, name, guid, keys, states, current):
    """A hidden element that only keeps one of the named states, for the board's conditions to read."""
    body = "".join(obj(state, "CActiveElementState", keys(1 + i), [("State Name", state)])
                   for i, state in enumerate(states))
    return obj(name, "CActiveElement", guid, [("Visible", 0), ("No Input", 1), ("m_CurState", current)],
               obj("States", "CHierarchyObject", keys(0), [], body))


def marker(obj, k, base, start, n):
    states = "".join(obj(name % s, "CActiveElementState", k(base + 1 + j * n + s), [("State Name", name % s)])
                     for j, name in enumerate(("S%d", "N%d")) for s in range(n))
    return obj("Marker", "CActiveElement", k(base),
               [("Visible", 0), ("No Input", 1), ("m_CurState", "S%d" % start)],
               obj("States", "CHierarchyObject", k(base + 100), [], states))


def free_buttons(obj, key, k):
    """Conditions that no drum turns (every lock button takes a press): a hint asked again while its move
    plays makes no second move."""
    return "".join(obj("Free", "CIsActiveCondition", key(j), [("Target", k(20 + j * 8 + 1))]) for j in range(3))


def fields_game(obj, panel, k, game, correct, starts, texture, check_caption="PUZZLE_CHECK", extra=""):
    """Three drums of four pictures, each turned on by the lock button under it, the pictures wanted shown
    above them, and the check button that finishes the game once every drum shows its picture. The hint
    makes one good move: it turns the first drum that does not show its picture yet (each drum's marker
    keeps its picture), or presses the check button once they all do."""
    n = len(SYMBOLS)
    body = panel("Card", k(10), 352, 110, 320, 96, "rot_card.png", [("No Input", 1)])
    for i in range(3):
        body += panel("Want%d" % (i + 1), k(11 + i), 512 - 32 + (i - 1) * 96, 126, 64, 64,
                      "rot_%s.png" % SYMBOLS[correct[i]], [("No Input", 1)])
    hint = ""
    for i, x in enumerate(FIELD_X):
        base = 20 + i * 8
        field, button, mark = k(base), k(base + 1), k(base + 4)
        body += obj("Drum%d" % (i + 1), "CPanel", k(base + 7),
                    [("Position", "%d:%d" % (x - 72, 250)), ("Width", 144), ("Height", 144),
                     ("Texture Name", "rot_drum.png"), ("Alpha Blend Mode", 1), ("No Input", 1)])
        body += obj("Field%d" % (i + 1), "CRotatingField", field,
                    [("Position", "%d:%d" % (x - 64, 258)), ("Width", 128), ("Height", 128),
                     ("Alpha Blend Mode", 1), ("No Input", 1), ("Start texture number", starts[i]),
                     ("Correct texture number", correct[i]), ("Button to lock", button),
                     ("Textures", "|".join("rot_%s.png" % s for s in SYMBOLS))],
                    marker(obj, lambda m: K2(k, 1000 + i * 200 + m), 0, starts[i], n))
        body += obj("Button%d" % (i + 1), "CLockButton", button,
                    [("Position", "%d:%d" % (x - 40, 430)), ("Width", 80), ("Height", 80),
                     ("Texture Name (up)", "rot_button.png"), ("Texture Name (over)", "rot_button.png"),
                     ("Texture Name (down)", "rot_button_down.png"), ("Alpha Blend Mode", 1),
                     ("Plays mechanics sounds", 1)],
                    obj("OnClick", "CHierarchyObject", k(base + 2), [],
                        drum_moves(obj, lambda m: K2(k, 2000 + i * 200 + m), 0, field,
                                   K2(k, 1000 + i * 200), n)))
        # The hint's move on this drum: every drum before it shows its picture, this one does not, and no
        # drum turns.
        conds = "".join(obj("Before", "CIsAEInStateCondition", K2(k, 3000 + i * 200 + j),
                            [("Active Element", K2(k, 1000 + j * 200)), ("State name", "S%d" % correct[j])])
                        for j in range(i))
        conds += obj("NotYet", "CIsAEInStateCondition", K2(k, 3000 + i * 200 + 10),
                     [("Active Element", K2(k, 1000 + i * 200)), ("State name", "S%d" % correct[i]), ("Reverse", 1)])
        conds += free_buttons(obj, lambda m: K2(k, 3000 + i * 200 + 11 + m), k)
        # Listed last drum first, so that a move's marker step cannot let a later drum's move run too.
        hint = obj("TurnDrum%d" % (i + 1), "CGroupAction", K2(k, 3000 + i * 200 + 20),
                    [("All conditions must be true", 1)],
                    obj("Conditions", "CHierarchyObject", K2(k, 3000 + i * 200 + 21), [], conds) +
                    obj("Actions", "CHierarchyObject", K2(k, 3000 + i * 200 + 22), [],
                        drum_moves(obj, lambda m: K2(k, 4000 + i * 200 + m), 0, field, K2(k, 1000 + i * 200), n))) + hint
    body += obj("Check", "CButton", k(60),
                [("Position", "432:560"), ("Width", 160), ("Height", 64), ("Texture Name (up)", "button.png"),
                 ("Alpha Blend Mode", 1), ("Plays mechanics sounds", 1), ("Caption", check_caption),
                 ("Font Name", "Button"), ("Text Color", "1:0.95:0.8:1")],
                obj("OnClick", "CHierarchyObject", k(61), [],
                    obj("Check", "CCallFunctionAction", k(62), [("Object", game["game"]), ("Function", "CheckSolution")])))
    all_right = "".join(obj("Right", "CIsAEInStateCondition", K2(k, 3900 + j),
                            [("Active Element", K2(k, 1000 + j * 200)), ("State name", "S%d" % correct[j])])
                        for j in range(3))
    # The check first: it runs only when every drum already shows its picture before this hint.
    all_right += free_buttons(obj, lambda m: K2(k, 3960 + m), k)
    hint = obj("PressCheck", "CCallFunctionAction", K2(k, 3950),
                [("Object", game["game"]), ("Function", "CheckSolution"), ("All conditions must be true", 1)],
                obj("Conditions", "CHierarchyObject", K2(k, 3951), [], all_right)) + hint
    wrong = obj("OnWrongSolution", "CHierarchyObject", k(80), [],
                puzzles_kit.minigame_remark(obj, "NotYet", k(81), "PUZZLE_NOT_YET", 2))
    return obj(game["name"], "CRotatingFieldsMinigame", game["game"],
               game_props(game, [("Texture Name", texture), ("Check Button", k(60)), ("Speed multiplier", 3)]),
               body + obj("OnShowHint", "CHierarchyObject", k(70), [], hint) + wrong + extra)


def K2(k, n):
    """A key past the game's first 256: k names the block, n counts on in further blocks."""
    first = k(0).split(":")
    return ":".join(first[:-2] + [str(int(first[-2]) * 64 + n // 256), str(n % 256)])


def K9(game, n):
    """The key n of the game's further blocks, counted in the identifier's ninth number (K2's blocks of a
    later game would run past the tenth number's 255)."""
    return "%d:1:1:0:0:0:0:0:%d:%d:%d" % (SCOPE, 1 + n // 256, game + 1, n % 256)


def fields_board(obj, panel, gi, game, rng):
    """The drums of the Puzzles page: each starts one or two turns short of its picture (a turn is a
    drum's only move, so every start is solvable)."""
    correct = [rng.randrange(4) for _ in FIELD_X]
    starts = [(c - rng.choice([1, 2])) % 4 for c in correct]
    return fields_game(obj, panel, lambda n: K(gi, n), game, correct, starts, "rot_table.png",
                       extra=back_to_the_page(obj, gi))


def conditions_board(obj, panel, gi, game, rng):
    """Three levers; the card above shows which stand up. The game finishes itself in the frame in which
    the levers stand as the card shows (every condition must hold). The hint makes one good move: it throws
    the first lever that does not stand as the card shows."""
    k = lambda n: K(gi, n)
    want = [True, False, True]
    body = panel("Card", k(10), 352, 110, 320, 96, "rot_card.png", [("No Input", 1)])
    conditions = ""
    hint = ""

    def stands(j, right, n):
        # The lever stands as the card shows (right) or not.
        reverse = want[j] != right
        return obj("Right" if right else "Wrong", "CIsToggledCondition", k(n),
                   [("Toggle button", k(20 + j))] + ([("Reverse", 1)] if reverse else []))
    for i, up in enumerate(want):
        # The hint's move on this lever: every lever before it stands right, this one does not. Listed last
        # lever first, so that a move cannot let a later lever's move run too.
        conds = "".join(stands(j, True, 160 + 8 * i + j) for j in range(i)) + stands(i, False, 160 + 8 * i + 4)
        hint = obj("ThrowLever%d" % (i + 1), "CToggleButtonAction", k(150 + i),
                   [("Button", k(20 + i)), ("All conditions must be true", 1)],
                   obj("Conditions", "CHierarchyObject", k(154 + i), [], conds)) + hint
        x = 512 + (i - 1) * 160
        body += panel("Want%d" % (i + 1), k(11 + i), 512 - 32 + (i - 1) * 96, 126, 64, 64,
                      "rot_lever_up.png" if up else "rot_lever_down.png", [("No Input", 1)])
        body += obj("Lever%d" % (i + 1), "CToggleButton", k(20 + i),
                    [("Position", "%d:%d" % (x - 48, 300)), ("Width", 96), ("Height", 192),
                     ("Texture Name (up)", "rot_lever_down.png"), ("Texture Name (over)", "rot_lever_down.png"),
                     ("Texture Name (down)", "rot_lever_up.png"), ("Alpha Blend Mode", 1),
                     ("Plays mechanics sounds", 1)])
        conditions += obj("Conditions_Lever%d" % (i + 1), "CIsToggledCondition", k(30 + i),
                          [("Toggle button", k(20 + i))] + ([] if up else [("Reverse", 1)]))
    return obj(game["name"], "CCheckConditionsMinigame", game["game"],
               game_props(game, [("Texture Name", "rot_table.png"), ("All conditions must be true", 1)]),
               body + conditions + obj("OnShowHint", "CHierarchyObject", k(70), [], hint) +
               back_to_the_page(obj, gi))


def linked_board(obj, panel, gi, game, rng):
    """Nine lamps in a square; a press turns the lamp over with those beside it (left, right, above,
    below). The game finishes once every lamp is lit. The start is the lit square after three presses of
    lamps chosen on the seed (pressing them again solves it)."""
    k = lambda n: K(gi, n)
    n = 3
    on = [[True] * n for _ in range(n)]
    presses = rng.sample(range(n * n), 3)
    for p in presses:
        r, c = divmod(p, n)
        for dr, dc in ((0, 0), (1, 0), (-1, 0), (0, 1), (0, -1)):
            if 0 <= r + dr < n and 0 <= c + dc < n:
                on[r + dr][c + dc] = not on[r + dr][c + dc]
    body = ""
    for r in range(n):
        for c in range(n):
            i = r * n + c
            links = []
            for dr, dc in ((1, 0), (-1, 0), (0, 1), (0, -1)):
                if 0 <= r + dr < n and 0 <= c + dc < n:
                    links.append(k(20 + (r + dr) * n + c + dc))
            body += obj("Lamp%d" % (i + 1), "CLinkedToggleButton", k(20 + i),
                        [("Position", "%d:%d" % (512 - 56 + (c - 1) * 130, 384 - 56 + (r - 1) * 130 + 20)),
                         ("Width", 112), ("Height", 112), ("Texture Name (up)", "rot_lamp_off.png"),
                         ("Texture Name (over)", "rot_lamp_off.png"), ("Texture Name (down)", "rot_lamp_on.png"),
                         ("Alpha Blend Mode", 1), ("Plays mechanics sounds", 1),
                         ("Toggled", 1 if on[r][c] else 0), ("Connected buttons", "|".join(links))])
    return obj(game["name"], "CToggleLinkedButtonsMinigame", game["game"],
               game_props(game, [("Texture Name", "rot_table.png")]),
               body + hint_remark(obj, lambda n: k(70 + n), game["help"]) + back_to_the_page(obj, gi))


def two_parts_board(obj, panel, gi, game, rng):
    """A yellow and a blue arrow on each side of the board, each to be turned upright. The side's button
    turns that side's arrows of the chosen colours (yellow, blue or both) by an eighth; the left side turns
    clockwise, the right side the other way."""
    k = lambda n: K(gi, n)
    # The shuffle, as moves of the board from its solved state: both colours' left arrows turned seven
    # eighths, then the right yellow arrow seven eighths and the right blue one fourteen (each side turns
    # one way only, so a turn of seven eighths is one eighth back).
    shuffle = {"LeftYellow": 7, "LeftBlue": 7, "RightYellow": 7, "RightBlue": 14}
    body = ""
    pieces = {}
    for side, x, clockwise in (("Left", 352, True), ("Right", 672, False)):
        for colour, y in (("Yellow", 300), ("Blue", 470)):
            turns = shuffle[side + colour]
            angle = (45 * turns if clockwise else -45 * turns) % 360
            guid = k(20 + len(pieces))
            pieces[side + colour] = guid
            body += obj(side + colour, "CRotatingPart", guid,
                        [("Position", "%d:%d" % (x, y)), ("Pivot", "64:64"), ("Width", 128), ("Height", 128),
                         ("Texture Name", "rot_arrow_%s.png" % colour.lower()), ("Alpha Blend Mode", 1),
                         ("No Input", 1), ("Rotation", "%.7f" % math.radians(angle)),
                         ("Current Angle", angle), ("Correct Angle", 0)])

    # What the board's hint reads, kept by hidden elements beside the pieces: each arrow's eighths turned
    # from upright (its marker, stepped with every turn the arrow makes), the colours the side buttons turn,
    # each colour once solved, and a turn playing (a command given meanwhile would be dropped for the arrows
    # still turning, so the side buttons take none until it has played).
    K3 = lambda n: K9(gi, n)
    markers = {}
    for i, name in enumerate(pieces):
        markers[name] = K3(1000 + i * 400)
        body += marker(obj, lambda m, i=i: K3(1000 + i * 400 + m), 0, shuffle[name] % 8, 8)
    mode, busy = K3(2600), K3(2610)
    done = {"Yellow": K3(2620), "Blue": K3(2630)}
    body += states_element(obj, "Colours", mode, lambda m: K3(2601 + m), ["Yellow", "Blue", "Both"], "Both")
    body += states_element(obj, "Turning", busy, lambda m: K3(2611 + m), ["Idle", "Busy"], "Idle")
    for i, colour in enumerate(done):
        body += states_element(obj, colour + "Solved", done[colour], lambda m, i=i: K3(2621 + i * 10 + m),
                               ["No", "Yes"], "No")

    def at(guid, state, n, reverse=False):
        return obj("At", "CIsAEInStateCondition", K3(n),
                   [("Active Element", guid), ("State name", state)] + ([("Reverse", 1)] if reverse else []))

    def set_state(name, guid, state, n):
        return obj(name, "CSetStateAction", K3(n), [("Target", guid), ("State", state)])

    def call(name, function, n):
        return obj(name, "CCallFunctionAction", K3(n), [("Object", game["game"]), ("Function", function)])

    def group(name, n, conditions, actions):
        return obj(name, "CGroupAction", K3(n), [("All conditions must be true", 1)],
                   obj("Conditions", "CHierarchyObject", K3(n + 1), [], conditions) +
                   obj("Actions", "CHierarchyObject", K3(n + 2), [], actions))

    # The moves, each one custom action that the board's button and the hint both start: a choice of
    # colours, or a side's turn, which steps the marker of every arrow it turns (of a colour chosen and not
    # yet solved).
    moves = {}
    for i, (colour, function) in enumerate((("Yellow", "SetStateYellow"), ("Blue", "SetStateBlue"),
                                           ("Both", "SetStateBoth"))):
        n = 3000 + i * 10
        moves["Choose" + colour] = K3(n)
        body += obj("Choose%sMove" % colour, "CCustomAction", K3(n), [],
                    obj("OnTrigger", "CHierarchyObject", K3(n + 1), [],
                        set_state("Colours", mode, colour, n + 2) + call("Choose", function, n + 3)))
    for i, (side, function) in enumerate((("Left", "RotateLeftPart"), ("Right", "RotateRightPart"))):
        n = 3100 + i * 2000
        moves["Turn" + side] = K3(n)
        acts = set_state("Turning", busy, "Busy", n + 10)
        # A turn plays 0.785 s (an eighth at one radian a second).
        acts += obj("Played", "CDelayAction", K3(n + 11), [("Delay", 0.79)],
                    obj("Actions", "CHierarchyObject", K3(n + 12), [], set_state("Idle", busy, "Idle", n + 13)))
        acts += call("Turn", function, n + 14)
        for j, (colour, other) in enumerate((("Yellow", "Blue"), ("Blue", "Yellow"))):
            def turned(key, colour=colour, other=other):
                return (obj("Chosen", "CIsAEInStateCondition", key(0),
                            [("Active Element", mode), ("State name", other), ("Reverse", 1)]) +
                        obj("Unsolved", "CIsAEInStateCondition", key(1),
                            [("Active Element", done[colour]), ("State name", "No")]))
            acts += marker_steps(obj, lambda m, j=j: K3(n + 100 + j * 900 + m), 0, markers[side + colour], 8,
                                 turned)
        body += obj("Turn%sMove" % side, "CCustomAction", K3(n), [],
                    obj("OnTrigger", "CHierarchyObject", K3(n + 1), [],
                        group("Turn", n + 2, at(busy, "Idle", n + 5), acts)))

    buttons = [("TurnLeft", 352 - 40, 590, "rot_turn_left.png", 40),
               ("TurnRight", 672 - 40, 590, "rot_turn_right.png", 42),
               ("ChooseYellow", 440, 250, "rot_choose_yellow.png", 44),
               ("ChooseBlue", 440, 420, "rot_choose_blue.png", 46),
               ("ChooseBoth", 440, 590, "rot_choose_both.png", 48)]
    for name, x, y, texture, n in buttons:
        body += obj(name, "CButton", k(n),
                    [("Position", "%d:%d" % (x, y)), ("Width", 144 if name.startswith("Choose") else 80),
                     ("Height", 80 if name.startswith("Turn") else 56), ("Texture Name (up)", texture),
                     ("Alpha Blend Mode", 1), ("Plays mechanics sounds", 1)],
                    obj("OnClick", "CHierarchyObject", k(n + 100), [],
                        obj("Move", "CTriggerAction", k(n + 101), [("Custom action", moves[name])])))

    # The hint makes one good move: on the first side with an arrow not upright, it turns that side's
    # arrows that are not upright, and only those (each side turns one way, so every turn brings such an
    # arrow an eighth nearer). Nothing while a turn plays.
    hint = ""
    for i, side in enumerate(("Left", "Right")):
        for c, (choice, yellow_wrong, blue_wrong) in enumerate((("Both", True, True), ("Yellow", True, False),
                                                                ("Blue", False, True))):
            n = 7000 + i * 100 + c * 20
            conds = at(busy, "Idle", n + 3)
            for e, earlier in enumerate(("Left", "Right")[:i]):
                conds += at(markers[earlier + "Yellow"], "S0", n + 4 + e * 2)
                conds += at(markers[earlier + "Blue"], "S0", n + 5 + e * 2)
            conds += at(markers[side + "Yellow"], "S0", n + 8, reverse=yellow_wrong)
            conds += at(markers[side + "Blue"], "S0", n + 9, reverse=blue_wrong)
            acts = obj("Choose", "CTriggerAction", K3(n + 10), [("Custom action", moves["Choose" + choice])])
            acts += obj("Turn", "CTriggerAction", K3(n + 11), [("Custom action", moves["Turn" + side])])
            hint += group("Turn%s%s" % (side, choice), n, conds, acts)
    solved = "".join(obj("On%sSolved" % colour, "CHierarchyObject", K3(2700 + i * 10), [],
                         set_state("Solved", done[colour], "Yes", 2701 + i * 10))
                     for i, colour in enumerate(("Yellow", "Blue")))
    return obj(game["name"], "CRotateTwoPartsMinigame", game["game"],
               game_props(game, [("Texture Name", "rot_table.png"),
                                 ("Left Yellow Parts", pieces["LeftYellow"]), ("Right Yellow Parts", pieces["RightYellow"]),
                                 ("Left Blue Parts", pieces["LeftBlue"]), ("Right Blue Parts", pieces["RightBlue"]),
                                 ("Rotate Left Clockwise", 1), ("Rotate Right Clockwise", 0), ("Loaded", 1)]),
               body + obj("OnShowHint", "CHierarchyObject", k(70), [], hint) + solved + back_to_the_page(obj, gi))


STRIP_W, STRIP_H = 128, 384


def scrollable_board(obj, panel, gi, game, rng):
    """A picture of the lighthouse cut into three upright strips, each scrolled by dragging it (wrapping
    round); dragging the left strip scrolls the middle one as far. The game finishes once every strip shows
    its part of the picture. Each strip starts scrolled away by a distance chosen on the seed (the left
    strip put right first, then the middle, then the right one solve it)."""
    k = lambda n: K(gi, n)
    body = panel("Frame", k(10), 512 - 3 * STRIP_W // 2 - 12, 192 - 12, 3 * STRIP_W + 24, STRIP_H + 24,
                 "rot_strip_frame.png", [("No Input", 1)])
    for i in range(3):
        start = rng.randrange(60, STRIP_H - 60)
        body += obj("Strip%d" % (i + 1), "CScrollablePart", k(20 + i),
                    [("Position", "%d:%d" % (512 - 3 * STRIP_W // 2 + i * STRIP_W, 192)), ("Width", STRIP_W),
                     ("Height", STRIP_H), ("Texture Name", "rot_strip_%d.png" % (i + 1)), ("Alpha Blend Mode", 1),
                     ("Visible part height", STRIP_H), ("Total height", STRIP_H), ("Start offset", start),
                     ("End offset", 0)])
    return obj(game["name"], "CMatchScrollablePartsMinigame", game["game"],
               game_props(game, [("Texture Name", "rot_table.png"), ("Game description", "0;1;1"),
                                 ("Scroll offset tolerance", 10)]),
               body + hint_remark(obj, lambda n: k(70 + n), game["help"]) + back_to_the_page(obj, gi))


def switchable_board(obj, panel, gi, game, rng):
    """Two windows under a card showing the picture each should show; a click on a window switches it to
    its next picture (the others wait off the board, to the right). A check conditions game reads the
    windows: each window's hidden box is cleared when a switch starts and ticked when the window comes to
    rest on its wanted picture, and the game finishes in the frame in which both boxes are ticked. Each
    window starts on a picture chosen on the seed other than its wanted one. The hint makes one good move:
    it switches the first window that does not show its wanted picture on to its next one, as a click
    does."""
    k = lambda n: K(gi, n)
    n = len(SYMBOLS)
    hint = ""
    body = panel("Card", k(10), 352, 110, 320, 96, "rot_card.png", [("No Input", 1)])
    body += obj("Store", "CWidget", k(12), [("Position", "1100:320"), ("Width", 0), ("Height", 0), ("No Input", 1)])
    conditions = ""
    for i, x in enumerate((432 - 64, 592 - 64)):
        want = rng.randrange(n)
        start = (want + rng.randrange(1, n)) % n
        body += panel("Want%d" % (i + 1), k(13 + i), x + 32, 126, 64, 64, "rot_%s.png" % SYMBOLS[want],
                      [("No Input", 1)])
        body += obj("Window%d" % (i + 1), "CPanel", k(16 + i),
                    [("Position", "%d:%d" % (x - 8, 312)), ("Width", 144), ("Height", 144),
                     ("Texture Name", "rot_drum.png"), ("Alpha Blend Mode", 1), ("No Input", 1)])
        symbols = []
        for s_i, name in enumerate(SYMBOLS):
            guid = k(100 + i * 8 + s_i)
            symbols.append(guid)
            # The start picture already in its window and the window marked as started, every other picture
            # at the store: the window's first fly-in would run while the map is packed, and end nowhere.
            body += panel("Field%dSymbol%d" % (i + 1, s_i + 1), guid, x if s_i == start else 1100, 320, 128, 128,
                          "rot_%s.png" % name, [("No Input", 1)])
        box = k(40 + i)
        body += obj("Solved%d" % (i + 1), "CCheckbox", box, [("Visible", 0), ("No Input", 1), ("Width", 0), ("Height", 0)])
        events = obj("OnSwitchSymbol", "CHierarchyObject", k(44 + i * 4), [],
                     obj("Clear", "CToggleButtonAction", k(45 + i * 4), [("Button", box), ("Operation type", 2)]))
        events += obj("OnSolved", "CHierarchyObject", k(46 + i * 4), [],
                      obj("Tick", "CToggleButtonAction", k(47 + i * 4), [("Button", box), ("Operation type", 1)]))
        body += obj("Field%d" % (i + 1), "CSwitchableField", k(30 + i),
                    [("Position", "%d:%d" % (x, 320)), ("Width", 128), ("Height", 128), ("Objects", "|".join(symbols)),
                     ("Initial Object", start), ("Current Position", start), ("Started", 1), ("Widget Store", k(12)),
                     ("Switch Duration", 0.4), ("Valid Objects", want)], events)
        conditions += obj("Conditions_Field%d" % (i + 1), "CIsCheckboxCheckedCondition", k(34 + i),
                          [("Checkbox", box)])
        # The hint's move on this window: every window before it shows its picture, this one does not.
        # Listed last window first, so that a move cannot let a later window's move run too.
        conds = "".join(obj("Before", "CIsCheckboxCheckedCondition", k(170 + 8 * i + j), [("Checkbox", k(40 + j))])
                        for j in range(i))
        conds += obj("NotYet", "CIsCheckboxCheckedCondition", k(170 + 8 * i + 4), [("Checkbox", box), ("Reverse", 1)])
        hint = obj("SwitchWindow%d" % (i + 1), "CCallFunctionAction", k(160 + i),
                   [("Object", k(30 + i)), ("Function", "SwitchToNext"), ("All conditions must be true", 1)],
                   obj("Conditions", "CHierarchyObject", k(164 + i), [], conds)) + hint
    # The game reads the windows and does not know them, so its skip (and the fast-forward, which solves
    # through the skip) turns each window to its wanted picture here.
    skipped = obj("OnSkipped", "CHierarchyObject", k(80), [],
                  "".join(obj("ShowWanted", "CSolveAction", k(81 + i), [("Target", k(30 + i))]) for i in range(2)))
    return obj(game["name"], "CCheckConditionsMinigame", game["game"],
               game_props(game, [("Texture Name", "rot_table.png"), ("All conditions must be true", 1)]),
               body + conditions + obj("OnShowHint", "CHierarchyObject", k(70), [], hint) + skipped +
               back_to_the_page(obj, gi))


def labyrinth_board(obj, panel, gi, game, rng):
    """A brass knob on a track: from the start on the left through the gear in the middle to the goal on
    the right, with a dead end upwards from the gear. The player drags the knob; passing into the gear
    turns it a quarter to the right, and the gear lets the knob on once it has come round. The labyrinth
    has no test of its own for its end: the goal's "OnPathpointPassed" finishes the game."""
    k = lambda n: K(gi, n)
    points = {"Start": (262, 384), "Gear": (512, 384), "Goal": (762, 384), "DeadEnd": (512, 200)}
    links = {"Start": ["Gear"], "Gear": ["Goal"], "DeadEnd": ["Gear"], "Goal": []}
    guid = {name: k(20 + i) for i, name in enumerate(points)}
    body = panel("TrackAcross", k(10), 262, 376, 500, 16, "rot_track.png", [("No Input", 1)])
    body += panel("TrackUp", k(11), 504, 200, 16, 184, "rot_track.png", [("No Input", 1)])
    body += panel("GoalMark", k(12), 762 - 40, 384 - 40, 80, 80, "rot_goal.png", [("No Input", 1)])
    body += obj("Gear", "CGearsLabyrinthGear", k(30),
                [("Position", "512:384"), ("Pivot", "80:80"), ("Width", 160), ("Height", 160),
                 ("Texture Name", "rot_gear.png"), ("Alpha Blend Mode", 1), ("No Input", 1),
                 ("Pathpoint 1", guid["Start"]), ("Pathpoint 2", guid["Gear"]), ("Pathpoint 3", guid["Goal"]),
                 ("Set skip rotation", 1), ("Skip rotation", 90)])
    for name, (x, y) in points.items():
        children = ""
        if name == "Goal":
            children = obj("OnPathpointPassed", "CHierarchyObject", k(40), [],
                           obj("Finish", "CFinishMinigameAction", k(41), [("Target", game["game"])]))
        props = [("Position", "%d:%d" % (x, y))]
        if links[name]:
            props.append(("Next pathpoints", "|".join(guid[n] for n in links[name])))
        body += obj(name, "CGLPathpoint", guid[name], props, children)
    body += obj("Handle", "CGearsLabyrinthHandle", k(31),
                [("Position", "%d:%d" % points["Start"]), ("Pivot", "28:28"), ("Width", 56), ("Height", 56),
                 ("Texture Name", "rot_handle.png"), ("Alpha Blend Mode", 1), ("Skip pathpoint", guid["Goal"])])
    return obj(game["name"], "CGearsLabyrinthMinigame", game["game"],
               game_props(game, [("Texture Name", "rot_table.png"), ("Handle 1", k(31)),
                                 ("Start Pathpoint 1", guid["Start"])]),
               body + hint_remark(obj, lambda n: k(70 + n), game["help"]) + back_to_the_page(obj, gi))


BOARDS = [fields_board, conditions_board, linked_board, two_parts_board, scrollable_board, switchable_board,
          labyrinth_board]


def back_to_the_page(obj, gi):
    """A finished game (solved or skipped) leads back to the page through the map's arrow, after a moment
    with the finished board on the screen."""
    switch = obj("BackToThePage", "CSwitchAction", K(gi, 91), [("Target", M(10))])
    return obj("OnFinished", "CHierarchyObject", K(gi, 90), [],
               puzzles_kit.after_a_moment(obj, lambda n: K(gi, n), 92, M(10), switch))


def write_map(obj, key, label, panel, write_map_file, fade_curtain, page_node):
    rng = random.Random(SEED)
    scene = ""
    for gi, game in enumerate(GAMES):
        board = BOARDS[gi](obj, panel, gi, game, rng)
        scene += obj(game["name"] + "Holder", "CWidget", game["holder"],
                     [("Visible", 0), ("Width", 0), ("Height", 0), ("No Input", 1)], board)
    scene += obj("Back", "CBackSwitcher", M(10),
                 [("Position", "24:680"), ("Width", 96), ("Height", 64), ("Texture Name", "arrow.png"),
                  ("Alpha Blend Mode", 1), ("Target", page_node), ("Cursor", "Nav Back"),
                  ("Cursor Context Text", "PUZZLES_BACK")])
    scene += fade_curtain(SCOPE, 40)
    body = obj("RotatingPuzzles", "CHierarchyRoot", M(1), [],
               obj("RotatingScene", "CScene2D", M(2), [("Scene Type", 0)], scene))
    write_map_file(MAP, """The rotating puzzles of the "Puzzles" page, one board each, every one in its own
     holder, hidden until the page's switcher shows it and starts its game on the way in: the drums of
     pictures turned by their lock buttons and checked by the check button (rotating fields), the levers set
     as the card shows (check conditions), the nine linked lamps (toggled linked buttons) and the yellow and
     blue arrows turned upright side by side (rotate two parts), the lighthouse picture's strips
     scrolled into place (match scrollable parts), the two windows clicked to the card's pictures
     (switchable fields read by a check conditions game), and the knob dragged through the turning gear
     to the goal (gears labyrinth). Every board starts from its solved state
     shuffled by legal moves on a fixed seed. A game once finished (solved or skipped), and the arrow in the
     bottom left corner at any time, lead back to the page.
     Written by demo/art/make_puzzles.py.""", body)


# ---- pictures --------------------------------------------------------------------------------------------

NONE = (0, 0, 0, 0)
RIM = (28, 20, 14, 255)


def disc(x, y, cx, cy, r):
    return math.hypot(x - cx, y - cy) - r


def symbol(kind):
    def pixel(x, y):
        # A light tile with the symbol drawn on it.
        if x < 3 or y < 3 or x > 124 or y > 124:
            return RIM
        base = (226, 214, 186, 255)
        if kind == "moon":
            if disc(x, y, 64, 64, 40) < 0 and disc(x, y, 82, 52, 34) > 0:
                return (240, 200, 60, 255)
        elif kind == "sun":
            d = disc(x, y, 64, 64, 26)
            a = math.atan2(y - 64, x - 64)
            if d < 0 or (d < 22 and math.cos(8 * a) > 0.6):
                return (235, 120, 40, 255)
        elif kind == "star":
            a = math.atan2(y - 64, x - 64) + math.pi / 2
            r = math.hypot(x - 64, y - 64)
            # Five sharp points: the radius falls off linearly between a point and the notch beside it.
            t = abs(((a * 5 / (2 * math.pi)) % 1.0) - 0.5) * 2
            if r < 18 + 28 * t ** 1.5:
                return (70, 110, 200, 255)
        elif kind == "leaf":
            u, v = (x - 64) * 0.7 + (y - 64) * 0.7, -(x - 64) * 0.7 + (y - 64) * 0.7
            if (u / 46.0) ** 2 + (v / 22.0) ** 2 < 1:
                return (70, 150, 60, 255) if abs(v) > 2 else (40, 90, 30, 255)
        return base
    return pixel


def table(x, y):
    # The board's felt: deep green with a soft vignette and a wooden rim.
    if x < 16 or x >= 1008 or y < 16 or y >= 752:
        return (90, 60, 36, 255) if (x + y) % 7 else (80, 52, 30, 255)
    d = ((x - 512) / 512.0) ** 2 + ((y - 384) / 384.0) ** 2
    return mix3((30, 70, 52, 255), (14, 36, 28, 255), min(1.0, d))


def mix3(a, b, t):
    return tuple(a[i] + (b[i] - a[i]) * t for i in range(4))


def card(x, y):
    if x < 3 or y < 3 or x > 316 or y > 92:
        return RIM
    return (236, 226, 200, 255)


def drum(x, y):
    if abs(x - 72) < 70 and abs(y - 72) < 70:
        if abs(x - 72) > 64 or abs(y - 72) > 64:
            return (170, 130, 60, 255)
        return (40, 30, 24, 255)
    return NONE


def round_button(down):
    def pixel(x, y):
        d = disc(x, y, 40, 40, 36)
        if d > 0:
            return NONE
        if d > -4:
            return RIM
        light = 0.7 if down else 1.0
        t = (y / 80.0) if not down else 1 - y / 80.0
        c = mix3((240, 200, 110, 255), (150, 100, 40, 255), t)
        return (c[0] * light, c[1] * light, c[2] * light, 255)
    return pixel


def lever(up):
    def pixel(x, y):
        # A slot in a brass plate with a knob at its top (up) or bottom (down).
        if 36 <= x <= 60 and 20 <= y <= 172:
            return (20, 16, 12, 255)
        ky = 40 if up else 152
        d = disc(x, y, 48, ky, 26)
        if d < -3:
            return (200, 60, 50, 255)
        if d < 0:
            return RIM
        if 16 <= x <= 80 and 0 <= y <= 191:
            return (170, 130, 60, 255) if x not in (16, 80) else RIM
        return NONE
    return pixel


def lamp(on):
    def pixel(x, y):
        d = disc(x, y, 56, 56, 48)
        if d > 0:
            glow = max(0.0, 1 - d / 8.0) if on else 0
            return (255, 220, 120, 160 * glow)
        if d > -5:
            return RIM
        if on:
            t = min(1.0, math.hypot(x - 48, y - 46) / 44.0)
            return mix3((255, 250, 200, 255), (240, 170, 50, 255), t)
        return (70, 64, 56, 255)
    return pixel


def arrow(colour):
    def pixel(x, y):
        d = disc(x, y, 64, 64, 60)
        if d > 0:
            return NONE
        if d > -4:
            return RIM
        inside = (abs(x - 64) < 12 and 40 <= y <= 108) or (y >= 14 and y < 48 and abs(x - 64) < (y - 14) * 0.9)
        if inside:
            return colour
        return (40, 34, 30, 230)
    return pixel


def turn_button(clockwise):
    def pixel(x, y):
        d = disc(x, y, 40, 40, 36)
        if d > 0:
            return NONE
        if d > -4:
            return RIM
        r = math.hypot(x - 40, y - 40)
        a = math.degrees(math.atan2(y - 40, x - 40)) % 360
        if 16 < r < 24 and 30 < a < 330:
            return (240, 230, 200, 255)
        # The arrow head at the end of the ring shows the way it turns.
        hx, hy = (60, 32) if clockwise else (20, 32)
        if abs(x - hx) + abs(y - hy) < 10:
            return (240, 230, 200, 255)
        return (110, 80, 50, 255)
    return pixel


def choose_button(colours):
    def pixel(x, y):
        if x < 3 or y < 3 or x > 140 or y > 52:
            return RIM
        half = x < 72
        return colours[0] if half or len(colours) == 1 else colours[1]
    return pixel


def lighthouse(x, y):
    """The whole picture of the strips (three strips wide): a white and red tower with its lit lantern on
    a rock under a night sky, the sea below."""
    if y > 300:
        return mix3((30, 60, 110, 255), (10, 24, 50, 255), (y - 300) / 84.0) if (x + 3 * y) % 23 else (80, 120, 170, 255)
    if disc(x, y, 192, 330, 150) < 0 and y > 262:
        return (70, 62, 56, 255)
    half = 24 + (262 - y) * 0.08
    if 100 <= y <= 262 and abs(x - 192) < half:
        return (200, 50, 40, 255) if (y // 32) % 2 else (236, 230, 216, 255)
    if 64 <= y < 100 and abs(x - 192) < 30:
        return (255, 230, 120, 255) if abs(x - 192) < 24 and y > 70 else RIM
    if 40 <= y < 64 and abs(x - 192) < 36 - (64 - y):
        return (40, 30, 24, 255)
    beam = abs((y - 82) - 0.25 * (x - 192)) < 10 + abs(x - 192) * 0.1 and x > 222
    if beam:
        return (250, 236, 170, 255)
    if disc(x, y, 300, 40, 18) < 0 and disc(x, y, 310, 34, 16) > 0:
        return (240, 220, 150, 255)
    return mix3((14, 20, 50, 255), (40, 50, 90, 255), y / 300.0)


def strip(i):
    def pixel(x, y):
        # A thin dark seam down each side of the strip.
        if x < 2 or x > STRIP_W - 3:
            return RIM
        return lighthouse(x + i * STRIP_W, y)
    return pixel


def strip_frame(x, y):
    w, h = 3 * STRIP_W + 24, STRIP_H + 24
    if x < 12 or y < 12 or x >= w - 12 or y >= h - 12:
        return RIM if x < 2 or y < 2 or x >= w - 2 or y >= h - 2 else (170, 130, 60, 255)
    return (20, 16, 12, 255)


def track(x, y):
    return (120, 90, 50, 255) if 2 <= x <= 13 and 2 <= y <= 13 else (60, 44, 28, 255)


def gear(x, y):
    # A brass wheel of twelve teeth with a dark hub; the notch at its top shows its turn.
    r = math.hypot(x - 80, y - 80)
    a = math.atan2(y - 80, x - 80)
    rim = 66 + (10 if math.cos(12 * a) > 0 else 0)
    if r > rim:
        return NONE
    if r > rim - 3:
        return RIM
    if abs(x - 80) < 8 and y < 40:
        return (60, 44, 28, 255)
    if r < 14:
        return (40, 30, 24, 255)
    return mix3((220, 180, 90, 255), (150, 110, 50, 255), r / 80.0)


def handle(x, y):
    d = disc(x, y, 28, 28, 24)
    if d > 0:
        return NONE
    if d > -3:
        return RIM
    return mix3((250, 240, 220, 255), (190, 60, 50, 255), min(1.0, math.hypot(x - 22, y - 20) / 26.0))


def goal(x, y):
    d = disc(x, y, 40, 40, 36)
    if d > 0 or d < -8:
        return NONE
    return (240, 200, 60, 255) if d < -2 else RIM


YELLOW = (240, 200, 50, 255)
BLUE = (60, 110, 220, 255)


def draw_pictures(write_png, mix):
    write_png("rot_table.png", 1024, 768, table)
    write_png("rot_card.png", 320, 96, card)
    write_png("rot_drum.png", 144, 144, drum)
    for s in SYMBOLS:
        write_png("rot_%s.png" % s, 128, 128, symbol(s))
    write_png("rot_button.png", 80, 80, round_button(False))
    write_png("rot_button_down.png", 80, 80, round_button(True))
    write_png("rot_lever_up.png", 96, 192, lever(True))
    write_png("rot_lever_down.png", 96, 192, lever(False))
    write_png("rot_lamp_on.png", 112, 112, lamp(True))
    write_png("rot_lamp_off.png", 112, 112, lamp(False))
    write_png("rot_arrow_yellow.png", 128, 128, arrow(YELLOW))
    write_png("rot_arrow_blue.png", 128, 128, arrow(BLUE))
    write_png("rot_turn_left.png", 80, 80, turn_button(True))
    write_png("rot_turn_right.png", 80, 80, turn_button(False))
    write_png("rot_choose_yellow.png", 144, 56, choose_button([YELLOW]))
    write_png("rot_choose_blue.png", 144, 56, choose_button([BLUE]))
    write_png("rot_choose_both.png", 144, 56, choose_button([YELLOW, BLUE]))
    for i in range(3):
        write_png("rot_strip_%d.png" % (i + 1), STRIP_W, STRIP_H, strip(i))
    write_png("rot_strip_frame.png", 3 * STRIP_W + 24, STRIP_H + 24, strip_frame)
    write_png("rot_track.png", 16, 16, track)
    write_png("rot_gear.png", 160, 160, gear)
    write_png("rot_handle.png", 56, 56, handle)
    write_png("rot_goal.png", 80, 80, goal)
    # The labyrinth's path points show as small white markers where the map is opened for editing (as the
    # resource check opens it): the marker's texture ships with the pictures.
    write_png("_whitetex.png", 4, 4, lambda x, y: (255, 255, 255, 255))
