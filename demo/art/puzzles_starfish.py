# The rotating starfish on the demo's "Puzzles" page (used by make_puzzles.py), a game of the beams collection
# under a tab of its own: the game takes every starfish of the whole map it stands in, so it has a map of its
# own (demo/Game/maps/puzzles_starfish.zullmap). Three starfish in the rock pool, each with a gem on every arm;
# where two starfish reach for each other a pair of shells shows the gems of the two arms that meet there. A
# click turns a starfish a fifth of a turn back; the first start sets each one 1 .. 3 steps from home, so a few
# clicks on each always bring it round, and only the home steps of all three make every pair alike.
import itertools
import math

import puzzles_kit
from puzzles_kit import back_to_the_page, game_props, hint_remark, square

NAME = "Starfish"
TITLE = "PUZZLES_STARFISH"
INDEX = 10
KEYS = puzzles_kit.Keys(7075)
NODE = "7000:1:1:0:0:0:0:0:0:55:25"
MAP = "puzzles_starfish.zullmap"

GAMES = puzzles_kit.games(KEYS, [("Starfish", "PUZZLE_STARFISH")])

obj = panel = None  # the page script's builders, set by write_map

GEMS = {"ruby": (220, 40, 60), "emerald": (40, 190, 90), "sapphire": (50, 90, 230), "amber": (240, 170, 30),
        "amethyst": (160, 70, 200)}
SIZE = 240  # a starfish's picture
ARM_GEM = 78  # how far out on its arm a gem sits
SHELL, SHELL_OUT = 44, 150  # a notifier's size and how far from its starfish's middle it stands

# The starfish: name, middle, turn of the whole starfish (degrees, clockwise), the gem on each arm from the
# top one clockwise, and the arms that reach for its two neighbours (first and second connection).
STARFISH = [("A", (512, 236), 0, ["amber", "sapphire", "emerald", "ruby", "amethyst"], 3, 2),
            ("B", (352, 513), 18, ["ruby", "amber", "sapphire", "emerald", "amethyst"], 0, 1),
            ("C", (672, 513), -18, ["emerald", "sapphire", "ruby", "amethyst", "amber"], 4, 0)]
# The three meeting places, each a pair of notifiers: (starfish, its connection: 0 first, 1 second) twice.
PAIRS = [((0, 0), (1, 0)), ((1, 1), (2, 0)), ((2, 1), (0, 1))]


def pic(name):
    return "sfm_%s.png" % name


def arm_angle(turn, arm):
    return math.radians(turn + 72 * arm)


def gem_at(starfish, arm, step):
    # As the game reads it: a starfish at a step holds on an arm the gem that many arms back.
    return starfish[3][(arm - step) % 5]


def connection_arm(starfish, connection):
    return starfish[4] if connection == 0 else starfish[5]


def solved(steps):
    return all(gem_at(STARFISH[a], connection_arm(STARFISH[a], ca), steps[a]) ==
               gem_at(STARFISH[b], connection_arm(STARFISH[b], cb), steps[b]) for (a, ca), (b, cb) in PAIRS)


# Only the home step of every starfish makes the three pairs alike, so the board has the one solution.
assert [s for s in itertools.product(range(5), repeat=3) if solved(s)] == [(0, 0, 0)]


def starfish_board(gi, game, k):
    body = ""
    for i, (name, (x, y), turn, gems, first, second) in enumerate(STARFISH):
        body += obj(name, "CStarfishObject", k(10 + i),
                    square(x, y, SIZE) + [("Rotation", "%.6f" % math.radians(turn)),
                                          ("Texture Name", pic("starfish_" + name.lower())),
                                          ("Alpha Blend Mode", 1), ("Rotation time", 0.6),
                                          ("First connection", first), ("Second connection", second)] +
                    [(field, pic("gem_" + gem)) for field, gem in
                     zip(["First gem", "Second gem", "Third gem", "Fourth gem", "Fifth gem"], gems)])
    fields = []
    for p, pair in enumerate(PAIRS):
        for side, (s, connection) in zip("ab", pair):
            name, (x, y), turn = STARFISH[s][:3]
            a = arm_angle(turn, connection_arm(STARFISH[s], connection))
            nx, ny = x + SHELL_OUT * math.sin(a), y - SHELL_OUT * math.cos(a)
            n = 20 + p * 2 + (side == "b")
            body += obj("Notifier%d%s" % (p + 1, side), "CStarfishNotifier", k(n),
                        square(int(round(nx)), int(round(ny)), SHELL) +
                        [("Alpha Blend Mode", 1), ("No Input", 1), ("Starfish object", k(10 + s)),
                         ("Starfish connection", connection)])
            fields.append(("StarfishNotifier%d%s" % (p + 1, side), k(n)))
    return obj(game["name"], "CStarfishMinigame", game["game"],
               game_props(game, [("Texture Name", pic("pool"))] + fields),
               body + hint_remark(obj, k, game["help"]) + back_to_the_page(obj, k, KEYS))


