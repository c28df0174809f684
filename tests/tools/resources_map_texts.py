#!/usr/bin/env python3
# The translators' sheet the resource tool writes for the demo (usedTexts.xml) holds every text key the
# demo's maps name, and no key that neither a map nor the engine's code names. A map names a key when a
# field of one of its objects holds it: the whole value, or one entry of a list field (entries are parted by
# '|'), that is a key of the demo's English texts. That takes in every way a map gives the engine a key: a
# text field, a list of them, a plain string the engine reads as a key, in any map of the game folder (the
# project, the places, the maps loaded under a minigame). A key a map names and the tool does not list fails
# here with the map and the field that name it; so does a listed key no map names that the engine does not
# ask for itself (resources_engine_texts.py finds those).
# Usage: resources_map_texts.py <tovik_resources> <repository root> <output folder>
import os
import sys
import xml.etree.ElementTree as ElementTree

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from resources_engine_texts import demo_texts, engine_keys, listed_keys  # noqa: E402

tool, root, out = sys.argv[1:4]
texts = demo_texts(root)
listed = listed_keys(tool, root, out)

game = os.path.join(root, "demo", "Game")
named = {}
for folder, subfolders, files in os.walk(game):
    for name in sorted(files):
        if not name.endswith((".zullmap", ".zullproject")):
            continue
        path = os.path.join(folder, name)
        for field in ElementTree.parse(path).getroot().iter("PROPERTY"):
            for value in (field.text or "").split("|"):
                if value in texts:
                    named.setdefault(value, set()).add("%s, \"%s\"" % (os.path.relpath(path, game),
                                                                     field.get("NAME")))
if not named:
    sys.exit("the demo's maps name no key of its texts: the search is broken")

missing = sorted(set(named) - listed)
if missing:
    sys.exit("the resource tool's used texts of the demo lack keys its maps name:\n    " +
             "\n    ".join("%s (%s)" % (key, "; ".join(sorted(named[key]))) for key in missing))
extra = sorted(listed - set(named) - engine_keys(root, texts))
if extra:
    sys.exit("the resource tool's used texts of the demo list keys no map names and the engine does not ask "
             "for:\n    " + "\n    ".join(extra))
print("%d keys the maps name, all listed, and nothing else but the engine's" % len(named))
