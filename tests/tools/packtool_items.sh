#!/usr/bin/env bash
# The pack tool warns of an item that a use or a condition waits for while nothing of the game gives it: the
# small game of tests/tools/items, built by the guide's recipe "A box whose item the player may want back in
# the bar" (the lamp hook's "Item Removed" list gives the stand-in the quay's bow post takes), packs with no
# warning; without that list the bow post's use and its condition are warned of, naming the file, the object,
# its element and the item, though the item and its use lie in different maps; without the oar lying on the
# quay the boat's use is. A reversed condition on an item nothing gives is no wait. A stand-in that the hook's
# own good pattern fits ("LanternAgain" of "Lantern") is warned of, naming the file, the hook, its pattern,
# the list and the stand-in. The demo, the guide's game and every game folder of the tests pack with no such
# warning.
set -euo pipefail
. "$(dirname "$0")/packtool_common.sh"
items=$(realpath "$2")
source_root=$(realpath "$3")
cd "$work"

nothing_gives="which nothing of the game gives"
taken_back="so the box takes the stand-in back"
expect_no_game_warns "$source_root" "$nothing_gives\|$taken_back" "an item"

cp -r "$items/Game" game
"$tool" game pack 2>"$work/recipe.log"
expect_no_warning recipe.log "for the guide's recipe of a box whose item the player wants back"

rm -rf bad && cp -r "$items/Game" bad
sed -i '/<OBJECT NAME="Item Removed"/,/^          <\/OBJECT>$/d' bad/maps/landing.zullmap
if grep -q "GiveTheStandIn" bad/maps/landing.zullmap; then echo "the hook's list was not taken out"; exit 1; fi
"$tool" bad pack 2>"$work/standin.log"
given=", which nothing of the game gives: no CAddItemAction or CInsertItemToBox names it, no CItemObject shows it in a place, and no item box or slot of the bar holds it, so the player never gets it"
expect_text standin.log "bad/maps/quay.zullmap: object 'Hang' (CUseItemAction), field \"Target\": this use of 'BowPost' waits for the item 'CarriedLantern' in the hand$given"
expect_text standin.log "bad/maps/quay.zullmap: object 'StandInInTheBar' (CItemInInvCondition), field \"Item\": this condition of 'BowPost' asks for the item 'CarriedLantern' in the bar or the hand$given"
expect_text standin.log "the box's \"Item Removed\" list); see docs/making-a-game.md, 'A location with an element, an item and a zoom'"
expect_warnings standin.log 2 "two warnings, the use and its condition"

rm -rf bad && cp -r "$items/Game" bad
sed -i '/<OBJECT NAME="OarOnTheQuay"/,/^        <\/OBJECT>$/d' bad/maps/quay.zullmap
"$tool" bad pack 2>"$work/oar.log"
expect_text oar.log "object 'Row' (CUseItemAction), field \"Target\": this use of 'Boat' waits for the item 'Oar' in the hand$given"
expect_warnings oar.log 1 "one warning, the boat's use"

rm -rf bad && cp -r "$items/Game" bad
sed -i 's/CarriedLantern/LanternAgain/g' bad/maps/landing.zullmap bad/maps/quay.zullmap
"$tool" bad pack 2>"$work/again.log"
expect_text again.log "bad/maps/landing.zullmap: object 'LampHook' (CItemBox), field \"Good Item Pattern Name\": the pattern \"Lantern\" fits 'LanternAgain', the stand-in its \"Item Removed\" list gives into the bar, $taken_back as its good item"
expect_warnings again.log 1 "one warning, the stand-in the hook's pattern fits"
