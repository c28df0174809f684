#!/usr/bin/env bash
# The resource tool, over a game folder of loose files as the pack tool over one to pack, tells of a
# location whose back switcher is its only way to a place of the game map while a minigame entered from
# there lacks "Force No Back" (its log on): the hall of the small game map (tests/data/engine/gamemap) is
# named, the guide's own game (tests/engine/guide_game) is not warned of.
# Usage: resources_ways.sh <tovik_resources> <game map folder> <guide's game folder> <output folder>
set -uo pipefail
tool=$1
data=$2
guide=$3
out=$4
rm -rf "$out"
messages=$(TOVIK_LOG=1 "$tool" "$data/Game" gamemap.zullproject "$out/gamemap" 2>&1)
grep -q "hall.zullmap: object 'Door' (CBackSwitcher), field \"Target\": this back switcher is the only way from 'Hall' to 'Cellar'" <<<"$messages" ||
    { echo "no warning of the hall's lost way to the cellar:"; echo "$messages"; exit 1; }
messages=$(TOVIK_LOG=1 "$tool" "$guide/Game" belltower.zullproject "$out/guide" 2>&1)
if grep -q "back switcher" <<<"$messages"; then
    echo "the guide's game is warned of a back switcher:"; echo "$messages"; exit 1
fi
exit 0
