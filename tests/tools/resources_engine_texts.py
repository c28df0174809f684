#!/usr/bin/env python3
# The translators' sheet the resource tool writes for the demo (usedTexts.xml) holds every text key the
# engine's own code asks for, which no map names: each string of the engine's sources (src/, the resource
# tool's own folder src/editor/ left out) that is a key of the demo's English texts, and each such key with
# an ending the sources add to keys ("_AT_QUIT", "_NONE_KEPT") when that is a key of the texts too. A key the
# engine comes to ask for (with the demo's words for it) and the tool does not list fails here by its name.
# resources_map_texts.py checks the keys the demo's maps name with the same pieces.
# Usage: resources_engine_texts.py <tovik_resources> <repository root> <output folder>
import os
import re
import shutil
import subprocess
import sys
import xml.etree.ElementTree as ElementTree

SHEET = "{urn:schemas-microsoft-com:office:spreadsheet}"


def listed_keys(tool, root, out):
    """The keys of the used texts the resource tool writes for the demo into the output folder."""
    shutil.rmtree(out, ignore_errors=True)
    run = subprocess.run([tool, os.path.join(root, "demo", "Game"), "demo.zullproject", out],
                         stdout=subprocess.PIPE, stderr=subprocess.STDOUT, text=True)
    if run.returncode != 0:
        sys.exit("the resource tool failed over the demo (%d):\n%s" % (run.returncode, run.stdout))
    return sheet_keys(os.path.join(out, "usedTexts.xml"))


def sheet_keys(path):
    """The first cell of each row of a workbook of texts."""
    keys = set()
    for row in ElementTree.parse(path).getroot().iter(SHEET + "Row"):
        data = row.find(SHEET + "Cell/" + SHEET + "Data")
        if data is not None and data.text:
            keys.add(data.text.strip())
    return keys


def demo_texts(root):
    """The keys of the demo's English texts."""
    return sheet_keys(os.path.join(root, "demo", "Game_en", "text.xml"))


def engine_keys(root, texts):
    """The keys of the texts that the engine's sources ask for, with the endings the sources add."""
    names, endings = set(), set()
    source = os.path.join(root, "src")
    for folder, subfolders, files in os.walk(source):
        if os.path.relpath(folder, source).split(os.sep)[0] == "editor":
            continue
        for name in files:
            if not name.endswith((".cpp", ".h")):
                continue
            with open(os.path.join(folder, name), encoding="utf-8") as f:
                code = f.read()
            names.update(re.findall(r'"([A-Z][A-Z0-9]*(?:_[A-Z0-9]+)+)"', code))
            endings.update(re.findall(r'"(_[A-Z][A-Z0-9_]*)"', code))
    asked = names & texts
    asked |= {key + ending for key in asked for ending in endings if key + ending in texts}
    if "GAME_TITLE" not in asked:
        sys.exit("the engine's sources name no key of the demo's texts, not even GAME_TITLE: the search is broken")
    return asked


if __name__ == "__main__":
    tool, root, out = sys.argv[1:4]
    listed = listed_keys(tool, root, out)
    asked = engine_keys(root, demo_texts(root))
    missing = sorted(asked - listed)
    if missing:
        sys.exit("the resource tool's used texts of the demo lack keys the engine asks for:\n    " +
                 "\n    ".join(missing))
    print("%d keys the engine asks for, all listed" % len(asked))
