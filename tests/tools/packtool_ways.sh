#!/usr/bin/env bash
# The pack tool tells, from the files of the whole game, of a location whose back switcher is its only way
# to a place of the game map while a minigame entered from there lacks "Force No Back": the hall of the
# small game map (tests/data/engine/gamemap) is warned of, naming the file, the switcher, the minigame and
# the guide's section; the same game with "Force No Back" 1 on the minigame's node, and the guide's own game
# (tests/engine/guide_game), pack with no warning at all.
set -euo pipefail
. "$(dirname "$0")/packtool_common.sh"
data=$(realpath "$2")
guide=$(realpath "$3")
cp -r "$data/Game" "$work/src"
cd "$work"
"$tool" src game 2>"$work/game.log"
expect_warning game.log "warning: .*/src/maps/hall.zullmap: object 'Door' (CBackSwitcher), field \"Target\": this back switcher is the only way from 'Hall' to 'Cellar', a place of the game map; .* after a visit to 'Puzzle' (CProject_MiniGame), entered from here, it leads into 'Puzzle' again and the game map marks 'Cellar' locked; give the node 'Puzzle' \"Force No Back\" 1.*; see docs/making-a-game.md, 'The game map'" \
    "the hall's lost way to the cellar"
expect_warnings game.log 1 "one warning"
sed -i 's|<PROPERTY NAME="Filename">puzzle.zullmap</PROPERTY>|&<PROPERTY NAME="Force No Back">1</PROPERTY>|' \
    src/gamemap.zullproject
"$tool" src game 2>"$work/noback.log"
expect_no_warning noback.log "with \"Force No Back\" set"
"$tool" "$guide/Game" guide 2>"$work/guide.log"
if grep -q "warning\|error" guide.log; then
    echo "the guide's game packs with a warning:"; cat guide.log; exit 1
fi
