# What the collection modules of the "Puzzles" page share (used by puzzles_<collection>.py): the keys of a
# collection's map, its games' entries, the skip times and help line every game carries, the hint that shows
# the help line, the way back to the page, and the map itself, one holder a game.
class Keys:
    """The keys of one collection's map: block 0 is the map's own, each game has blocks of 256 keys from
    block 1 + 4 * its index on (so a game may count its keys up to 1024)."""

    def __init__(self, scope):
        self.scope = scope

    def game(self, gi):
        return lambda n: "%d:1:1:0:0:0:0:0:0:%d:%d" % (self.scope, 1 + 4 * gi + n // 256, n % 256)

    def map(self, n):
        return "%d:1:1:0:0:0:0:0:0:0:%d" % (self.scope, n)


# The puzzles' HUD's inventory bar and the strip at its bottom that brings the bar up (make_puzzles.py
# writes them under these keys).
BAR_AREA = "7057:1:1:0:0:0:0:0:0:0:80"
INVENTORY = "7057:1:1:0:0:0:0:0:0:0:90"

# Where the puzzles' HUD shows every game's help line (x, y, width, height): on its own plate in the strip
# between the skip button (to x 180) and the hint button (from x 872). Every board keeps below HELP_BOTTOM.
HELP_PLATE = (190, 4, 676, 84)
HELP_BOTTOM = HELP_PLATE[1] + HELP_PLATE[3] + 6


def games(keys, entries):
    """The games' entries (name, title and help keys) with their holders' and games' keys and the key of the
    arrow back from their map; an entry of three
    parts whose third is "items" is a game that hands the player items, for which the inventory bar comes
    up."""
    out = []
    for gi, entry in enumerate(entries):
        name, title = entry[0], entry[1]
        k = keys.game(gi)
        out.append({"name": name, "title": title, "help": title + "_HELP", "holder": k(1), "game": k(2),
                    "items": "items" in entry[2:], "arrow": keys.map(10)})
    return out


def game_props(game, extra=(), place=(0, 0, 1024, 768)):
    # The skip times of the three difficulties and the help line, as the padlock has them; a game covers
    # the screen unless its board needs its own corner (its pieces are placed from the game's).
    x, y, w, h = place
    at = [("Position", "%d:%d" % (x, y))] if (x, y) != (0, 0) else []
    return at + [("Width", w), ("Height", h), ("Minigame Time", 10), ("Minigame Advanced Time", 20),
            ("Minigame Expert Time", 30), ("Help Text", game["help"])] + list(extra)


def square(x, y, size, height=None):
    """A piece centred on (x, y): its position is its middle (the pivot)."""
    h = size if height is None else height
    return [("Position", "%d:%d" % (x, y)), ("Width", size), ("Height", h), ("Pivot", "%d:%d" % (size // 2, h // 2))]


# The comment type of the hero's remarks in a minigame: every HUD shows them on its remark plate in the
# minigame strip at the top, over the help line's plate and clear of every board (the story's HUD keeps its
# ordinary remarks, of type "Minor", at the bottom of the screen).
MINIGAME_REMARK = "Minigame"


def minigame_remark(obj, name, guid, text, delay):
    """A remark of the hero in a minigame, shown on the HUD's plate in the minigame strip."""
    return obj(name, "CInvokeCommentAction", guid, [("Comment", text), ("type", MINIGAME_REMARK), ("Fade out delay", delay)])


def hint_remark(obj, k, help_text, first=250):
    """The hint of a game without a move the map can make for it: its help line as the hero's remark."""
    return obj("OnShowHint", "CHierarchyObject", k(first), [], minigame_remark(obj, "Remark", k(first + 1), help_text, 4))


# How long a finished board stays on the screen before the page comes back, so that the player sees the
# last move's result (the game takes no more input by then).
RESULT_TIME = 1.6


def after_a_moment(obj, k, first, arrow, switch):
    """The actions that lead back to the page a moment after the game finished: the arrow back (None for a
    map without one) is put away at once (a click on it in the moment would leave the moment's switch
    pending for the next game of the map), and comes back just before the switch; keys k(first) to
    k(first + 3)."""
    hide = obj("PutTheArrowAway", "CHideAction", k(first), [("Target", arrow)]) if arrow else ""
    show = obj("TheArrowBack", "CShowAction", k(first + 3), [("Target", arrow)]) if arrow else ""
    return hide + obj("AMoment", "CDelayAction", k(first + 1), [("Delay", RESULT_TIME)],
                      obj("Actions", "CHierarchyObject", k(first + 2), [], show + switch))


# The keys of a game's moment after its finish, at the end of the game's keys where no board counts to.
MOMENT_KEYS = 1020


def back_to_the_page(obj, k, keys, first=252, extra=""):
    """A finished game (solved or skipped) leads back to the page through the map's arrow, after the extra
    actions and a moment with the finished board on the screen; keys k(first), k(first + 1) and the
    game's last four."""
    switch = obj("BackToThePage", "CSwitchAction", k(first + 1), [("Target", keys.map(10))])
    return obj("OnFinished", "CHierarchyObject", k(first), [],
               extra + after_a_moment(obj, k, MOMENT_KEYS, keys.map(10), switch))


def take_back_items(obj, k, items, first=900):
    """The actions that take the game's items still in the inventory bar (or in the hand) out of play when
    it finishes (a skip leaves them there), so that they do not wait in the bar for another game; keys from
    first on, three an item."""
    s = ""
    for i, item in enumerate(items):
        s += obj("TakeBack%d" % (i + 1), "CDestroyItemAction", k(first + 3 * i), [("Target", item)],
                 obj("Conditions", "CHierarchyObject", k(first + 3 * i + 1), [],
                     obj("StillInTheBar", "CItemInInvCondition", k(first + 3 * i + 2), [("Item", item)])))
    return s


def command_button(obj, k, n, name, x, y, w, h, texture, game, function, caption=None):
    """A button whose click calls one of the game's published functions."""
    props = [("Position", "%d:%d" % (x, y)), ("Width", w), ("Height", h), ("Texture Name (up)", texture),
             ("Alpha Blend Mode", 1), ("Plays mechanics sounds", 1)]
    if caption:
        props += [("Caption", caption), ("Font Name", "Button"), ("Text Color", "1:0.95:0.8:1")]
    return obj(name, "CButton", k(n), props,
               obj("OnClick", "CHierarchyObject", k(n + 1), [],
                   obj("Call", "CCallFunctionAction", k(n + 2), [("Object", game["game"]), ("Function", function)])))


def write_collection_map(module, boards, obj, write_map_file, fade_curtain, page_node, comment, shared=""):
    """The collection's map: one hidden holder a game with its board, what the games share (shown with
    each of them), the arrow back to the page, the fade curtain."""
    keys = module.KEYS
    scene = ""
    for gi, game in enumerate(module.GAMES):
        scene += obj(game["name"] + "Holder", "CWidget", game["holder"],
                     [("Visible", 0), ("Width", 0), ("Height", 0), ("No Input", 1)],
                     boards[gi](gi, game, keys.game(gi)))
    scene += shared
    scene += obj("Back", "CBackSwitcher", keys.map(10),
                 [("Position", "24:680"), ("Width", 96), ("Height", 64), ("Texture Name", "arrow.png"),
                  ("Alpha Blend Mode", 1), ("Target", page_node), ("Cursor", "Nav Back"),
                  ("Cursor Context Text", "PUZZLES_BACK")])
    scene += fade_curtain(keys.scope, 40)
    body = obj(module.NAME + "Puzzles", "CHierarchyRoot", keys.map(1), [],
               obj(module.NAME + "Scene", "CScene2D", keys.map(2), [("Scene Type", 0)], scene))
    write_map_file(module.MAP, comment, body)


# ---- pictures ----------------------------------------------------------------------------------------

# Seven segments of a digit in a 40 x 64 box: top, top left, top right, middle, bottom left, bottom right, bottom.
SEGMENTS = {0: "abcefg", 1: "cf", 2: "acdeg", 3: "acdfg", 4: "bcdf", 5: "abdfg", 6: "abdefg", 7: "acf", 8: "abcdefg",
            9: "abcdfg"}


def digit_on(n, x, y, w=40, h=64, t=7):
    segs = {"a": (0, 0, w, t), "b": (0, 0, t, h // 2), "c": (w - t, 0, t, h // 2), "d": (0, h // 2 - t // 2, w, t),
            "e": (0, h // 2, t, h // 2), "f": (w - t, h // 2, t, h // 2), "g": (0, h - t, w, t)}
    for s in SEGMENTS[n]:
        sx, sy, sw, sh = segs[s]
        if sx <= x < sx + sw and sy <= y < sy + sh:
            return True
    return False
