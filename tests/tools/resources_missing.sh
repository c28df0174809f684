#!/usr/bin/env bash
# The resource tool over a small project that uses a texture and a text key that do not exist: it fails,
# names both, lists the texture as missing in its report, and writes nothing into the game folder.
# Usage: resources_missing.sh <tovik_resources> <game folder> <output folder>
set -uo pipefail
tool=$1
game=$2
out=$3
rm -rf "$out"
before=$(find "$game/.." -type f | sort | md5sum)
messages=$("$tool" "$game" missing.zullproject "$out" 2>&1)
status=$?
if [ "$status" -ne 1 ]; then
    echo "the resource tool ended with $status on a project with a missing texture and text:"; echo "$messages"; exit 1
fi
grep -q 'Missing texture: "ghost.png"' <<<"$messages" || { echo "no missing texture named:"; echo "$messages"; exit 1; }
grep -q 'ROOM_NO_SUCH_TEXT' <<<"$messages" || { echo "no missing text named:"; echo "$messages"; exit 1; }
grep -q '<h4>Missing textures</h4><ul><li>ghost.png</li></ul>' "$out/texturesDump.html" ||
    { echo "the texture report does not list ghost.png as missing"; exit 1; }
if grep -q 'ROOM_TITLE' <<<"$messages"; then
    echo "a text key that exists was reported missing"; exit 1
fi
after=$(find "$game/.." -type f | sort | md5sum)
[ "$before" = "$after" ] || { echo "the tool wrote into the game folder"; exit 1; }
exit 0
