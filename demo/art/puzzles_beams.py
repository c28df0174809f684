# The beams collection on the demo's "Puzzles" page (used by make_puzzles.py): its map
# (demo/Game/maps/puzzles_gears.zullmap), one board a game, each in its own holder that the page's switcher
# shows on the way in, and the boards' pictures. Both boards are solvable from any start: each piece turns
# one way only and comes round to its solved place within one full turn.
#
# Adding a game: one entry in GAMES (its name and the text key of its name; the help line's key is the
# name's with "_HELP") and its board function in BOARDS.
import math

import puzzles_kit
from puzzles_kit import back_to_the_page, game_props, hint_remark, square

NAME = "Gears"
TITLE = "PUZZLES_GEARS"
INDEX = 7
KEYS = puzzles_kit.Keys(7070)
NODE = "7000:1:1:0:0:0:0:0:0:55:20"
MAP = "puzzles_gears.zullmap"

GAMES = puzzles_kit.games(KEYS, [
    ("Lantern", "PUZZLE_LANTERN"),
    ("Rings", "PUZZLE_RINGS"),
    ("BallPath", "PUZZLE_BALLPATH"),
    ("Beams", "PUZZLE_BEAMS"),
    ("Clockwork", "PUZZLE_CLOCKWORK"),
    ("MusicBox", "PUZZLE_MUSICBOX"),
    ("Invitation", "PUZZLE_INVITATION"),
])

obj = panel = None  # the page script's builders, set by write_map


def pic(name):
    return "bms_%s.png" % name


# ---- the lantern: three bands of a paper lantern, each turned a state a click ------------------------

# The bands from the top: their states a full turn and where they stand.
LANTERN_BANDS = [("Top", 4, 210), ("Middle", 6, 384), ("Bottom", 4, 558)]
BAND_SIZE = 160


def lantern_board(gi, game, k):
    body = ""
    for i, (name, states, y) in enumerate(LANTERN_BANDS):
        body += obj(name, "CLanternPart", k(20 + i),
                    square(512, y, BAND_SIZE) + [("Texture Name", pic("band_%d" % states)), ("Alpha Blend Mode", 1),
                                                 ("States count", states), ("Rotate speed", 270)])
    return obj(game["name"], "CLanternMinigame", game["game"],
               game_props(game, [("Texture Name", pic("lantern"))]),
               body + hint_remark(obj, k, game["help"]) + back_to_the_page(obj, k, KEYS))


# ---- concentric rings: the fish on the old well's lid --------------------------------------------------

# The rings from the outmost in: their name, the game's command, diameter, steps and direction. A click on a
# ring's band (above the next ring in) calls its command.
RINGS = [("Outmost", "RotateOutmost", 460, 8, True), ("Outer", "RotateOuter", 350, 6, False),
         ("Inner", "RotateInner", 240, 6, True), ("Inmost", "RotateInmost", 130, 4, False)]
RINGS_CENTRE = (512, 390)


def rings_board(gi, game, k):
    body = ""
    fields = []
    for i, (name, command, size, steps, clockwise) in enumerate(RINGS):
        n = 30 + i * 4
        call = obj("OnClick", "CHierarchyObject", k(n + 1), [],
                   obj("Call", "CCallFunctionAction", k(n + 2), [("Object", game["game"]), ("Function", command)]))
        body += obj(name, "CPanel", k(n),
                    square(RINGS_CENTRE[0], RINGS_CENTRE[1], size) + [("Texture Name", pic("ring_%d" % i)),
                                                                      ("Alpha Blend Mode", 1)], call)
        fields += [("%s Ring.%s Ring" % (name, name), k(n)), ("%s Ring.Rotates clockwise" % name, int(clockwise)),
                   ("%s Ring.Possible steps" % name, steps)]
    return obj(game["name"], "CFishMinigame", game["game"],
               game_props(game, [("Texture Name", pic("well"))] + fields + [("Rotation speed", 0.6)]),
               body + hint_remark(obj, k, game["help"]) + back_to_the_page(obj, k, KEYS))


# ---- gears and ball path: a brass ball led along the grooves of a board, through two turning gates ---

