# The tiles collection on the demo's "Puzzles" page (used by make_puzzles.py): its map
# (demo/Game/maps/puzzles_tiles.zullmap), one board a game, each in its own holder that the page's switcher
# shows on the way in. The relief is the candle box's carved lid of the workbench told again on the
# minigame framework: the same pictures (relief_carving.png in its walnut frame, the golden glow of a chosen
# piece, all drawn by make_ho.py), so the two look alike. Every board is authored solvable: the relief's
# pieces are mixed by pair swaps, and any arrangement is put right by swaps.
#
# Adding a game: one entry in GAMES (its name and the text key of its name; the help line's key is the
# name's with "_HELP") and its board function in BOARDS.
import puzzles_kit
from puzzles_kit import back_to_the_page, game_props, hint_remark

NAME = "Tiles"
TITLE = "PUZZLES_TILES"
INDEX = 9
KEYS = puzzles_kit.Keys(7072)
NODE = "7000:1:1:0:0:0:0:0:0:55:22"
MAP = "puzzles_tiles.zullmap"

GAMES = puzzles_kit.games(KEYS, [
    ("Relief", "PUZZLE_RELIEF"),
])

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


BOARDS = [relief_board]


def write_map(obj_, key, label, panel_, write_map_file, fade_curtain, page_node):
    global obj, panel
    obj, panel = obj_, panel_
    puzzles_kit.write_collection_map(
        __import__(__name__), BOARDS, obj, write_map_file, fade_curtain, page_node,
        """The tiles collection of the "Puzzles" page, one board each, every one in its own holder, hidden
     until the page's switcher shows it and starts its game on the way in: the carved lid of the candle box
     (relief), its twelve squares mixed when it starts, put right by swapping two squares (a click on each, or
     a drag of one onto the other). A game once finished (solved or skipped), and the arrow in the bottom left
     corner at any time, lead back to the page. Written by demo/art/make_puzzles.py.""")


def draw_pictures(write_png, mix):
    # The relief's pictures are the workbench's, drawn by make_ho.py.
    pass
