#!/usr/bin/env bash
# The pack tool warns of a rings board whose "Ring Angle Tolerance" no drag can reach: the guide's board
# (tests/engine/guide_game, maps/lens.zullmap; its narrowest ring 200 pixels wide, so that one pixel along
# its edge turns it by 0.57 degrees) is warned of with a tolerance of 0 or 0.2 degrees (0.4 degrees wide
# together), naming the file, the board, the ring and the guide's section, and packs with no word with
# 0.3 or its own 4. The demo's boards pack with no such warning.
set -euo pipefail
. "$(dirname "$0")/packtool_common.sh"
guide=$(realpath "$2")
demo=$(realpath "$3")
cd "$work"
for row in 0:warned 0.2:warned 0.3:quiet 4:quiet; do
    tolerance=${row%%:*}
    rm -rf src
    cp -r "$guide/Game" src
    sed -i "s|<PROPERTY NAME=\"Ring Angle Tolerance\">4</PROPERTY>|<PROPERTY NAME=\"Ring Angle Tolerance\">$tolerance</PROPERTY>|" \
        src/maps/lens.zullmap
    grep -q "Ring Angle Tolerance\">$tolerance<" src/maps/lens.zullmap || { echo "no tolerance $tolerance in the map"; exit 1; }
    "$tool" src game 2>"$work/$tolerance.log"
    if [ "${row#*:}" = warned ]; then
        expect_warning "$tolerance.log" "warning: .*/src/maps/lens.zullmap: object 'Lens' (CRingsMinigame), field \"Ring Angle Tolerance\": $tolerance degrees is a tolerance no drag can reach: a step of one pixel along the edge of the ring 'Inner' (100 pixels from its centre).* turns it by 0.57 degrees.*; see docs/making-a-game.md, 'A rings board'" \
            "the tolerance $tolerance"
        expect_warnings "$tolerance.log" 1 "one warning with the tolerance $tolerance"
    else
        expect_no_warning "$tolerance.log" "with the tolerance $tolerance"
    fi
done
cp -r "$demo/Game" "$work/demo"
"$tool" demo demo_pack 2>"$work/demo.log"
if grep -q "no drag can reach" demo.log; then
    echo "the demo packs with a tolerance no drag can reach:"; cat demo.log; exit 1
fi