# The pathpoints: name, place, the pathpoints it leads on to, its progress along the way and its marks.
# The fork F leads up to a dead end U or on to the first gate; each gate is a gear sitting on the groove
# with a channel through it, shut unless the channel lies along the groove.
BALL_POINTS = [("S", (140, 620), ["P1"], 0, "start"), ("P1", (140, 300), ["F"], 1, ""),
               ("F", (380, 300), ["U", "G1"], 2, ""), ("U", (380, 140), [], 1.5, ""),
               ("G1", (560, 300), ["P2"], 3, "gate"), ("P2", (800, 300), ["G2"], 4, ""),
               ("G2", (800, 470), ["E"], 5, "gate"), ("E", (800, 630), [], 6, "end")]
# The gears: name, its gate, the picture's channel, its setting at the start, the turn a click makes. The
# channel lies along the groove at settings 0 and 180, so either solves it.
BALL_GEARS = [("Gear1", "G1", "across", 90, "RotateLeft45"), ("Gear2", "G2", "down", 135, "RotateRight45")]
GEAR_SIZE = 130
BALL_SIZE = 36


def ballpath_board(gi, game, k):
    keys = {name: k(20 + i) for i, (name, _, _, _, _) in enumerate(BALL_POINTS)}
    body = ""
    for i, (name, (x, y), nexts, progress, mark) in enumerate(BALL_POINTS):
        props = [("Position", "%d:%d" % (x, y)), ("Next pathpoints", "|".join(keys[n] for n in nexts)),
                 ("Progress", progress)]
        props += {"start": [("Start pathpoint", 1)], "end": [("End pathpoint", 1)],
                  "gate": [("Blocked", 1)]}.get(mark, [])
        body += obj(name, "CPathpoint", keys[name], props)
    for i, (name, gate, channel, setting, turn) in enumerate(BALL_GEARS):
        n = 40 + i * 10
        x, y = dict((p[0], p[1]) for p in BALL_POINTS)[gate]

        def call(event, m, target, function):
            return obj(event, "CHierarchyObject", k(n + m), [],
                       obj("Call", "CCallFunctionAction", k(n + m + 1), [("Object", target), ("Function", function)]))

        body += obj(name, "CGear", k(n),
                    square(x, y, GEAR_SIZE) + [("Texture Name", pic("gear_" + channel)), ("Alpha Blend Mode", 1),
                                               ("Rotation", "%.6f" % -math.radians(setting)),
                                               ("Solution 1", 0), ("Solution 2", 180),
                                               ("Pathpoint to block", keys[gate]),
                                               ("gear_current_setting", setting)],
                    call("OnClick", 1, k(n), turn) + call("On solved", 3, keys[gate], "Unblock") +
                    call("On not solved", 5, keys[gate], "Block"))
    x, y = BALL_POINTS[0][1]
    body += obj("Ball", "CPanel", k(70),
                square(x, y, BALL_SIZE) + [("Texture Name", pic("ball")), ("Alpha Blend Mode", 1), ("No Input", 1)])
    return obj(game["name"], "CGearsMinigame", game["game"],
               game_props(game, [("Texture Name", pic("grooves")), ("Ball", k(70))]),
               body + hint_remark(obj, k, game["help"]) + back_to_the_page(obj, k, KEYS))


# ---- light beams: the signal lamp's light led by two mirrors to the lens --------------------------------

# The lamp (a source of red and green light, so yellow) faces right at the first mirror; each mirror is a
# silvered bar turned an eighth of a turn by a click; leaning right the first sends the light down to the
# second and the second sends it right, into the lens. Every mirror comes round within four clicks.
LAMP = (120, 200)
BEAM_MIRRORS = [("Mirror1", (520, 200), 90), ("Mirror2", (520, 560), 0)]
LENS = (900, 560)
MIRROR_W, MIRROR_H = 120, 24


