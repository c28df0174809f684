#!/usr/bin/env bash
# The resource tool counts the pictures of the splash screen as used: the demo's logo, which only its game
# variables ("game.json" beside the game folder) name, is listed with the used textures and in the dump, not
# with the unused ones; a splash picture the game does not have is missing, and the tool fails naming it.
# Usage: resources_splash.sh <tovik_resources> <demo folder> <output folder>
set -uo pipefail
tool=$1
demo=$2
out=$3
rm -rf "$out"
"$tool" "$demo/Game" demo.zullproject "$out/demo" 2>"$out.log" || { echo "the tool failed:"; cat "$out.log"; exit 1; }
report="$out/demo/texturesDump.html"
section() { sed -n "s/.*>$1<\/h4><ul>\(\(<li>[^<]*<\/li>\)*\).*/\1/p" "$report"; }
section "Used textures" | grep -q "<li>logo.png</li>" || { echo "the logo is not among the used textures"; exit 1; }
if section "Unused textures" | grep -q "<li>logo.png</li>"; then echo "the logo is listed as unused"; exit 1; fi
grep -q '"logo.png"' "$out/demo/usedtextures.dump" || { echo "the dump lacks the logo"; exit 1; }

# A copy of the demo whose splash shows a picture it does not have.
mkdir -p "$out/copy"
cp -r "$demo/Game" "$demo/Game_en" "$out/copy/"
sed 's/"logo.png"/"no_such_logo.png"/' "$demo/game.json" >"$out/copy/game.json"
if "$tool" "$out/copy/Game" demo.zullproject "$out/missing" 2>"$out.log"; then
    echo "the tool passed with a splash picture the game does not have"; exit 1
fi
grep -q 'Missing texture: "no_such_logo.png"' "$out.log" || { echo "the missing splash picture is not named:"; cat "$out.log"; exit 1; }
exit 0
