# The ladder of the boards collection on the demo's "Puzzles" page (used by puzzles_boards.py): the ladder
# takes every panel of the whole map it stands in as a nail, so its board has a map of its own
# (demo/Game/maps/puzzles_ladder.zullmap) that holds nothing but the ladder and its nails: no arrow and no
# fade curtain. A press on a nail drives it in; once every nail is in, the finished game leads back to the
# page through the puzzles' HUD's hidden switcher (the skip finishes it as well). The map's root and scene
# bear the collection's names, as the page's line of the game expects of its board.
import math

from puzzles_kit import game_props, hint_remark, square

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


def write_map(obj, collection, game, k, write_map_file):
    nails = ""
    n = 0
    for y in RUNGS:
        for x in RAILS:
            nails += obj("Nail%d" % n, "CPanel", k(20 + n),
                         square(x, y, NAIL_SIZE) + [("Texture Name", pic("nail")), ("Alpha Blend Mode", 1)])
            n += 1
    # The way back is the HUD's hidden switcher: a switcher here would be a nail.
    finished = obj("OnFinished", "CHierarchyObject", k(252), [],
                   obj("BackToThePage", "CSwitchAction", k(253), [("Target", HUD_BACK_TO_THE_PAGE)]))
    board = obj(game["name"], "CLadderMinigame", game["game"],
                game_props(game, [("Texture Name", pic("wall")), ("Alpha Blend Mode", 1)]),
                nails + hint_remark(obj, k, game["help"]) + finished)
    scene = obj(game["name"] + "Holder", "CWidget", game["holder"],
                [("Visible", 0), ("Width", 0), ("Height", 0), ("No Input", 1)], board)
    keys = collection.KEYS
    body = obj(collection.NAME + "Puzzles", "CHierarchyRoot", k(1000),
               [], obj(collection.NAME + "Scene", "CScene2D", k(1001), [("Scene Type", 0)], scene))
    write_map_file(MAP, """The ladder of the boards collection on the "Puzzles" page, in a map of its own because
     the ladder takes every panel of its map as a nail: a wooden ladder leant on the lighthouse's white
     wall, its rungs held by eight nails that stand out. A press on a nail drives it in; once every nail is
     in, the ladder is done and the finished game (solved or skipped) leads back to the page through the
     HUD's hidden switcher. Written by demo/art/make_puzzles.py.""", body)


# ---- pictures ----------------------------------------------------------------------------------------

NONE = (0, 0, 0, 0)
WOOD = (150, 100, 56)


def wall_picture(x, y):
    # The lighthouse's whitewashed wall in courses of stone, the ladder's two rails and its rungs.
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