def beams_board(gi, game, k):
    pieces = obj("Lamp", "CBeamsMGSource", k(20),
                 square(LAMP[0], LAMP[1], 80) + [("Texture Name", pic("lamp")), ("Alpha Blend Mode", 1),
                                                 ("No Input", 1), ("Blue", 0)])
    for i, (name, (x, y), degrees) in enumerate(BEAM_MIRRORS):
        pieces += obj(name, "CBeamsMGMirror", k(21 + i),
                      [("Position", "%d:%d" % (x, y)), ("Width", MIRROR_W), ("Height", MIRROR_H),
                       ("Pivot", "%d:%d" % (MIRROR_W // 2, MIRROR_H // 2)), ("Texture Name", pic("mirror")),
                       ("Alpha Blend Mode", 1), ("Rotation", "%.6f" % math.radians(degrees)),
                       ("Can be rotated", 1), ("Rotation angle", "%.6f" % (math.pi / 4))])
    pieces += obj("Lens", "CBeamsMGTarget", k(25),
                  square(LENS[0], LENS[1], 70) + [("Texture Name", pic("lens")), ("Alpha Blend Mode", 1),
                                                  ("No Input", 1), ("Required beam sources", k(20)),
                                                  ("Required beam colors", "1:1:0:1")])
    box = obj("Room", "CBeamsMGBoundingBox", k(10),
              [("Width", 1024), ("Height", 768), ("Color", "1:1:1:0"), ("No Input", 1)], pieces)
    return obj(game["name"], "CBeamsMinigame", game["game"],
               game_props(game, [("Texture Name", pic("room")), ("Bounding Box", k(10))]),
               box + hint_remark(obj, k, game["help"]) + back_to_the_page(obj, k, KEYS))


# ---- gears on pins: the clockwork of the tower clock and the music box -----------------------------------

# The clock's spring barrel (the motor, turning on its own) on the left and the bell wheel (the finish
# gear) on the right, two empty pins between them; below, the tray with two wheels that fit and a big one
# that overlaps the barrel or the bell wheel wherever it goes. Each: name, place, radius.
PIN_MOTOR = ("Barrel", (250, 330), 70)
PIN_FINISH = ("BellWheel", (530, 330), 60)
PIN_FREE = [("PinA", (355, 330)), ("PinB", (435, 330))]
PIN_LOOSE = [("Wheel1", (300, 630), 45), ("Wheel2", (500, 630), 45), ("BigWheel", (770, 630), 65)]
PIN_TRAY = ((560, 630), (800, 200))
PIN_SIZE = 24


def pin_gears_board(game, k, classes, storage):
    gear_class, pin_class, area_class, game_class = classes
    pins = obj(PIN_MOTOR[0] + "Pin", pin_class, k(20), square(PIN_MOTOR[1][0], PIN_MOTOR[1][1], PIN_SIZE) +
               [("Texture Name", pic("pin")), ("Alpha Blend Mode", 1)])
    pins += obj(PIN_FINISH[0] + "Pin", pin_class, k(21), square(PIN_FINISH[1][0], PIN_FINISH[1][1], PIN_SIZE) +
                [("Texture Name", pic("pin")), ("Alpha Blend Mode", 1)])
    for i, (name, (x, y)) in enumerate(PIN_FREE):
        pins += obj(name, pin_class, k(22 + i), square(x, y, PIN_SIZE) + [("Texture Name", pic("pin")),
                                                                          ("Alpha Blend Mode", 1)])
    (tx, ty), (tw, th) = PIN_TRAY
    slots = ""
    if storage:
        for i, (name, (x, y), _) in enumerate(PIN_LOOSE):
            slots += obj("Slot%d" % (i + 1), pin_class, k(30 + i),
                         square(x - tx, y - ty, PIN_SIZE) + [("Texture Name", pic("pin")), ("Alpha Blend Mode", 1)])
    tray = obj("Tray", area_class, k(29), square(tx, ty, tw, th), slots)
    tray_picture = obj("TrayPicture", "CPanel", k(28), square(tx, ty, tw, th) +
                       [("Texture Name", pic("tray")), ("Alpha Blend Mode", 1), ("No Input", 1)])

    def gear(name, n, place, radius, more):
        return obj(name, gear_class, k(n), square(place[0], place[1], 2 * radius) +
                   [("Texture Name", pic("cog_%d" % radius)), ("Alpha Blend Mode", 1), ("Radius", radius)] + more)
    gears = gear(PIN_MOTOR[0], 40, PIN_MOTOR[1], PIN_MOTOR[2], [("Gear Locked", 1), ("Rotation Speed", 1.2)])
    gears += gear(PIN_FINISH[0], 41, PIN_FINISH[1], PIN_FINISH[2], [("Gear Locked", 1)])
    for i, (name, place, radius) in enumerate(PIN_LOOSE):
        skip = [("Skip Attach Pin", k(22 + i))] if i < len(PIN_FREE) else []
        gears += gear(name, 42 + i, place, radius, skip)
    return obj(game["name"], game_class, game["game"],
               game_props(game, [("Texture Name", pic("clock_plate")), ("Finish Gears", k(41))]),
               tray_picture + tray + pins + gears + hint_remark(obj, k, game["help"]) + back_to_the_page(obj, k, KEYS))


def clockwork_board(gi, game, k):
    return pin_gears_board(game, k, ("CGear2Object", "CGear2Pin", "CGear2PutDownArea", "CGears2Minigame"), False)


def music_box_board(gi, game, k):
    return pin_gears_board(game, k, ("CGears3Object", "CGears3Pin", "CGears3PutDownArea", "CGears3Minigame"), True)


# ---- invitation gears: the clockwork of the keeper's old clock ---------------------------------------------

# Three pins in a row on the clock's plate; each wants its own gear, and the three, side by side, just mesh.
# The gears wait in the four slots of the tray below (one of them too wide for any pin beside a gear); a
# click on a slot takes its gear into the hand, and a click on a pin (or the gear let go there) puts it on,
# when it neither reaches past a gear on another pin nor covers an empty pin. With every pin holding its own
# gear the clockwork turns and the game finishes. Each pin: its name, its group, its place, its gear's width
# and the way it turns.
INVITATION_PINS = [("PinA", "Left", (300, 330), 160, True), ("PinB", "Left", (430, 330), 100, False),
                   ("PinC", "Right", (550, 330), 140, True)]
# The tray's slots: its group and place, and the width of the gear it holds at the start (200 is the
# decoy).
INVITATION_SLOTS = [("Left", (190, 570), 200), ("Left", (400, 570), 140), ("Right", (624, 570), 160),
                    ("Right", (834, 570), 100)]
INVITATION_TOLERANCE = 4
INVITATION_PIN_SIZE = 40


def invitation_fits(place, width, others):
    """Whether a gear of the width fits on the pin at the place beside the others (place, width or None)."""
    for other, held in others:
        room = math.hypot(place[0] - other[0], place[1] - other[1])
        if held:
            room -= held / 2.0 - INVITATION_TOLERANCE
        if width / 2.0 > room:
            return False
    return True


def invitation_board(gi, game, k):
    # The pins' own gears fit in order, and the decoy fits nowhere beside a gear on a neighbouring pin.
    placed = []
    for _, _, place, width, _ in INVITATION_PINS:
        others = [(p, w) for p, w in placed] + [(p[2], None) for p in INVITATION_PINS if p[2] not in [q for q, _ in placed] and p[2] != place]
        assert invitation_fits(place, width, others), place
        placed.append((place, width))
    assert sorted(w for _, _, w in INVITATION_SLOTS) == sorted([p[3] for p in INVITATION_PINS] + [200])
    body = ""
    gear_keys = {}
    slots = {"Left": "", "Right": ""}
    for i, (group, (x, y), width) in enumerate(INVITATION_SLOTS):
        gear_keys[width] = k(60 + i)
        gear = obj("Gear%d" % width, "CInvitationGear", k(60 + i),
                   [("Visible", 0), ("Item name", "PUZZLE_INVITATION_GEAR"), ("Width", width), ("Height", width),
                    ("Texture Name", pic("inv_gear_%d" % width)), ("Icon Image", pic("inv_gear_%d" % width)),
                    ("Alpha Blend Mode", 1)])
        slots[group] += obj("Slot%d" % (i + 1), "CInvitationPin", k(50 + i),
                            square(x, y, INVITATION_PIN_SIZE) + [("Texture Name", pic("inv_pin")), ("Alpha Blend Mode", 1),
                                                                 ("Item Pattern Name", "Gear")], gear)
    pins = {"Left": "", "Right": ""}
    for i, (name, group, (x, y), width, way) in enumerate(INVITATION_PINS):
        pins[group] += obj(name, "CInvitationPin", k(30 + i),
                           square(x, y, INVITATION_PIN_SIZE) + [("Texture Name", pic("inv_pin")), ("Alpha Blend Mode", 1),
                                                                ("Item Pattern Name", "Gear"), ("Valid gear", gear_keys[width]),
                                                                ("Rotation direction", int(way))])
    group = lambda name, n, children: obj(name, "CWidget", k(n), [("Width", 0), ("Height", 0), ("No Input", 1)], children)
    body += group("LeftPins", 20, pins["Left"]) + group("RightPins", 21, pins["Right"])
    body += group("LeftTray", 22, slots["Left"]) + group("RightTray", 23, slots["Right"])
    return obj(game["name"], "CInvitationMinigame", game["game"],
               game_props(game, [("Texture Name", pic("inv_plate")), ("Left pin Group", k(20)),
                                 ("Right pin Group", k(21)), ("Left container", k(22)), ("Right container", k(23)),
                                 ("Tolerance", INVITATION_TOLERANCE), ("Rotation time", 0.6),
                                 ("Rotation length", 1), ("Skip flight time", 0.2)]),
               body + hint_remark(obj, k, game["help"]) + back_to_the_page(obj, k, KEYS))


BOARDS = [lantern_board, rings_board, ballpath_board, beams_board, clockwork_board, music_box_board,
          invitation_board]


def write_map(obj_, key, label, panel_, write_map_file, fade_curtain, page_node):
    global obj, panel
    obj, panel = obj_, panel_
    puzzles_kit.write_collection_map(
        __import__(__name__), BOARDS, obj, write_map_file, fade_curtain, page_node,
        """The beams, gears and rotating parts collection of the "Puzzles" page, one board each, every one in
     its own holder, hidden until the page's switcher shows it and starts its game on the way in: the paper
     lantern whose three painted bands are set askew, each turned a state on by a click until every band's
     red mark points up (lantern), and the fish carved on the old well's lid in four rings, each turned a
     step its own way by a click on it until the fish is whole (concentric rings), and the brass ball that
     follows the pointer along the grooves of a board, past a fork with a dead end, through two gears whose
     channels let it pass once a click or two has turned them along the groove (gears and ball path), and
     the signal lamp whose yellow light two mirrors, each turned an eighth of a turn by a click, lead down
     and across into the lens (light beams), and the tower clock's works and the music box's, where the
     spring barrel turns on its own and two wheels carried from the tray onto the two empty pins between it
     and the bell wheel close the train and ring the bell; the big wheel fits on neither pin (gears on pins,
     the clock's wheels lying loose in the tray, the music box's on pegs in it), and the old clock's three
     pins, each given its own gear from the tray below (taken into the hand and put on), the three meshing
     and turning together (invitation gears). Each
     piece comes round to its place within one full turn, every wheel can go back to the tray, and every
     gear of the old clock has its pin, so every board is solvable from its start. A game once finished
     (solved or skipped), and the arrow in the bottom left corner at any time, lead back to the page.
     Written by demo/art/make_puzzles.py.""")


# ---- pictures ----------------------------------------------------------------------------------------

NONE = (0, 0, 0, 0)
PAPER = (230, 120, 60, 255)
PAPER_DARK = (170, 70, 40, 255)
GOLD = (240, 200, 90, 255)
STONE = (120, 116, 108, 255)
STONE_DARK = (80, 76, 70, 255)


def lantern_picture(x, y):
    # A paper lantern hanging in the night from a cord: a dark cap and foot and a warm glow round it.
    sky = (16, 18, 44, 255)
    glow = max(0.0, 1.0 - math.hypot(x - 512, y - 384) / 420.0)
    base = tuple(sky[i] + (90, 60, 20, 0)[i] * glow for i in range(4))
    if 508 <= x <= 516 and y < 110:
        return (40, 30, 24, 255)
    if 440 <= x <= 584 and (110 <= y <= 128 or 640 <= y <= 660):
        return (40, 30, 24, 255)
    return base


def band(states):
    def pixel(x, y):
        # A round band of the lantern's paper with ribs; its red mark at the top when it is in place.
        c = (BAND_SIZE - 1) / 2.0
        dx, dy = x - c, y - c
        r = math.hypot(dx, dy)
        if r > c:
            return NONE
        if abs(dx) <= 9 and y <= 30:
            return (200, 30, 30, 255)
        if r > c - 6:
            return PAPER_DARK
        a = math.atan2(dy, dx)
        if abs(math.sin(a * states)) < 0.06 and r > 20:
            return PAPER_DARK
        shade = 0.5 + 0.5 * math.cos(a)
        return tuple(PAPER[i] * (0.8 + 0.2 * shade) for i in range(3)) + (255,)
    return pixel


def well_picture(x, y):
    # The old well seen from above, its stone rim round the wooden lid the rings are carved in.
    r = math.hypot(x - RINGS_CENTRE[0], y - RINGS_CENTRE[1])
    if r < 236:
        return (90, 64, 40, 255)
    if r < 300:
        return STONE if (int(math.atan2(y - RINGS_CENTRE[1], x - RINGS_CENTRE[0]) * 8) % 2) else STONE_DARK
    return (30, 44, 30, 255)


def fish_at(px, py):
    # The fish carved across the rings, nose up: a body of an ellipse, a tail below, an eye.
    dx, dy = px, py
    if (dx / 60.0) ** 2 + (dy / 170.0) ** 2 <= 1.0 and dy < 120:
        return "eye" if math.hypot(dx - 18, dy + 120) < 9 else "body"
    if 150 <= dy <= 215 and abs(dx) <= (dy - 130) * 0.9:
        return "body"
    return None


def ring_picture(i):
    size = RINGS[i][2]
    inner = RINGS[i + 1][2] / 2.0 if i + 1 < len(RINGS) else 0.0

    def pixel(x, y):
        c = (size - 1) / 2.0
        dx, dy = x - c, y - c
        r = math.hypot(dx, dy)
        if r > c or r < inner - 1:
            return NONE
        if r > c - 4:
            return (60, 40, 24, 255)
        part = fish_at(dx, dy)
        if part == "eye":
            return (30, 30, 40, 255)
        if part == "body":
            return mix_scale(GOLD, 0.85 + 0.15 * math.cos(dy / 20.0))
        return (120 + 10 * i, 84 + 6 * i, 52, 255)
    return pixel


def mix_scale(colour, s):
    return tuple(colour[j] * s for j in range(3)) + (255,)


def grooves_picture(x, y):
    # A dark wooden board with brass-lined grooves between the pathpoints the ball runs along.
    g = ((x * 7 + y * 13) % 17) / 17.0
    base = (62 + 14 * g, 42 + 10 * g, 28 + 6 * g, 255)
    places = dict((p[0], p[1]) for p in BALL_POINTS)
    d = min(segment_distance(x, y, places[a], places[b]) for a, _, nexts, _, _ in BALL_POINTS for b in nexts)
    if d < 14:
        return (28, 20, 14, 255)
    if d < 18:
        return (180, 140, 60, 255)
    if math.hypot(x - places["E"][0], y - places["E"][1]) < 30:
        return (220, 190, 90, 255)
    return base


def segment_distance(x, y, a, b):
    dx, dy = b[0] - a[0], b[1] - a[1]
    t = max(0.0, min(1.0, ((x - a[0]) * dx + (y - a[1]) * dy) / float(dx * dx + dy * dy)))
    return math.hypot(x - a[0] - t * dx, y - a[1] - t * dy)


def gear_picture(channel):
    def pixel(x, y):
        # A brass cog with a channel right through it, across or down when the gear stands at 0.
        c = (GEAR_SIZE - 1) / 2.0
        dx, dy = x - c, y - c
        r = math.hypot(dx, dy)
        teeth = 56 + 8 * (1 if math.cos(math.atan2(dy, dx) * 12) > 0 else 0)
        if r > teeth:
            return NONE
        if abs(dy if channel == "across" else dx) < 15:
            return (28, 20, 14, 255)
        if r < 10:
            return (90, 70, 30, 255)
        return mix_scale(GOLD, 0.7 + 0.3 * (1.0 - r / 64.0))
    return pixel


def ball_picture(x, y):
    c = (BALL_SIZE - 1) / 2.0
    r = math.hypot(x - c, y - c)
    if r > c:
        return NONE
    shine = max(0.0, 1.0 - math.hypot(x - c + 6, y - c + 6) / 14.0)
    return tuple(min(255, v * (0.7 + 0.3 * (1 - r / c)) + 90 * shine) for v in (200, 170, 110)) + (255,)


def room_picture(x, y):
    # The lamp room at night: dark boards, a faint glow round the lamp, a round window behind the lens.
    g = ((x * 7 + y * 13) % 17) / 17.0
    base = (30 + 8 * g, 26 + 6 * g, 40 + 8 * g, 255)
    glow = max(0.0, 1.0 - math.hypot(x - LAMP[0], y - LAMP[1]) / 160.0)
    if math.hypot(x - LENS[0], y - LENS[1]) < 70:
        base = (20, 30, 70, 255)
    return tuple(min(255, base[i] + (120, 100, 30, 0)[i] * glow) for i in range(4))


def lamp_picture(x, y):
    # A brass lamp with its glass facing right.
    if 8 <= x <= 44 and 14 <= y <= 66:
        return (170, 130, 50, 255)
    if 44 < x <= 72 and abs(y - 40) <= (x - 44) * 0.6 + 10:
        return (255, 240, 120, 255)
    return NONE


def mirror_picture(x, y):
    # A silvered bar in a dark frame.
    if x < 3 or y < 3 or x >= MIRROR_W - 3 or y >= MIRROR_H - 3:
        return (60, 50, 40, 255)
    shine = 0.8 + 0.2 * math.sin(x / 9.0)
    return (int(200 * shine), int(215 * shine), int(230 * shine), 255)


def lens_picture(x, y):
    # A round lens in a brass ring.
    r = math.hypot(x - 34.5, y - 34.5)
    if r > 34:
        return NONE
    if r > 29:
        return (180, 140, 60, 255)
    return (140, 190, 230, 200)


def cog_picture(radius):
    def pixel(x, y):
        # A brass wheel with teeth, a dark hub and spokes, so its turning shows.
        c = (2 * radius - 1) / 2.0
        dx, dy = x - c, y - c
        r = math.hypot(dx, dy)
        a = math.atan2(dy, dx)
        teeth = radius - 1 - (6 if math.cos(a * max(8, radius // 4)) < 0 else 0)
        if r > teeth:
            return NONE
        if r < 7:
            return (60, 40, 20, 255)
        if r < radius * 0.7 and min(abs(math.sin(a * 2)), abs(math.cos(a * 2))) > 0.25 and r > 12:
            return (50, 36, 24, 255) if min(abs(math.sin(a * 2)), abs(math.cos(a * 2))) > 0.35 else GOLD
        return mix_scale(GOLD, 0.65 + 0.35 * (1.0 - r / radius))
    return pixel


def pin_picture(x, y):
    r = math.hypot(x - (PIN_SIZE - 1) / 2.0, y - (PIN_SIZE - 1) / 2.0)
    if r > PIN_SIZE / 2.0:
        return NONE
    return (40, 40, 44, 255) if r > 4 else (150, 150, 160, 255)


def clock_plate_picture(x, y):
    # The brass plate of the works, screwed to a dark wall, the bell above the bell wheel.
    g = ((x * 5 + y * 11) % 13) / 13.0
    if 60 <= x <= 964 and 150 <= y <= 480:
        edge = min(x - 60, 964 - x, y - 150, 480 - y)
        return mix_scale((190, 150, 70, 255), (0.6 if edge < 6 else 0.8) + 0.05 * g)
    if math.hypot(x - PIN_FINISH[1][0], y - 90) < 50 and y < 120:
        return (200, 170, 60, 255)
    return (34 + 6 * g, 28 + 4 * g, 26 + 4 * g, 255)


def tray_picture(x, y):
    w, h = PIN_TRAY[1]
    edge = min(x, w - 1 - x, y, h - 1 - y)
    if edge < 8:
        return (70, 44, 24, 255)
    return (110, 74, 44, 230)


def inv_plate(x, y):
    # The old clock opened: a brass plate over dark wood, a tray of planks below it.
    g = ((x * 7 + y * 13) % 17) / 17.0
    if 470 <= y < 668:
        if y < 478 or y >= 660:
            return (40, 26, 16, 255)
        return (104 + 12 * g, 70 + 8 * g, 40 + 4 * g, 255)
    if 120 <= x < 760 and 150 <= y < 450:
        if x < 128 or y < 158 or x >= 752 or y >= 442:
            return (110, 80, 30, 255)
        return mix_scale(GOLD, 0.55 + 0.12 * g)
    return (36 + 8 * g, 26 + 6 * g, 20 + 4 * g, 255)


def inv_pin(x, y):
    # A brass pin seen from above.
    r = math.hypot(x - 19.5, y - 19.5)
    if r > 12:
        return NONE
    if r > 9:
        return (70, 50, 20, 255)
    return mix_scale(GOLD, 0.8 + 0.2 * (1.0 - r / 9.0))


def inv_gear(width):
    def pixel(x, y):
        # A brass gear of its width, its teeth round the rim, a hub and spokes.
        c = (width - 1) / 2.0
        dx, dy = x - c, y - c
        r = math.hypot(dx, dy)
        a = math.atan2(dy, dx)
        rim = c - 8
        teeth = max(8, int(width / 10))
        if r > c or (r > rim and math.cos(a * teeth) < 0):
            return NONE
        if r < 10:
            return (70, 50, 20, 255)
        if r < rim - 10 and r > 18 and abs(math.sin(a * 3)) > 0.25:
            return NONE
        return mix_scale(GOLD, 0.65 + 0.35 * (1.0 - r / c))
    return pixel


def draw_pictures(write_png, mix):
    write_png(pic("inv_plate"), 1024, 768, inv_plate)
    write_png(pic("inv_pin"), INVITATION_PIN_SIZE, INVITATION_PIN_SIZE, inv_pin)
    for _, _, width in INVITATION_SLOTS:
        write_png(pic("inv_gear_%d" % width), width, width, inv_gear(width))
    write_png(pic("lantern"), 1024, 768, lantern_picture)
    for states in sorted({b[1] for b in LANTERN_BANDS}):
        write_png(pic("band_%d" % states), BAND_SIZE, BAND_SIZE, band(states))
    write_png(pic("well"), 1024, 768, well_picture)
    for i in range(len(RINGS)):
        write_png(pic("ring_%d" % i), RINGS[i][2], RINGS[i][2], ring_picture(i))
    write_png(pic("grooves"), 1024, 768, grooves_picture)
    for channel in sorted({g[2] for g in BALL_GEARS}):
        write_png(pic("gear_" + channel), GEAR_SIZE, GEAR_SIZE, gear_picture(channel))
    write_png(pic("ball"), BALL_SIZE, BALL_SIZE, ball_picture)
    write_png(pic("room"), 1024, 768, room_picture)
    write_png(pic("lamp"), 80, 80, lamp_picture)
    write_png(pic("mirror"), MIRROR_W, MIRROR_H, mirror_picture)
    write_png(pic("lens"), 70, 70, lens_picture)
    for radius in sorted({PIN_MOTOR[2], PIN_FINISH[2]} | {g[2] for g in PIN_LOOSE}):
        write_png(pic("cog_%d" % radius), 2 * radius, 2 * radius, cog_picture(radius))
    write_png(pic("pin"), PIN_SIZE, PIN_SIZE, pin_picture)
    write_png(pic("clock_plate"), 1024, 768, clock_plate_picture)
    write_png(pic("tray"), PIN_TRAY[1][0], PIN_TRAY[1][1], tray_picture)
