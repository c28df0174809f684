#!/usr/bin/env bash
# The hit maps of the guide's rings board (tests/engine/guide_game, maps/lens.zullmap): the game packs with
# no warning; "--hitmaps" writes each ring's hit map beside its picture, a 1-bit BMP, and keeps one already
# there; a ring whose component is taken away is warned of as a piece over another where it is transparent,
# and a component whose picture is not in the folder is warned of by name. The demo's boards pack with no
# piece warned of as lying over another, and a ring of the well taken its hit map is.
set -euo pipefail
. "$(dirname "$0")/packtool_common.sh"
guide=$(realpath "$2")
demo=$(realpath "$3")
cp -r "$guide/Game" "$work/src"
cd "$work"
"$tool" src game 2>"$work/game.log"
if grep -q "warning\|error" game.log; then
    echo "the guide's game packs with a warning:"; cat game.log; exit 1
fi

"$tool" --hitmaps src 2>"$work/loose.log"
expect_no_warning loose.log "writing the hit maps beside the pictures"
for ring in outer middle inner; do
    file="src/textures/lens_${ring}_hitmap.bmp"
    test -f "$file" || { echo "no $file"; ls src/textures; exit 1; }
    test "$(head -c 2 "$file")" = "BM" || { echo "$file is no BMP"; exit 1; }
    test "$(od -An -tu2 -j28 -N2 "$file" | tr -d ' ')" = "1" || { echo "$file is not 1-bit"; exit 1; }
done
echo "kept" >src/textures/lens_inner_hitmap.bmp
"$tool" --hitmaps src 2>/dev/null
test "$(cat src/textures/lens_inner_hitmap.bmp)" = "kept" || { echo "a hit map already there was made again"; exit 1; }

cp -r "$guide/Game" "$work/bare"
sed -i -e '/GUID="8013:1:1:0:0:0:0:0:0:0:31"/d' -e '/lens_middle_hitmap.bmp/d' bare/maps/lens.zullmap
"$tool" bare bare 2>"$work/bare.log"
expect_warning bare.log "warning: .*/bare/maps/lens.zullmap: object 'Middle' (CMinigameObject), field \"Hitmap file\": this piece of the minigame 'Lens' lies over 'Outer' where its picture is transparent, and has no hit map.*; see docs/making-a-game.md, 'Pieces that overlap'" \
    "the middle ring without a hit map"
expect_warnings bare.log 1 "one warning"

cp -r "$guide/Game" "$work/inner"
sed -i -e '/GUID="8013:1:1:0:0:0:0:0:0:0:41"/d' -e '/lens_inner_hitmap.bmp/d' inner/maps/lens.zullmap
"$tool" inner inner 2>"$work/inner.log"
expect_warning inner.log "object 'Inner' (CMinigameObject), field \"Hitmap file\": this piece of the minigame 'Lens' lies over 'Middle' where its picture is transparent" \
    "the inner ring without a hit map, over the middle ring's band"
expect_warnings inner.log 1 "one warning"

sed -i 's|<PROPERTY NAME="Texture Name">lens_inner.png</PROPERTY>|<PROPERTY NAME="Texture Name">lens_gone.png</PROPERTY>|' \
    bare/maps/lens.zullmap
"$tool" bare bare 2>"$work/gone.log"
expect_text gone.log "object 'Hitmap' (CWidgetHitmapComponent), field \"Hitmap generation base\": 'lens_gone.png' is not in the game folder: no hit map is made"

cp -r "$demo/Game" "$work/demo"
"$tool" demo demo_pack 2>"$work/demo.log"
if grep -q "lies over" demo.log; then
    echo "the demo packs with a piece over another and no hit map:"; cat demo.log; exit 1
fi
sed -i '/GUID="7070:1:1:0:0:0:0:0:0:5:37"/d' demo/maps/puzzles_gears.zullmap
"$tool" demo demo_pack 2>"$work/well.log"
expect_warning well.log "object 'Outer' (CPanel), field \"Hitmap file\": this piece of the minigame 'Rings' lies over 'Outmost'" \
    "the well's outer ring without a hit map"
