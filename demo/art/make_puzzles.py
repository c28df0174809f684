#!/usr/bin/env python3
# Writes the demo's "Puzzles" page (demo/Game/maps/puzzles.zullmap), the small HUD of the puzzles
# (demo/Game/maps/puzzles_hud.zullmap) and, through one module a collection (puzzles_<collection>.py
# beside this script), each collection's map and pictures. The page has one tab a collection down its left
# side; a click on a tab shows that collection's games by name beside the tabs, in two columns of up to ten
# lines, and puts the other lists away. A click on a game leads into its collection's map (a minigame
# switcher), where that game is shown and started; a tick beside a game's name shows once the player has
# solved it (the page asks the game's finished state on every entry, and the puzzles' content part keeps
# it in the player's own save slot). Run it again after changing a puzzle; its output is committed.
#
# Adding a game: one entry in its collection module's GAMES list (its name, help line and board). Adding a
# collection: one module with the same shape, one line in COLLECTIONS below, and its map's node in the
# project's "Puzzles" content part.
import multiprocessing
import os

from make_art import OUT, mix, write_png

import puzzles_kit

import puzzles_rotating
import puzzles_title
import puzzles_tokens
import puzzles_locks
import puzzles_memory
import puzzles_mazes
import puzzles_dials
import puzzles_snowdome
import puzzles_tiles
import puzzles_beams
import puzzles_starfish
import puzzles_match
import puzzles_mirrors
import puzzles_boards

COLLECTIONS = [puzzles_rotating, puzzles_title, puzzles_tokens, puzzles_locks, puzzles_memory, puzzles_mazes,
               puzzles_dials, puzzles_snowdome, puzzles_tiles, puzzles_beams, puzzles_starfish,
               puzzles_match, puzzles_mirrors, puzzles_boards]

MAPS = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "Game", "maps")

# The keys of the page's objects and of the puzzles' HUD.
PAGE_SCOPE = 7055
HUD_SCOPE = 7057
# The HUD's inventory bar and the strip at the bottom that brings it up (the collection modules name them).
BAR_AREA = puzzles_kit.BAR_AREA
INVENTORY = puzzles_kit.INVENTORY
# The help line's plate, and the margin of its text inside it.
HELP_PLATE = puzzles_kit.HELP_PLATE
HELP_PAD = 10
# The project's nodes: the main menu and the page.
MAIN_MENU = "7000:1:1:0:0:0:0:0:0:0:2"
PAGE_NODE = "7000:1:1:0:0:0:0:0:0:55:2"

TEXT = "1:0.95:0.8:1"
# Dark ink on the remark's light plate.
REMARK_TEXT = "0.2:0.13:0.08:1"
GOLD = "1:0.85:0.45:1"
NONE = (0, 0, 0, 0)


