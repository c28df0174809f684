#!/usr/bin/env bash
# The resource tool over a small project whose map gives a panel a field its class does not have: the
# reports read the map several times, and the tool prints the map's warning once (its log on).
# Usage: resources_warns_once.sh <tovik_resources> <game folder> <output folder>
set -uo pipefail
tool=$1
game=$2
out=$3
rm -rf "$out"
mkdir -p "$out"
copy="$out/copy"
cp -r "$game/.." "$copy"
map="$copy/Game/maps/room.zullmap"
sed -i 's|<PROPERTY NAME="Texture Name">floor.png</PROPERTY>|&<PROPERTY NAME="No Such Field">1</PROPERTY>|' "$map"
grep -q 'No Such Field' "$map" || { echo "the fixture's map has no floor panel to change"; exit 1; }
messages=$(TOVIK_LOG=1 "$tool" "$copy/Game" missing.zullproject "$out/reports" 2>&1)
count=$(grep -c 'its class has no field "No Such Field"' <<<"$messages")
if [ "$count" -ne 1 ]; then
    echo "the map's warning was printed $count times, not once:"; echo "$messages"; exit 1
fi
count=$(grep -c 'Missing texture: "ghost.png"' <<<"$messages")
[ "$count" -eq 1 ] || { echo "the missing texture was named $count times:"; echo "$messages"; exit 1; }
exit 0
