# The ladder of the boards collection on the demo's "Puzzles" page (used by puzzles_boards.py): the ladder
# takes every panel of the whole map it stands in as a nail, so its board has a map of its own
# (demo/Game/maps/puzzles_ladder.zullmap) that holds nothing but the ladder, its nails and the arrow back (a
# button, which is no panel), and no fade curtain. A press on a nail drives it in; once every nail is in, the
# finished game leads back to the page through the puzzles' HUD's hidden switcher (the skip finishes it as
# well), as the arrow does at any time. The map's root and scene
# bear the collection's names, as the page's line of the game expects of its board.
import math

from puzzles_kit import after_a_moment, game_props, hint_remark, square

# The puzzles' HUD's hidden switcher back to the page (make_puzzles.py).
HUD_BACK_TO_THE_PAGE = "7057:1:1:0:0:0:0:0:0:0:70"

NODE = "7000:1:1:0:0:0:0:0:0:55:41"
MAP = "puzzles_ladder.zullmap"

# The nails: two a rung, where each rung meets a rail.
RAILS = (392, 632)
RUNGS = (170, 300, 430, 560)
NAIL_SIZE = 44


def pic(name):
    return "ldr_%s.png" % name


def arrow(k):
    """The key of the arrow back to the page, a button of the ladder's map."""
    return k(200)


def write_map(obj, collection, game, k, write_map_file):
    nails = ""
    n = 0
    for y in RUNGS:
        for x in RAILS:
            # A click drives the nail in where the player sees it: it sinks into the wood and darkens (a
            # scenario and an action are no panels, so they are no nails).
            K = lambda m, n=n: k(40 + 10 * n + m)
            keys = lambda name, cls, field, values: "".join(
                obj("Key%d" % (j + 1), cls, K(name + j), [("Time Offset", t), ("Blend Mode", 1), (field, v)])
                for j, (t, v) in enumerate(values))
            driven = obj("Driven", "CScenario", K(1), [],
                         obj("Sink", "CTrack", K(2), [("Object", k(20 + n)), ("Property", "Scale")],
                             keys(4, "CKeyVec2", "Position", ((0, "1:1"), (0.15, "0.72:0.72")))) +
                         obj("Darken", "CTrack", K(3), [("Object", k(20 + n)), ("Property", "Color")],
                             keys(6, "CKeyColor", "Color", ((0, "1:1:1:1"), (0.15, "0.55:0.5:0.45:1")))))
            press = obj("OnClick", "CHierarchyObject", K(8), [],
                        obj("Drive", "CPlayAnimationAction", K(9), [("Target", K(1))]))
            nails += obj("Nail%d" % n, "CPanel", k(20 + n),
                         square(x, y, NAIL_SIZE) + [("Texture Name", pic("nail")), ("Alpha Blend Mode", 1)],
                         press + driven)
            n += 1
    # The way back is the HUD's hidden switcher: a switcher here would be a nail. The arrow in the bottom
    # left corner is a button (no panel, so no nail) that switches it at any time.
    # Finished, the board stays a moment before the page comes back (the arrow put away meanwhile).
    switch = obj("BackToThePage", "CSwitchAction", k(253), [("Target", HUD_BACK_TO_THE_PAGE)])
    finished = obj("OnFinished", "CHierarchyObject", k(252), [], after_a_moment(obj, k, 254, arrow(k), switch))
    back = obj("Back", "CButton", arrow(k),
               [("Position", "24:680"), ("Width", 96), ("Height", 64), ("Texture Name (up)", "arrow.png"),
                ("Alpha Blend Mode", 1), ("Plays mechanics sounds", 1), ("Cursor", "Nav Back")],
               obj("OnClick_Back", "CSwitchAction", k(201), [("Target", HUD_BACK_TO_THE_PAGE)]))
    board = obj(game["name"], "CLadderMinigame", game["game"],
                game_props(game, [("Texture Name", pic("wall")), ("Alpha Blend Mode", 1)]),
                nails + hint_remark(obj, k, game["help"]) + finished + back)
    scene = obj(game["name"] + "Holder", "CWidget", game["holder"],
                [("Visible", 0), ("Width", 0), ("Height", 0), ("No Input", 1)], board)
    keys = collection.KEYS
    body = obj(collection.NAME + "Puzzles", "CHierarchyRoot", k(1000),
               [], obj(collection.NAME + "Scene", "CScene2D", k(1001), [("Scene Type", 0)], scene))
    write_map_file(MAP, """The ladder of the boards collection on the "Puzzles" page, in a map of its own because
     the ladder takes every panel of its map as a nail: a wooden ladder leant on the lighthouse's white
     wall, its rungs held by eight nails that stand out. A press on a nail drives it in (it sinks and
     darkens); once every nail is in, the ladder is done and the finished game (solved or skipped) leads back
     to the page through the HUD's hidden switcher, as the arrow in the bottom left corner does at any time. Written by demo/art/make_puzzles.py.""", body)


# ---- pictures ----------------------------------------------------------------------------------------

NONE = (0, 0, 0, 0)
WOOD = (150, 100, 56)


def wall_picture(x, y):
    # The lighthouse's whitewashed wall in courses of stone, the ladder's two rails and its rungs.
    if y < 84:
        # The shadow of the gallery above, behind the help line.
        return (70, 62, 56, 255) if y < 80 else (40, 34, 30, 255)
    course = (y // 48) % 2
    joint = y % 48 < 3 or (x + course * 60) % 120 < 3
    colour = (200, 200, 196) if joint else (232, 230, 222)
    for rail in RAILS:
        if abs(x - rail) < 18 and 60 <= y <= 700:
            colour = tuple(v * (0.85 + 0.15 * math.cos((x - rail) / 6.0)) for v in WOOD)
    for rung in RUNGS:
        if RAILS[0] <= x <= RAILS[1] and abs(y - rung) < 12:
            colour = tuple(v * (0.8 + 0.2 * math.cos((y - rung) / 4.0)) for v in WOOD)
    return colour + (255,)


def nail_picture(x, y):
    # A round iron nail head standing out, lit from the top left.
    c = (NAIL_SIZE - 1) / 2.0
    r = math.hypot(x - c, y - c)
    if r > c:
        return NONE
    light = 0.55 + 0.45 * max(0.0, 1.0 - math.hypot(x - c + 8, y - c + 8) / c)
    rim = 0.7 if r > c - 3 else 1.0
    return tuple(v * light * rim for v in (150, 150, 160)) + (255,)


def draw_pictures(write_png):
    write_png(pic("wall"), 1024, 768, wall_picture)
    write_png(pic("nail"), NAIL_SIZE, NAIL_SIZE, nail_picture)