def key(scope, n):
    return "%d:1:1:0:0:0:0:0:0:%d:%d" % (scope, n // 256, n % 256)


def obj(name, cls, guid, props=(), children=""):
    schema = ""
    if props:
        schema = "<SCHEMA>\n" + "".join('  <PROPERTY NAME="%s">%s</PROPERTY>\n' % (k, v) for k, v in props)
        schema += "</SCHEMA>\n"
    body = schema + children
    if not body:
        return '<OBJECT NAME="%s" CLASSNAME="%s" GUID="%s"/>\n' % (name, cls, guid)
    inner = "".join("  " + line + "\n" for line in body.splitlines())
    return '<OBJECT NAME="%s" CLASSNAME="%s" GUID="%s">\n%s</OBJECT>\n' % (name, cls, guid, inner)


def label(name, guid, x, y, w, h, caption, font="Button", colour=TEXT, align=2):
    return obj(name, "CLabel", guid,
               [("Position", "%d:%d" % (x, y)), ("Width", w), ("Height", h), ("Color", colour),
                ("No Input", 1), ("Font Name", font), ("Horizontal Align", align), ("Caption", caption),
                ("Translate text", 1)])


def panel(name, guid, x, y, w, h, texture, extra=()):
    return obj(name, "CPanel", guid,
               [("Position", "%d:%d" % (x, y)), ("Width", w), ("Height", h), ("Texture Name", texture),
                ("Alpha Blend Mode", 1)] + list(extra))


def write_map(file_name, comment, body):
    text = '<?xml version="1.0"?>\n<!-- ' + comment.strip() + " -->\n<HIERARCHY>\n"
    text += "".join("  " + line + "\n" for line in body.splitlines())
    text += "</HIERARCHY>\n"
    with open(os.path.join(MAPS, file_name), "w") as f:
        f.write(text)


def fade_curtain(scope, first):
    """The black curtain of a map's fades (as every location of the demo has), keys from first on."""
    K = lambda n: key(scope, first + n)

    def fader(name, n, direction, alpha_from, alpha_to):
        keys = obj("Key", "CKeyColor", K(n + 2),
                   [("Time Offset", 0), ("Blend Mode", 1), ("Color", "0:0:0:%d" % alpha_from)])
        keys += obj("Key", "CKeyColor", K(n + 3),
                    [("Time Offset", 0.4), ("Blend Mode", 1), ("Color", "0:0:0:%d" % alpha_to)])
        track = obj("Track", "CTrack", K(n + 1), [("Object", K(0)), ("Property", "Color")], keys)
        return obj(name, "CFaderScenario", K(n), [("Direction", direction), ("Type", 2)], track)

    return obj("FadeCurtain", "CPanel", K(0),
               [("Width", 1024), ("Height", 768), ("Color", "0:0:0:0"), ("No Input", 1),
                ("Texture Name", "black.png"), ("Alpha Blend Mode", 1)],
               fader("FadeOut", 1, 1, 0, 1) + fader("FadeIn", 5, 0, 1, 0))


# ---- the page ----------------------------------------------------------------------------------------

# The page holds many collections: down the left side one tab a collection (its heading), and on the right
# the chosen collection's games in two columns of up to ten lines. A click on a tab shows its collection's
# games and puts the others away; the page keeps the tab last chosen (it is kept with the player, as the
# ticks are), so that a game finished leads back to its own collection's list.
# The two columns fill the sheet from the tabs to a margin inside its right rule (which ends at 972).
ROW_W, ROW_H = 324, 48
ROW_STEP = 56
ROWS = 10
LIST_X, LIST_Y = 308, 116
COLUMN_STEP = 332
# The tick stands in the line's rounded left end, the name beside it; the name stops 16 px short of the
# line's right end, clear of its rounded end at the text's height, so that a long one (a German one) goes on
# to a second line rather than into the round end.
TICK_X, TICK_Y, TICK_SIZE = 10, 8, 32
NAME_X = TICK_X + TICK_SIZE + 4
NAME_END = ROW_W - 16
TAB_X, TAB_Y, TAB_W, TAB_H, TAB_STEP = 56, 124, 240, 32, 36
# The tabs end above the arrow back to the menu (which stands at 24:680).
TABS_BOTTOM = 676
# Keys of the page: the tabs' blocks of 64 from TAB_KEYS on (the games' lines take theirs from 1024).
TAB_KEYS = 40000


def row_position(index):
    """Where a game's line stands in its collection's list (relative to the list)."""
    return (index // ROWS) * COLUMN_STEP, 48 + (index % ROWS) * ROW_STEP


def page_entry(collection, game, index, x, y):
    """One game's line on the page: a minigame switcher into the collection's map (or the game's own, for a
    board that stands in a map of its own) that shows and starts the game on its way in, with the game's
    name and its tick."""
    # Each line has a block of 64 keys.
    P = lambda n: key(PAGE_SCOPE, 1024 + (collection.INDEX * 32 + index) * 64 + n)
    # On the way in: every other game of the map put away, this one shown and started.
    moves = ""
    for j, other in enumerate(collection.GAMES):
        if j != index:
            moves += obj("PutAway_" + other["name"], "CHideAction", P(16 + j), [("Target", other["holder"])])
    # Only a game that hands the player items has the inventory bar come up at the bottom of the screen;
    # every other keeps the bottom of its board for itself.
    moves += obj("ItemBar" if game.get("items") else "NoItemBar", "CShowAction" if game.get("items") else "CHideAction",
                 P(7), [("Target", BAR_AREA)])
    moves += obj("Show", "CShowAction", P(3), [("Target", game["holder"])])
    # The arrow back, put away while a finished game's board stays a moment, is there again (the game may
    # have been left in that moment by the menu).
    if game.get("arrow"):
        moves += obj("Arrow", "CShowAction", P(8), [("Target", game["arrow"])])
    moves += obj("Start", "CStartMGAction", P(4), [("Minigame", game["game"])])
    children = obj("OnMove", "CHierarchyObject", P(2), [], moves)
    # The name in a small font, centred down the row; one too long for a line (a German one) goes on to a
    # second line inside the row.
    children += obj("Name", "CLabel", P(5),
                    [("Position", "%d:%d" % (NAME_X, 4)), ("Width", NAME_END - NAME_X), ("Height", ROW_H - 8),
                     ("Color", TEXT), ("No Input", 1), ("Font Name", "ListName"), ("Horizontal Align", 0),
                     ("Vertical Align", 2), ("Caption", game["title"]), ("Translate text", 1)])
    children += panel("Tick", P(6), TICK_X, TICK_Y, TICK_SIZE, TICK_SIZE, "puzzles_tick.png",
                      [("Visible", 0), ("No Input", 1)])
    return obj(game["name"], "CMinigameSwitcher", P(0),
               [("Position", "%d:%d" % (x, y)), ("Width", ROW_W), ("Height", ROW_H),
                ("Texture Name", "puzzles_row.png"), ("Alpha Blend Mode", 1),
                ("Target", game.get("node", collection.NODE)),
                ("Cursor", "Close Up"), ("Cursor Context Text", game["title"])],
               children), P(6)


def tab_key(ci, n):
    return key(PAGE_SCOPE, TAB_KEYS + ci * 64 + n)


def collection_tab(ci, collection):
    """A collection's tab: a click shows its list (and its tab's gold rim) and puts every other away."""
    acts = ""
    for cj, other in enumerate(COLLECTIONS):
        kind = "CShowAction" if cj == ci else "CHideAction"
        acts += obj(("Show_" if cj == ci else "PutAway_") + other.NAME, kind, tab_key(ci, 4 + 2 * cj),
                    [("Target", tab_key(cj, 1))])
        acts += obj(("Mark_" if cj == ci else "Unmark_") + other.NAME, kind, tab_key(ci, 5 + 2 * cj),
                    [("Target", tab_key(cj, 2))])
    chosen = panel("Chosen", tab_key(ci, 2), 0, 0, TAB_W, TAB_H, "puzzles_tab_chosen.png",
                   [("No Input", 1), ("Visible", 1 if ci == 0 else 0)])
    return obj("Tab_" + collection.NAME, "CButton", tab_key(ci, 0),
               [("Position", "%d:%d" % (TAB_X, TAB_Y + ci * TAB_STEP)), ("Width", TAB_W), ("Height", TAB_H),
                ("Texture Name (up)", "puzzles_tab.png"), ("Alpha Blend Mode", 1), ("Plays mechanics sounds", 1),
                ("Caption", collection.TITLE), ("Font Name", "PuzzlesTab"), ("Text Color", TEXT)],
               chosen + obj("OnClick", "CHierarchyObject", tab_key(ci, 3), [], acts))


def write_page():
    tabs = ""
    lists = ""
    ticks = ""
    n = 0
    assert TAB_Y + len(COLLECTIONS) * TAB_STEP - (TAB_STEP - TAB_H) <= TABS_BOTTOM, "the tabs run into the arrow"
    assert TAB_X + TAB_W < LIST_X and LIST_X + COLUMN_STEP + ROW_W <= 972 - 8, "the lists leave the sheet"
    for ci, collection in enumerate(COLLECTIONS):
        assert len(collection.GAMES) <= 2 * ROWS, collection.NAME + " has more games than its list has lines"
        tabs += collection_tab(ci, collection)
        entries = label("Heading_" + collection.NAME, key(PAGE_SCOPE, 100 + ci), 0, 0, 2 * COLUMN_STEP - 20, 40,
                        collection.TITLE, colour=GOLD, align=0)
        for gi, game in enumerate(collection.GAMES):
            x, y = row_position(gi)
            entry, tick = page_entry(collection, game, gi, x, y)
            entries += entry
            # The tick shows on every entry once the game is solved.
            cond = obj("Solved", "CMinigamePassedCondition", key(PAGE_SCOPE, 200 + 2 * n + 1),
                       [("Minigame", game["game"])])
            ticks += obj("Tick_" + game["name"], "CShowAction", key(PAGE_SCOPE, 200 + 2 * n), [("Target", tick)],
                         obj("Conditions", "CHierarchyObject", key(PAGE_SCOPE, 600 + n), [], cond))
            n += 1
        lists += obj("List_" + collection.NAME, "CWidget", tab_key(ci, 1),
                     [("Position", "%d:%d" % (LIST_X, LIST_Y)), ("Width", 0), ("Height", 0), ("No Input", 1),
                      ("Visible", 1 if ci == 0 else 0)], entries)
    assert n <= 200, "the page's tick keys hold 200 games"
    # Back on the page the inventory bar goes down and stays down.
    bar = obj("NoItemBar", "CHideAction", key(PAGE_SCOPE, 30), [("Target", BAR_AREA)])
    bar += obj("PointerOffTheBar", "CCallFunctionAction", key(PAGE_SCOPE, 31),
               [("Object", INVENTORY), ("Function", "NotifyOnMouseLeave")])
    bar += obj("CloseTheBar", "CCallFunctionAction", key(PAGE_SCOPE, 32), [("Object", INVENTORY), ("Function", "Close")])
    location = obj("OnEnter", "CHierarchyObject", key(PAGE_SCOPE, 4), [], bar + ticks)
    location += panel("Board", key(PAGE_SCOPE, 5), 0, 0, 1024, 768, "puzzles_page.png", [("No Input", 1)])
    location += label("Title", key(PAGE_SCOPE, 6), 112, 40, 800, 60, "PUZZLES_TITLE", font="Title", colour=GOLD)
    location += tabs + lists
    # The arrow in the bottom left corner leads back to the menu through the hidden switcher.
    location += obj("BackSwitch", "CHierarchySwitcher", key(PAGE_SCOPE, 7),
                    [("Visible", 0), ("No Input", 1), ("Target", MAIN_MENU)])
    location += obj("Back", "CButton", key(PAGE_SCOPE, 8),
                    [("Position", "24:680"), ("Width", 96), ("Height", 64), ("Texture Name (up)", "arrow.png"),
                     ("Alpha Blend Mode", 1), ("Plays mechanics sounds", 1), ("Cursor", "Nav Back")],
                    obj("OnClick_Back", "CSwitchAction", key(PAGE_SCOPE, 9), [("Target", key(PAGE_SCOPE, 7))]))
    scene = obj("PuzzlesPage", "CLocation", key(PAGE_SCOPE, 3), [("Width", 1024), ("Height", 768)], location)
    scene += fade_curtain(PAGE_SCOPE, 40)
    body = obj("PuzzlesPage", "CHierarchyRoot", key(PAGE_SCOPE, 1), [],
               obj("PuzzlesScene", "CScene2D", key(PAGE_SCOPE, 2), [("Scene Type", 0)], scene))
    write_map("puzzles.zullmap", """The demo's "Puzzles" page, reached from the main menu's "Puzzles" button: under
     the title, down the left side one tab a collection of puzzles, and beside them the chosen collection's
     games by name in two columns (a click on a tab shows its games and puts the others away; the page
     keeps the tab last chosen). A click on a game (a minigame switcher) leads into its collection's map,
     where the game is shown and started on the way in; every other game of that map is put away. On every
     entry a tick shows beside each game the player has solved (its minigame finished, kept in the player's
     save slot of the puzzles). The arrow in the bottom left corner leads back to the menu. Written by
     demo/art/make_puzzles.py.""", body)


# ---- the puzzles' HUD --------------------------------------------------------------------------------

# The inventory bar of the games that hand the player items to put into their boxes: as the story's, it
# slides up at the bottom of the screen when an item comes in or the pointer goes down there (only in those
# games: the strip that brings it up is shown on the way into them), and hides itself after a while; a slot's item is taken into the hand by a click (or carried off by a drag) and used
# on a box by a click on it (or by letting it go there).
BAR_SLOTS = 5
BAR_SLOT_X, BAR_SLOT_STEP = 312, 100


def inventory_bar(H):
    s = obj("BarArea", "CInventorySlideArea", H(80),
            [("Visible", 0), ("Position", "280:660"), ("Width", 464), ("Height", 108)],
            obj("OnMouseEnter", "CHierarchyObject", H(81), [],
                obj("OpenBar", "CCallFunctionAction", H(82), [("Object", H(90)), ("Function", "NotifyOnMouseEnter")])) +
            obj("OnMouseLeave", "CHierarchyObject", H(83), [],
                obj("CloseBar", "CCallFunctionAction", H(84), [("Object", H(90)), ("Function", "NotifyOnMouseLeave")])))
    slots = ""
    for i in range(BAR_SLOTS):
        slots += obj("Slot%d" % (i + 1), "CInventorySlot", H(101 + i),
                     [("Position", "%d:56" % (BAR_SLOT_X + i * BAR_SLOT_STEP)), ("Pivot", "42:42"), ("Width", 84),
                      ("Height", 84), ("Texture Name", "slot.png"), ("Alpha Blend Mode", 1)])
    s += obj("Inventory", "CInventory", H(90),
             [("Position", "0:768"), ("Width", 1024), ("Height", 112), ("No Input", 1), ("Slots panel", H(100)),
              ("Pause position", H(95)), ("Item Flight Root", H(96)), ("Auto hide delay", 2.5),
              ("Averange Speed", 700)],
             obj("Open Behavior", "CHierarchyObject", H(91), [],
                 obj("SlideUp", "CInvOpenBehaviorMove", H(92), [("Time", 0.4), ("Start", "0:768"), ("End", "0:656")])) +
             obj("Slots", "CPanel", H(100),
                 [("Width", 1024), ("Height", 112), ("No Input", 1), ("Texture Name", "inventory_bar.png"),
                  ("Alpha Blend Mode", 1)], slots))
    s += obj("Pause", "CHierarchyObject2D", H(95), [("Position", "512:330")])
    s += obj("ItemFlights", "CWidget", H(96), [("No Input", 1)])
    # An item used where it does not fit: the hero says so, and the item goes back to its slot.
    s += obj("WrongUse", "CCustomAction", H(110), [],
             obj("OnTrigger", "CHierarchyObject", H(111), [],
                 puzzles_kit.minigame_remark(obj, "Remark", H(112), "ITEM_WRONG_USE", 2)))
    s += obj("ItemRules", "CItemLogicSettings", H(113), [("Drop Item On Wrong Move", 1)])
    return s


def write_hud():
    H = lambda n: key(HUD_SCOPE, n)
    assert (H(80), H(90)) == (BAR_AREA, INVENTORY), "the collections name the bar by these keys"

    def scenario(name, guid, tracks):
        return obj(name, "CScenario", guid, [], tracks)

    def track(name, guid, target, prop, keys):
        return obj(name, "CTrack", guid, [("Object", target), ("Property", prop)], keys)

    def keyv(name, guid, t, pos):
        return obj(name, "CKeyVec2", guid, [("Time Offset", t), ("Blend Mode", 1), ("Position", pos)])

    def keyc(name, guid, t, colour):
        return obj(name, "CKeyColor", guid, [("Time Offset", t), ("Blend Mode", 1), ("Color", colour)])

    def keyb(name, guid, t, state):
        return obj(name, "CKeyBool", guid, [("Time Offset", t), ("State", state)])

    s = inventory_bar(H)
    s += obj("HintSystem", "CHintSystem", H(30),
             [("Hint button", H(31)), ("Recharge hint scenario", H(40)), ("Hint load time", 3),
              ("Hint advanced load time", 6), ("Hint expert load time", 10), ("Comment show time", 4)])
    s += obj("HintButton", "CButton", H(31),
             [("Position", "872:16"), ("Width", 64), ("Height", 64), ("Texture Name (up)", "hint_button.png"),
              ("Alpha Blend Mode", 1), ("Plays mechanics sounds", 1)],
             # The shade of a recharging button is the button's own round picture darkened, not a square.
             obj("Shade", "CPanel", H(32),
                 [("No Input", 1), ("Width", 64), ("Height", 64), ("Color", "0:0:0:0"),
                  ("Texture Name", "hint_button.png"), ("Alpha Blend Mode", 1)]) +
             obj("Meter", "CPanel", H(33),
                 [("Visible", 0), ("No Input", 1), ("Position", "0:66"), ("Width", 64), ("Height", 8),
                  ("Texture Name", "hint_meter.png"), ("Alpha Blend Mode", 1)]))
    s += scenario("HintRecharge", H(40),
                  track("MeterShown", H(41), H(33), "Visible", keyb("Key1", H(42), 0, 1) + keyb("Key2", H(43), 1, 0)) +
                  track("MeterFill", H(44), H(33), "Scale", keyv("Key1", H(45), 0, "0:1") + keyv("Key2", H(46), 1, "1:1")) +
                  track("ShadeFade", H(47), H(32), "Color",
                        keyc("Key1", H(48), 0, "0:0:0:0.65") + keyc("Key2", H(49), 1, "0:0:0:0")))
    s += obj("MinigameControls", "CWidget", H(50),
             [("Visible", 0), ("Position", "20:20"), ("Width", 0), ("Height", 0), ("No Input", 1)],
             obj("Skip", "CButton", H(51),
                 [("Width", 160), ("Height", 40), ("Texture Name (up)", "mg_skip.png"), ("Alpha Blend Mode", 1),
                  ("Plays mechanics sounds", 1)],
                 label("SkipText", H(52), 6, 8, 126, 24, "MG_SKIP", font="MinigameSkip", colour="1:0.9:0.6:1")) +
             obj("Charge", "CPanel", H(53),
                 [("No Input", 1), ("Position", "0:44"), ("Width", 160), ("Height", 8), ("Scale", "0:1"),
                  ("Texture Name", "mg_skip_meter.png"), ("Alpha Blend Mode", 1)]))
    s += scenario("MinigameSkipCharging", H(54),
                  track("ChargeFill", H(55), H(53), "Scale", keyv("Key1", H(56), 0, "0:1") + keyv("Key2", H(57), 1, "1:1")))
    # The help line of every game: cream on its own dark plate in the strip between the skip button and the
    # hint button, which the boards leave free (puzzles_kit.HELP_PLATE); plate and text fade in together.
    px, py, pw, ph = HELP_PLATE
    s += obj("MinigameHelpPlate", "CPanel", H(63),
             [("Position", "%d:%d" % (px, py)), ("Width", pw), ("Height", ph), ("Color", "1:1:1:0"), ("No Input", 1),
              ("Texture Name", "puzzles_help_plate.png"), ("Alpha Blend Mode", 1)])
    s += obj("MinigameHelp", "CLabel", H(58),
             [("Position", "%d:%d" % (px + HELP_PAD, py + HELP_PAD // 2)), ("Width", pw - 2 * HELP_PAD),
              ("Height", ph - HELP_PAD), ("Color", "1:0.95:0.8:0"), ("No Input", 1), ("Font Name", "HelpLine"),
              ("Horizontal Align", 2), ("Vertical Align", 2), ("Translate text", 1)])
    # The hero's remarks (the hint's help line, a wrong item, a check too early): on a light plate of their
    # own over the help line's, in the same strip, which no board's control reaches, and in the help line's
    # font and margins, so that every text that fits the help line's plate fits the remark's.
    s += obj("HeroRemark", "CComment", H(20),
             [("Visible", 0), ("No Input", 1), ("Position", "%d:%d" % (px, py)), ("Width", pw), ("Height", ph),
              ("Texture Name", "puzzles_remark_plate.png"), ("Alpha Blend Mode", 1), ("Comment Text Label", H(21)),
              ("Comment Type", puzzles_kit.MINIGAME_REMARK)],
             obj("RemarkText", "CLabel", H(21),
                 [("Position", "%d:%d" % (HELP_PAD, HELP_PAD // 2)), ("Width", pw - 2 * HELP_PAD),
                  ("Height", ph - HELP_PAD), ("Color", REMARK_TEXT), ("No Input", 1), ("Font Name", "HelpLine"),
                  ("Horizontal Align", 2), ("Vertical Align", 2), ("Translate text", 1)]))
    s += scenario("MinigameHelpShowing", H(59),
                  track("HelpFade", H(60), H(58), "Color",
                        keyc("Key1", H(61), 0, "1:0.95:0.8:0") + keyc("Key2", H(62), 0.4, "1:0.95:0.8:1")) +
                  track("PlateFade", H(64), H(63), "Color",
                        keyc("Key1", H(65), 0, "1:1:1:0") + keyc("Key2", H(66), 0.4, "1:1:1:1")))
    s += obj("HUD", "CHUD", H(3),
             [("Width", 0), ("Height", 0), ("No Input", 1), ("Bad Use Item Action", H(110)),
              ("MG Skip parent", H(50)), ("MG Skip button", H(51)),
              ("MG Progress Bar Scenario", H(54)), ("Show Help Scenario", H(59)), ("Help Label", H(58))])
    # The way back to the page for a game whose map can hold no switcher of its own (the ladder takes every
    # panel of its map): hidden, switched by the game's finish (puzzles_ladder.py names its key).
    s += obj("BackToThePage", "CHierarchySwitcher", H(70), [("Visible", 0), ("No Input", 1), ("Target", PAGE_NODE)])
    body = obj("HUDRoot", "CHierarchyRoot", H(1), [], obj("HUDScene", "CScene2D", H(2), [("Scene Type", 0)], s))
    write_map("puzzles_hud.zullmap", """The HUD of the "Puzzles" page and its collections' maps: the inventory bar
     of the games that hand the player items (it slides up at the bottom when an item comes in or the
     pointer goes down there; a slot's item is taken into the hand and used on a box); while a game runs,
     its controls in the top left corner (the skip button with its silver bar filling over the difficulty's
     skip time) and its help line fading in on its plate at the top; the light-bulb hint button in the top right corner,
     which asks the running game for its hint (one good move, or its help text as the hero's remark) and
     recharges; a hidden switcher back to the page for the games whose maps hold none. Written by
     demo/art/make_puzzles.py.""", body)


# ---- pictures ----------------------------------------------------------------------------------------

def page_picture(x, y):
    # A sheet of old paper on the dark boards of the shed, with a thin gold rule round it.
    grain = ((x * 7 + y * 13) % 17) / 17.0
    if x < 40 or x >= 984 or y < 24 or y >= 744:
        plank = 1.0 if (y // 96) % 2 else 0.85
        return mix((40, 28, 20, 255), (58, 40, 28, 255), grain * plank)
    if x < 52 or x >= 972 or y < 36 or y >= 732:
        return (150, 110, 50, 255)
    shade = 1.0 - 0.12 * (((x - 512) / 512.0) ** 2 + ((y - 384) / 384.0) ** 2)
    return mix((70, 58, 80, 255), (84, 70, 96, 255), grain * 0.3 + 0.5 * shade)


def rounded_plate(w, h, r, rim, top, bottom):
    """A plate of w x h with corners rounded by r and a gold rim rim wide, shaded from top to bottom."""
    def pixel(x, y):
        cx, cy = min(max(x, r), w - r - 1), min(max(y, r), h - r - 1)
        d = ((x - cx) ** 2 + (y - cy) ** 2) ** 0.5
        if d > r:
            return NONE
        if d > r - rim:
            return (200, 160, 80, 255)
        return mix(top, bottom, y / float(h))
    return pixel


# A dark plate with rounded ends and a gold rim, for one game's line.
row_picture = rounded_plate(ROW_W, ROW_H, ROW_H // 2, 3, (40, 30, 50, 235), (70, 55, 85, 235))


def tab_picture(chosen):
    # A collection's tab: a dark plate with square corners; the chosen tab wears a bright gold rim.
    def pixel(x, y):
        edge = min(x, y, TAB_W - 1 - x, TAB_H - 1 - y)
        if chosen:
            if edge < 4:
                return (250, 210, 110, 255)
            return NONE
        if edge < 2:
            return (150, 110, 50, 255)
        return mix((46, 34, 56, 235), (66, 50, 80, 235), y / float(TAB_H))
    return pixel


def tick_picture(x, y):
    # A green tick with a dark rim.
    def dist(px, py, ax, ay, bx, by):
        dx, dy = bx - ax, by - ay
        t = max(0.0, min(1.0, ((px - ax) * dx + (py - ay) * dy) / float(dx * dx + dy * dy)))
        return ((px - ax - t * dx) ** 2 + (py - ay - t * dy) ** 2) ** 0.5

    d = min(dist(x, y, 6, 16, 13, 25), dist(x, y, 13, 25, 26, 6))
    if d <= 3.5:
        return (110, 220, 90, 255)
    if d <= 5:
        return (20, 40, 20, 255)
    return NONE


# The help line's plate: dark and nearly opaque with rounded corners and a thin gold rim, so that its cream
# text reads the same over every board's backdrop.
help_plate_picture = rounded_plate(HELP_PLATE[2], HELP_PLATE[3], 10, 2, (28, 20, 34, 250), (40, 30, 48, 250))
remark_plate_picture = rounded_plate(HELP_PLATE[2], HELP_PLATE[3], 10, 2, (246, 232, 200, 250),
                                     (226, 206, 166, 250))


def draw_pictures():
    write_png("puzzles_page.png", 1024, 768, page_picture)
    write_png("puzzles_help_plate.png", HELP_PLATE[2], HELP_PLATE[3], help_plate_picture)
    write_png("puzzles_remark_plate.png", HELP_PLATE[2], HELP_PLATE[3], remark_plate_picture)
    write_png("puzzles_row.png", ROW_W, ROW_H, row_picture)
    write_png("puzzles_tick.png", TICK_SIZE, TICK_SIZE, tick_picture)
    write_png("puzzles_tab.png", TAB_W, TAB_H, tab_picture(False))
    write_png("puzzles_tab_chosen.png", TAB_W, TAB_H, tab_picture(True))


if __name__ == "__main__":
    import sys

    maps_only = "--maps" in sys.argv

    def write_collection(index):
        collection = COLLECTIONS[index]
        collection.write_map(obj, key, label, panel, write_map, fade_curtain, PAGE_NODE)
        if not maps_only:
            collection.draw_pictures(write_png, mix)

    write_page()
    write_hud()
    # Each collection writes only its own map and pictures, and its pictures are drawn pixel by pixel, so the
    # collections are made side by side in forked workers (the output is the same as one after another).
    with multiprocessing.get_context("fork").Pool(min(len(COLLECTIONS), os.cpu_count() or 1)) as pool:
        pool.map(write_collection, range(len(COLLECTIONS)), chunksize=1)
    if not maps_only:
        draw_pictures()
