#!/usr/bin/env python3
# Writes the demo's dialogs map (demo/Game/maps/dialogs.zullmap) and its achievements map
# (demo/Game/maps/achievements.zullmap). It is the source of both: change a dialog here, run it again and
# commit its output; a test checks that the committed maps are what it writes. Given a folder
# (make_dialogs.py FOLDER), it writes the two maps there instead.
import os
import re
import sys

MAPS = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "Game", "maps")

# The keys of the dialogs map's objects and of the achievements map's objects.
DIALOGS_SCOPE = 7019
ACHIEVEMENTS_SCOPE = 7020
# The project's main menu node.
MAIN_MENU = "7000:1:1:0:0:0:0:0:0:0:2"

TEXT = "1:0.95:0.8:1"
GOLD = "1:0.85:0.45:1"


def key(scope, n):
    return "%d:1:1:0:0:0:0:0:0:%d:%d" % (scope, n // 256, n % 256)


def G(n):
    return key(DIALOGS_SCOPE, n)


def A(n):
    return key(ACHIEVEMENTS_SCOPE, n)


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


def label(name, guid, pos, w, h, caption, font="Button", align="2", color=TEXT, no_input=True):
    props = [("Position", pos), ("Width", w), ("Height", h), ("Color", color)]
    if no_input:
        props.append(("No Input", "1"))
    props += [("Font Name", font), ("Horizontal Align", align)]
    if caption:
        props += [("Caption", caption), ("Translate text", "1")]
    return obj(name, "CLabel", guid, props)


def button(name, n, pos, caption, w="240", h="80", extra=(), children=""):
    """A button of key n with its caption label of key n + 1."""
    props = [("Position", pos), ("Width", w), ("Height", h), ("Texture Name (up)", "button.png"),
             ("Alpha Blend Mode", "1"), ("Plays mechanics sounds", "1")] + list(extra)
    top = str((int(h) - 44) // 2)
    return obj(name, "CButton", G(n), props,
               label(name + "Label", G(n + 1), "0:" + top, w, "44", caption) + children)


def dim(n):
    # The darkened game behind a dialog, which also keeps the clicks from it.
    return obj("Dim", "CPanel", G(n), [("Width", "1024"), ("Height", "768"), ("Color", "1:1:1:0.6"),
                                       ("Texture Name", "black.png"), ("Alpha Blend Mode", "1")])


def plate(n, pos, w, h):
    return obj("Plate", "CPanel", G(n), [("Position", pos), ("Width", w), ("Height", h),
                                         ("Texture Name", "dialog_box.png"), ("Alpha Blend Mode", "1"),
                                         ("No Input", "1")])


def dialog(name, cls, n, props=(), children=""):
    # Each dialog waits hidden in this map until it is shown over the map in play.
    return obj(name, cls, G(n), [("Visible", "0"), ("Width", "1024"), ("Height", "768")] + list(props), children)


def info_box(name, cls, n, text):
    # An information box: its text and OK.
    body = dim(n + 1) + plate(n + 2, "262:250", "500", "260")
    body += label("Text", G(n + 3), "282:290", "460", "60", text)
    body += button(name + "OK", n + 4, "392:390", "PROFILE_OK")
    return dialog(name, cls, n, [("OK Widget", G(n + 4))], body)


def question(name, cls, n, text, extra=""):
    # A question: its text, yes and no.
    body = dim(n + 1) + plate(n + 2, "262:230", "500", "280")
    body += label("Text", G(n + 3), "282:270", "460", "60", text)
    body += button(name + "Yes", n + 4, "282:390", "DIALOG_YES", w="220")
    body += button(name + "No", n + 6, "522:390", "DIALOG_NO", w="220")
    return dialog(name, cls, n, [("OK Widget", G(n + 4)), ("Cancel Widget", G(n + 6))], body + extra)


def save_failed():
    # The box that tells the player the game could not be saved: the game puts why into its text.
    n = 200
    body = dim(n + 1) + plate(n + 2, "187:214", "650", "320")
    body += label("Text", G(n + 3), "217:244", "590", "160", "SAVE_FAILED", font="Comment")
    body += button("SaveFailedOK", n + 4, "392:420", "PROFILE_OK")
    return dialog("SaveFailed", "CInfoSaveFailedDialog", n, [("OK Widget", G(n + 4)), ("Reason Label", G(n + 3))],
                  body)


def switch_to_menu(n, conditions=""):
    # A hidden switcher to the main menu and the accept action that uses it.
    switcher = obj("ToMenu", "CHierarchySwitcher", G(n), [("Visible", "0"), ("No Input", "1"), ("Target", MAIN_MENU)])
    return switcher + obj("OnAccept_ToMenu", "CSwitchAction", G(n + 1), [("Target", G(n))], conditions)


def new_profile():
    # The first run's name screen: the night sky, the question, the name box and OK. On the first run its
    # acceptance leads on to the main menu; from the profile dialog it only closes.
    body = obj("Sky", "CPanel", G(11), [("Width", "1024"), ("Height", "768"), ("Texture Name", "menu_sky.png")])
    body += label("Prompt", G(12), "112:200", "800", "60", "PROFILE_PROMPT", font="Title", color=GOLD)
    box = obj("NameBox", "CEditBox", G(14), [("Position", "30:22"), ("Width", "380"), ("Height", "40"), ("Color", TEXT),
                                             ("Font Name", "Button"), ("Max Width", "16"), ("Active", "1"),
                                             ("Horizontal Align", "2")])
    body += obj("NameFrame", "CPanel", G(13), [("Position", "292:310"), ("Width", "440"), ("Height", "80"),
                                               ("Texture Name", "button.png"), ("Alpha Blend Mode", "1"),
                                               ("No Input", "1")], box)
    body += button("OkButton", 15, "392:430", "PROFILE_OK")
    first_run = obj("Conditions_FirstRun", "CFirstRunCondition", G(19))
    body += switch_to_menu(17, first_run)
    props = [("Edit Box", G(14)), ("OK Widget", G(15))]
    return dialog("NewProfile", "CCreateNewProfileDialog", 10, props, body)


def profiles():
    # The players' list of three places: a click marks a name, a second click or "Play" plays as it;
    # "New" asks for another name, "Delete" asks before it deletes the marked player.
    body = dim(21) + plate(22, "262:120", "500", "540")
    body += label("Title", G(23), "286:150", "452", "60", "PROFILES_TITLE", font="Title", color=GOLD)
    body += obj("Marker", "CPanel", G(24), [("Position", "312:220"), ("Width", "400"), ("Height", "50"),
                                            ("Texture Name", "slot.png"), ("Alpha Blend Mode", "1"), ("No Input", "1")])
    slots = [G(25 + i) for i in range(3)]
    for i in range(3):
        body += label("Slot%d" % i, G(25 + i), "312:%d" % (220 + 70 * i), "400", "50", "", no_input=False)
    body += button("NewButton", 180, "282:450", "PROFILES_NEW", w="220")
    body += button("DeleteButton", 182, "522:450", "PROFILES_DELETE", w="220")
    body += button("PlayButton", 184, "282:550", "PROFILES_PLAY", w="220")
    body += button("CloseButton", 186, "522:550", "DIALOG_CANCEL", w="220")
    props = [("Profile Labels", "|".join(slots)), ("New Profile Button", G(180)), ("Delete Profile Button", G(182)),
             ("Select Profile Button", G(184)), ("Exit Widget", G(186)), ("Selected Panel", G(24)),
             ("Valid charset for profile name", "PROFILE_CHARSET")]
    return dialog("Profiles", "CProfileDialog", 20, props, body)


def corrupted():
    # The players whose files could not be read: the text of up to four lines, then a line a name, then OK.
    body = dim(141) + plate(142, "262:150", "500", "470")
    body += label("Text", G(143), "282:172", "460", "128", "PROFILES_DAMAGED")
    body += label("Name0", G(144), "282:312", "460", "40", "", color=GOLD)
    body += label("Name1", G(145), "282:358", "460", "40", "", color=GOLD)
    body += button("DamagedOK", 146, "392:500", "PROFILE_OK")
    props = [("OK Widget", G(146)), ("Profile Labels", G(144) + "|" + G(145))]
    return dialog("Damaged", "CInfoCorruptedProfilesDialog", 140, props, body)


def in_game_menu():
    body = dim(51) + plate(52, "332:170", "360", "430")
    body += label("Title", G(53), "356:198", "312", "60", "MENU_PAUSED", font="Title", color=GOLD)
    body += button("ContinueButton", 54, "362:270", "MENU_CONTINUE", w="300")
    body += button("OptionsButton", 56, "362:370", "MENU_OPTIONS", w="300")
    body += button("BackButton", 58, "362:470", "MENU_TO_MENU", w="300")
    props = [("Continue Widget", G(54)), ("Options Widget", G(56)), ("Back To Menu Widget Widget", G(58))]
    return dialog("InGameMenu", "CInGameMenuDialog", 50, props, body)


def volume_bar(name, n, y):
    return obj(name, "CScrollBar", G(n), [("Position", "482:%d" % y), ("Width", "300"), ("Height", "32"),
                                         ("Horizontal Scrollbar", "1"), ("Top Arrow Source", "volume_down.png"),
                                         ("Bottom Arrow Source", "volume_up.png"), ("Slider Source", "volume_knob.png"),
                                         ("Background Source", "volume_track.png"), ("Top Arrow Height", "32"),
                                         ("Bottom Arrow Height", "32"), ("Slider Height", "24")])


def options():
    # The volumes follow their bars at once; OK keeps them, Cancel puts back what they were.
    body = dim(71) + plate(72, "212:150", "600", "470")
    body += label("Title", G(73), "236:180", "552", "60", "MENU_OPTIONS", font="Title", color=GOLD)
    body += label("MusicText", G(74), "242:254", "230", "30", "OPTIONS_MUSIC", font="CursorContext", align="0")
    body += volume_bar("MusicBar", 75, 250)
    body += label("SoundText", G(76), "242:324", "230", "30", "OPTIONS_SOUND", font="CursorContext", align="0")
    body += volume_bar("SoundBar", 77, 320)
    body += label("DifficultyText", G(78), "242:394", "230", "30", "OPTIONS_DIFFICULTY", font="CursorContext",
                  align="0")
    body += button("DifficultyButton", 79, "482:380", "", w="300", h="56")
    body += button("OptionsOK", 81, "282:510", "PROFILE_OK", w="220")
    body += button("OptionsCancel", 83, "522:510", "DIALOG_CANCEL", w="220")
    props = [("Music volume scrollbar", G(75)), ("Sound volume scrollbar", G(77)), ("Change difficulty button", G(79)),
             ("Current difficulty label", G(80)), ("OK Widget", G(81)), ("Cancel Widget", G(83)),
             ("Difficulty level texts.Casual", "DIFFICULTY_CASUAL"),
             ("Difficulty level texts.Advanced", "DIFFICULTY_ADVANCED"),
             ("Difficulty level texts.Expert", "DIFFICULTY_EXPERT")]
    return dialog("Options", "COptionsDialog", 70, props, body)


def difficulty():
    body = dim(91) + plate(92, "212:150", "600", "470")
    body += label("Title", G(93), "236:180", "552", "60", "OPTIONS_DIFFICULTY", font="Title", color=GOLD)
    props = [("OK Widget", G(101)), ("Cancel Widget", G(103))]
    fields = [" Casual Checkbox", "Advanced Checkbox", "Expert Checkbox"]
    for i, (name, text, y) in enumerate([("Casual", "DIFFICULTY_CASUAL", 250), ("Advanced", "DIFFICULTY_ADVANCED", 330),
                                         ("Expert", "DIFFICULTY_EXPERT", 410)]):
        n = 94 + 2 * i
        body += obj(name, "CToggleButton", G(n), [("Position", "352:%d" % y), ("Width", "320"), ("Height", "70"),
                                                 ("Texture Name (up)", "toggle_off.png"),
                                                 ("Texture Name (down)", "toggle_on.png"), ("Alpha Blend Mode", "1")],
                    label(name + "Label", G(n + 1), "0:13", "320", "44", text))
        props.append((fields[i], G(n)))
    body += button("DifficultyOK", 101, "282:510", "PROFILE_OK", w="220")
    body += button("DifficultyCancel", 103, "522:510", "DIALOG_CANCEL", w="220")
    return dialog("Difficulty", "CDifficultyLevelDialog", 90, props, body)


# An entry's title and description beside its picture: the title has room for the line of the "Button"
# font with its descent, the description under it for three lines of the "Comment" font (26 pixels a line),
# which the longest German one takes.
ENTRY_TEXT_WIDTH = "456"
ENTRY_TEXT_TOP = "44"
ENTRY_TEXT_HEIGHT = "84"


def achievement_entry(i, achievement, n, y):
    # One achievement of the list: locked, a grey padlock and its task; earned, its picture and title.
    locked = obj("Locked", "CHierarchyObject2D", G(n + 1), [],
                 obj("LockedIcon", "CPanel", G(n + 2), [("Width", "64"), ("Height", "64"),
                                                         ("Texture Name", "ach_locked.png"), ("Alpha Blend Mode", "1"),
                                                         ("No Input", "1")])
                 + label("LockedTitle", G(n + 3), "84:0", ENTRY_TEXT_WIDTH, ENTRY_TEXT_TOP, achievement["title"], align="0",
                         color="0.7:0.7:0.75:1")
                 + label("LockedText", G(n + 4), "84:" + ENTRY_TEXT_TOP, ENTRY_TEXT_WIDTH, ENTRY_TEXT_HEIGHT, achievement["task"],
                         font="Comment", align="0", color="0.7:0.7:0.75:1"))
    unlocked = obj("Unlocked", "CHierarchyObject2D", G(n + 5), [("Visible", "0")],
                   obj("Icon", "CPanel", G(n + 6), [("Width", "64"), ("Height", "64"),
                                                     ("Texture Name", achievement["icon"]), ("Alpha Blend Mode", "1"),
                                                     ("No Input", "1")])
                   + label("Title", G(n + 7), "84:0", ENTRY_TEXT_WIDTH, ENTRY_TEXT_TOP, achievement["title"], align="0", color=GOLD)
                   + label("Text", G(n + 8), "84:" + ENTRY_TEXT_TOP, ENTRY_TEXT_WIDTH, ENTRY_TEXT_HEIGHT, achievement["done"],
                           font="Comment", align="0"))
    props = [("Position", "242:%d" % y), ("Width", "540"), ("Height", "128"), ("Achievement", A(achievement["n"])),
             ("Locked Content", G(n + 1)), ("Unlocked Content", G(n + 5))]
    return obj("Entry%d" % i, "CAchievementItemPanel", G(n), props, locked + unlocked)


ACHIEVEMENTS = [
    {"name": "DoorOpened", "n": 10, "keys": 120, "title": "ACH_DOOR_TITLE", "task": "ACH_DOOR_TASK", "done": "ACH_DOOR_DONE",
     "icon": "ach_door.png"},
    {"name": "GlowwormsWithoutHint", "n": 11, "keys": 130, "title": "ACH_GLOWWORMS_TITLE", "task": "ACH_GLOWWORMS_TASK",
     "done": "ACH_GLOWWORMS_DONE", "icon": "ach_glowworms.png"},
    {"name": "LanternLit", "n": 12, "keys": 190, "title": "ACH_LANTERN_TITLE", "task": "ACH_LANTERN_TASK", "done": "ACH_LANTERN_DONE",
     "icon": "ach_lantern.png"},
]


def achievements_screen():
    # The list of the demo's achievements, reached from the main menu; each entry follows the current
    # player's progress whenever the screen is shown.
    body = dim(111) + plate(112, "212:60", "600", "616")
    body += label("Title", G(113), "236:88", "552", "60", "MENU_ACHIEVEMENTS", font="Title", color=GOLD)
    for i, achievement in enumerate(ACHIEVEMENTS):
        body += achievement_entry(i, achievement, achievement["keys"], 160 + 130 * i)
    body += button("AchievementsClose", 114, "392:566", "PROFILE_OK")
    return dialog("AchievementsScreen", "CDialog", 110, [("Exit Widget", G(114))], body)


def dialogs_map():
    root = new_profile() + profiles()
    root += info_box("BadName", "CInfoBadProfileNameDialog", 30, "PROFILE_BAD_NAME")
    root += info_box("ListFull", "CInfoListFullDialog", 150, "PROFILES_FULL")
    root += info_box("NoneMarked", "CInfoNoProfileSelectedDialog", 160, "PROFILES_NONE_MARKED")
    root += question("DeleteQuestion", "CQuestionDeleteProfileDialog", 170, "PROFILES_DELETE_QUESTION")
    root += corrupted()
    exit_game = obj("Exit", "CExitGameSwitcher", G(48), [("Visible", "0"), ("No Input", "1")])
    exit_game += obj("OnAccept_Quit", "CSwitchAction", G(49), [("Target", G(48))])
    root += question("QuitQuestion", "CQuestionQuitDialog", 40, "QUIT_QUESTION", exit_game)
    root += in_game_menu()
    root += question("BackQuestion", "CQuestionBackToMenuDialog", 60, "BACK_QUESTION", switch_to_menu(68))
    root += options() + difficulty() + achievements_screen()
    root += save_failed()
    text = '<?xml version="1.0"?>\n'
    text += """<!-- The demo's dialogs, found by the game by their classes: the name screen of a first player and the
     players' list behind it with its boxes (a refused name, a full list, no player marked, the delete
     question, damaged players set aside), the main menu's quit question, the in-game menu (continue,
     options, back to the menu) with its question, the options with live volumes that Cancel puts back and
     the difficulty line, the difficulty choice, and the achievements screen. Each waits hidden here until
     it is shown over the map in play. Written by demo/art/make_dialogs.py. -->
<HIERARCHY>
"""
    text += "".join("  " + line + "\n" for line in obj("Dialogs", "CHierarchyRoot", G(1), (), root).splitlines())
    text += "</HIERARCHY>\n"
    return text


def achievements_map():
    # The door and the lit lantern (the story's end) are event achievements the story collects; the
    # glowworms are collected at the end of the round only while the hint button was not used in this game. Both are presented by a banner that the
    # HUD holds, for four seconds.
    items = obj("DoorOpened", "CEventAchievement", A(10), [("Title", "ACH_DOOR_TITLE"), ("Description", "ACH_DOOR_TASK"),
                                                            ("Completed Description", "ACH_DOOR_DONE"),
                                                            ("Icon Name", "ach_door.png"), ("Score", "10")])
    items += obj("GlowwormsWithoutHint", "CEventAchievement", A(11),
                 [("Title", "ACH_GLOWWORMS_TITLE"), ("Description", "ACH_GLOWWORMS_TASK"),
                  ("Completed Description", "ACH_GLOWWORMS_DONE"), ("Icon Name", "ach_glowworms.png"), ("Score", "20")])
    items += obj("LanternLit", "CEventAchievement", A(12),
                 [("Title", "ACH_LANTERN_TITLE"), ("Description", "ACH_LANTERN_TASK"),
                  ("Completed Description", "ACH_LANTERN_DONE"), ("Icon Name", "ach_lantern.png"), ("Score", "30")])
    hud = lambda n: "7003:1:1:0:0:0:0:0:0:38:%d" % n
    props = [("Scenario Target", hud(1)), ("Scenario", hud(2)), ("Title Label", hud(4)), ("Icon", hud(5))]
    root = obj("Container", "CAchievementContainer", A(2), props, items)
    text = '<?xml version="1.0"?>\n'
    text += """<!-- The demo's achievements, each player's progress kept in a file of its own: the shed door opened,
     the glowworm round finished without a hint, and the lantern lit again at the story's end. Written by demo/art/make_dialogs.py. -->
<HIERARCHY>
"""
    text += "".join("  " + line + "\n" for line in obj("Achievements", "CHierarchyRoot", A(1), (), root).splitlines())
    text += "</HIERARCHY>\n"
    return text


def checked(text):
    # Every object of a map has a key of its own.
    keys = re.findall(r'GUID="([^"]+)"', text)
    twice = sorted({k for k in keys if keys.count(k) > 1})
    if twice:
        raise SystemExit("keys used twice: " + ", ".join(twice))
    return text


if __name__ == "__main__":
    folder = sys.argv[1] if len(sys.argv) > 1 else MAPS
    # Written byte for byte as committed, whatever the platform's line ends and text encoding.
    with open(os.path.join(folder, "dialogs.zullmap"), "w", encoding="utf-8", newline="\n") as f:
        f.write(checked(dialogs_map()))
    with open(os.path.join(folder, "achievements.zullmap"), "w", encoding="utf-8", newline="\n") as f:
        f.write(checked(achievements_map()))