BOARDS = [starfish_board]


def write_map(obj_, key, label, panel_, write_map_file, fade_curtain, page_node):
    global obj, panel
    obj, panel = obj_, panel_
    puzzles_kit.write_collection_map(
        __import__(__name__), BOARDS, obj, write_map_file, fade_curtain, page_node,
        """The rotating starfish of the "Puzzles" page (a game of the beams collection) in a map of its own,
     since the game takes every starfish of the whole map: three starfish in a rock pool, a gem on every arm,
     each turned a fifth of a turn back by a click, with a pair of shells at each place where two of them
     reach for each other showing the gems of the two arms that meet there; with every pair alike the game
     is solved. Each starfish starts a few steps from home, so a few clicks bring it round. A game once
     finished (solved or skipped), and the arrow in the bottom left corner at any time, lead back to the
     page. Written by demo/art/make_puzzles.py.""")


# ---- pictures ----------------------------------------------------------------------------------------

NONE = (0, 0, 0, 0)


def pool(x, y):
    # A rock pool seen from above: sand under clear water, ripples of light, dark rocks round the edge.
    r = math.hypot((x - 512) / 470.0, (y - 400) / 350.0)
    if r > 1.0:
        g = ((x * 7 + y * 13) % 17) / 17.0
        return (58 + 20 * g, 54 + 18 * g, 60 + 16 * g, 255)
    ripple = 0.5 + 0.5 * math.sin(x / 23.0 + math.sin(y / 31.0) * 2.0)
    return (70 + 30 * ripple, 120 + 30 * ripple, 140 + 20 * ripple, 255)


def starfish_picture(gems):
    def pixel(x, y):
        c = (SIZE - 1) / 2.0
        dx, dy = x - c, y - c
        r = math.hypot(dx, dy)
        # The angle clockwise from the top, as the arms are counted.
        a = math.atan2(dx, -dy) % (2 * math.pi)
        arm = int(round(a / (2 * math.pi / 5))) % 5
        off = abs((a - arm * 2 * math.pi / 5 + math.pi) % (2 * math.pi) - math.pi)
        # Five tapering arms round a round middle.
        reach = 34 + 82 * max(0.0, 1.0 - off / 0.62)
        if r > reach or r > c:
            return NONE
        gx, gy = ARM_GEM * math.sin(arm * 2 * math.pi / 5), -ARM_GEM * math.cos(arm * 2 * math.pi / 5)
        if math.hypot(dx - gx, dy - gy) < 13:
            return GEMS[gems[arm]] + (255,)
        if r > reach - 4:
            return (150, 60, 30, 255)
        dots = 0.85 + 0.15 * math.cos(dx / 5.0) * math.cos(dy / 5.0)
        return (235 * dots, 120 * dots, 60 * dots, 255)
    return pixel


def gem_picture(colour):
    def pixel(x, y):
        # A cut gem in an open shell.
        c = (SHELL - 1) / 2.0
        d = math.hypot(x - c, y - c)
        if d > c:
            return NONE
        if d > c - 5:
            return (235, 225, 205, 255)
        light = 1.0 - 0.4 * (d / c) + (0.3 if (x - c) + (y - c) < -8 else 0.0)
        return tuple(min(255, v * light) for v in colour) + (255,)
    return pixel


def draw_pictures(write_png, mix):
    write_png(pic("pool"), 1024, 768, pool)
    for name, _, _, gems, _, _ in STARFISH:
        write_png(pic("starfish_" + name.lower()), SIZE, SIZE, starfish_picture(gems))
    for gem, colour in GEMS.items():
        write_png(pic("gem_" + gem), SHELL, SHELL, gem_picture(colour))
